namespace zuvo
{

/** What a file dialog asks for. */
struct FileRequest
{
    juce::String title;
    juce::File start;      // the folder to show, or a file to show chosen
    juce::String patterns; // the files listed, like "*.bin"
};

/**
    Asks the user for a file, modally: one to open, or one to save into.
    Gives a default File when the user cancels.

    It is the system's file dialog where there is one; elsewhere the
    framework's own, in which the file chosen is always the one that the
    file name box shows when the user confirms. A save dialog never asks
    about replacing a file: the caller asks about the name it really writes.
*/
juce::File chooseFile (const FileRequest& request, bool forSaving);

} // namespace zuvo
