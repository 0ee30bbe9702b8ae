namespace zuvo
{

namespace
{
    /** The framework's browser puts the highlighted file's name back into
        its file name box whenever that box loses the focus (as it does when
        "Open" is clicked), so a name typed over it would lose to the
        highlighted file. A name in the box that is not the highlighted
        file's takes the highlight off the list instead; a click on a file in
        the list still puts its name into the box. */
    class TypedNameKeeper final : public juce::FileBrowserListener
    {
    public:
        explicit TypedNameKeeper (juce::FileBrowserComponent& b) : browser (b)    { browser.addListener (this); }
        ~TypedNameKeeper() override                                                 { browser.removeListener (this); }

        void selectionChanged() override
        {
            const auto highlighted = browser.getHighlightedFile();

            if (highlighted.existsAsFile() && highlighted != browser.getSelectedFile (0))
                browser.deselectAllFiles();
        }

        void fileClicked (const juce::File&, const juce::MouseEvent&) override {}
        void fileDoubleClicked (const juce::File&) override {}
        void browserRootChanged (const juce::File&) override {}

    private:
        juce::FileBrowserComponent& browser;
    };

    /** The dialog that the framework shows where the system has none, built
        as the framework builds it, with the typed name kept. */
    juce::File chooseInFrameworkDialog (const FileRequest& request, bool forSaving)
    {
        const auto flags = (forSaving ? juce::FileBrowserComponent::saveMode : juce::FileBrowserComponent::openMode)
                           | juce::FileBrowserComponent::canSelectFiles;
        const juce::WildcardFileFilter filter (request.patterns, {}, {});
        juce::FileBrowserComponent browser (flags, request.start, &filter, nullptr);
        const TypedNameKeeper keeper (browser);
        juce::FileChooserDialogBox dialog (request.title, {}, browser, false,
                                           browser.findColour (juce::AlertWindow::backgroundColourId), nullptr);

        return dialog.show() ? browser.getSelectedFile (0) : juce::File();
    }
}

juce::File chooseFile (const FileRequest& request, bool forSaving)
{
    if (! juce::FileChooser::isPlatformDialogAvailable())
        return chooseInFrameworkDialog (request, forSaving);

    juce::FileChooser chooser (request.title, request.start, request.patterns, true, false, nullptr);
    const auto chosen = forSaving ? chooser.browseForFileToSave (false) : chooser.browseForFileToOpen (nullptr);
    return chosen ? chooser.getResult() : juce::File();
}

} // namespace zuvo
