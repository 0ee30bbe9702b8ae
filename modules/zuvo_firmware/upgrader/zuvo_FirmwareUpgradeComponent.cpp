// Holds the upgrader's process-wide mode flags and builds the wizard panel: five columns of step
// caption and button above six rows of heading and text, a progress bar, a note and a device-name
// help button. Step buttons reach buttonClicked, which hands them to runSteps. updateProgress
// moves step and progress, from which the button enablement and the bar are derived. Hidden key
// chords toggle the global modes that titleBase and the steps read, and the window title is
// rebuilt from them.
bool bAuto = false;
bool bSerial = false;

namespace zuvo
{

bool bForAnyZuvo = false;
bool bTest_fwug = false;
bool bEsc = false;
bool protectUiQ = false;
int _num_UpgradeSuccess = 0;

namespace
{
    // Matches the five-element label and button arrays and the five step values of Next.
    constexpr int numSteps = 5;

    const char* const makersWebAddress = "www.zuvo-audio.example/support";
    const char* const buildCode = "a8";

    const char* const deviceNameHelp =
        "After \"Audio MIDI Setup\" opened.\n\n1. Check \"Show MIDI Studio\" \non \"Window\" pull-down menu, "
        "\nat the top task-bar.\n\n2. Drag the sroll-bar to find out your device\nand click to select it.\n"
        "Then turn off your device.\n\n3. Click \"Remove Device\" (or press Backspace).\n\n"
        "Then turn on your device again. \nThe displaying name of your device \nwill be updated!";

    struct StepTexts
    {
        const char* button;
        const char* instructions;
    };

    juce::String manualLoadInstructions()
    {
        return juce::String ("Download the latest firmware on \"") + makersWebAddress
               + "\", then click the \"Load File\" button to browse the firmware file.";
    }

    // Index 3 depends on the mode: online it picks a version from the server, offline it loads a
    // file and gives null instructions, which the constructor replaces with
    // manualLoadInstructions(). Every index from 4 up gives the upgrade step.
    StepTexts stepTextsFor (int index, bool online)
    {
        switch (index)
        {
            case 0:  return { "Connect", "Please connect your Zuvo device and click \"Connect\" button to create the connection." };
            case 1:  return { "Enter", "Click \"Enter\" button to enter into \"Firmware upgrade mode\"." };
            case 2:  return { "Activate", "Click \"Activate\" button to activate the \"Firmware upgrade mode\"." };
            case 3:  return online ? StepTexts { "Select Version", "Click \"Select Version\", the process will automatically \n"
                                                                   "search for the most up to date firmware for your device \n"
                                                                   "at our server." }
                                   : StepTexts { "Load File", nullptr };
            default: return { "Upgrade", "Click \"Upgrade\" to start the file upload process." };
        }
    }

    // The hidden keys. They carry Ctrl, Alt and Shift together, which no
    // ordinary use of the window does:
    //   Ctrl+Alt+Shift+A  auto mode
    //   Ctrl+Alt+Shift+M  manual mode (firmware from a local file)
    //   Ctrl+Alt+Shift+Y  any-product mode
    //   Ctrl+Alt+Shift+S  series mode
    //   Ctrl+Alt+Shift+T  test mode
    const juce::ModifierKeys hiddenKeyModifiers { juce::ModifierKeys::ctrlModifier
                                                  | juce::ModifierKeys::altModifier
                                                  | juce::ModifierKeys::shiftModifier };

    // True only for the letter pressed with Ctrl, Alt and Shift all held, so plain letters never
    // toggle a mode.
    bool isHiddenKey (const juce::KeyPress& key, char letter)
    {
        return key == juce::KeyPress (letter, hiddenKeyModifiers, 0);
    }
}

//==============================================================================
FirmwareUpgradeComponent::FirmwareUpgradeComponent (int pid, bool isOnline)
    : copyrightYears ("2012-2019"),
      online (isOnline),
      onlineDefault (isOnline),
      currentPid (pid),
      wizardPid (pid),
      launchPid (pid)
{
    tooltipWindow.setMillisecondsBeforeTipAppears (0);

    g_forTargetDeviceQ = Product::isTargetProduct (wizardPid) ? 1 : 0;
    // Each new wizard resets these process-wide flags, so a previous wizard's test mode, abort or
    // success count does not carry over; any-product mode starts on here.
    bTest_fwug = false;
    bEsc = false;
    _num_UpgradeSuccess = 0;
    bForAnyZuvo = true;

    // Only an online wizard gets a catalogue tree to fill; offline it stays a default, invalid
    // tree.
    if (online)
        firmwares = juce::ValueTree ("firmwares");

    pidForCatalogue = currentPid;

    // The default asks for a file to open, never for one to save into.
    chooseFile = [] (const FileRequest& request) { return zuvo::chooseFile (request, false); };

    runShellCommand = [] (const juce::String& command)
    {
        // The exit status is discarded; the help box follows either way.
        [[maybe_unused]] const auto result = std::system (command.toRawUTF8());
    };

    progressCaption.setText ("Upgrade Progress", juce::dontSendNotification);
    progressCaption.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (progressCaption);

    progressBar.setPercentageDisplay (true);
    progressBar.setColour (juce::ProgressBar::foregroundColourId, juce::Colours::skyblue);
    addAndMakeVisible (progressBar);

    for (int i = 0; i < numSteps; ++i)
    {
        const auto caption = "Step " + juce::String (i + 1);
        const auto texts = stepTextsFor (i, online);

        stepCaptions[i].setText (caption, juce::dontSendNotification);
        stepCaptions[i].setJustificationType (juce::Justification::centred);
        addAndMakeVisible (stepCaptions[i]);

        stepHeadings[i].setText (caption + ":", juce::dontSendNotification);
        stepHeadings[i].setJustificationType (juce::Justification::topLeft);
        addAndMakeVisible (stepHeadings[i]);

        stepTexts[i].setText (texts.instructions != nullptr ? juce::String (texts.instructions) : manualLoadInstructions(),
                              juce::dontSendNotification);
        stepTexts[i].setJustificationType (juce::Justification::topLeft);
        stepTexts[i].setMinimumHorizontalScale (1.0f);
        addAndMakeVisible (stepTexts[i]);

        stepButtons[i].setButtonText (texts.button);
        stepButtons[i].addListener (this);
        addAndMakeVisible (stepButtons[i]);
    }

    noteHeading.setText ("Note:", juce::dontSendNotification);
    noteHeading.setJustificationType (juce::Justification::topLeft);
    addAndMakeVisible (noteHeading);

    noteText.setText ("If your connected Zuvo product model name does not appear on the pull-down menu, "
                      "select \"USB Audio Device\" as the MIDI In/Out device",
                      juce::dontSendNotification);
    noteText.setJustificationType (juce::Justification::topLeft);
    addAndMakeVisible (noteText);

    updateNameButton.setButtonText ("Update Device Name");
    updateNameButton.addListener (this);
    addAndMakeVisible (updateNameButton);

    // Runs after every label was added, so each of them, and none of the buttons, gets black text.
    for (auto* child : getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            label->setColour (juce::Label::textColourId, juce::Colours::black);

    // Escape, F1 and the hidden keys reach the wizard while no child has focus.
    setWantsKeyboardFocus (true);

    // With step still -1 this enables only the Connect button.
    updateButtonEnablement();
    setSize (514, 491);
}

FirmwareUpgradeComponent::~FirmwareUpgradeComponent()
{
    resetUnitsInUpgradeMode();
    midiHandler.reset();
}

//==============================================================================
void FirmwareUpgradeComponent::paint (juce::Graphics&)
{
}

void FirmwareUpgradeComponent::resized()
{
    const auto w = getWidth();

    progressCaption.setBounds (0, 10, w, 20);
    progressBar.setBounds (40, 36, w - 80, 24);

    // Centres the 474-pixel button row (four steps of 96 plus one 90-wide button): at width 514,
    // x0 is 17 and the last button ends at 491.
    const auto x0 = w / 2 - 240;

    for (int i = 0; i < numSteps; ++i)
    {
        stepCaptions[i].setBounds (x0 + 96 * i, progressBar.getBottom() + 6, 90, 20);
        stepButtons[i].setBounds (x0 + 96 * i, stepCaptions[i].getHeight() + progressBar.getBottom() + 12, 90, 20);
    }

    // The note row sits between steps 1 and 2; each row's text box is 50 high and the next row
    // starts 6 below it.
    juce::Label* rows[][2] = { { &stepHeadings[0], &stepTexts[0] },
                               { &noteHeading, &noteText },
                               { &stepHeadings[1], &stepTexts[1] },
                               { &stepHeadings[2], &stepTexts[2] },
                               { &stepHeadings[3], &stepTexts[3] },
                               { &stepHeadings[4], &stepTexts[4] } };

    auto y = stepButtons[0].getBottom() + 18;

    for (auto& row : rows)
    {
        row[0]->setBounds (x0, y, 70, 20);
        // At width 514 the text column starts at 93 and is 407 wide (514 - 20 - 17 - 70), reaching
        // x 500.
        row[1]->setBounds (w / 2 - 164, y, (w - 20) - x0 - 70, 50);
        y = row[1]->getBottom() + 6;
    }

    // Centred horizontally and lifted 22 pixels into the bottom of step 5's 50-high text box
    // (bottom + 6 - 28).
    updateNameButton.setBounds ((w - 120) / 2, stepTexts[4].getBottom() + 6 - 28, 120, 20);
    updateNameButton.setTooltip ("Click here to update the displaying name of your device.");
}

//==============================================================================
void FirmwareUpgradeComponent::updateButtonEnablement()
{
    // Enables a prefix of the buttons: step -1 gives 1 (Connect), a finished step k gives k + 2,
    // so after step 1 (k 0) Connect and Enter. A k of 3 or 4 gives all five, and any step from 5
    // up gives none.
    const auto numEnabled = step < 0 ? 1 : (step < numSteps ? step + 2 : 0);

    for (int i = 0; i < numSteps; ++i)
        stepButtons[i].setEnabled (i < numEnabled);
}

void FirmwareUpgradeComponent::protectUI (bool on)
{
    // userTriedToCloseWindow checks this global flag; switching it off enables all five buttons
    // rather than the per-step prefix.
    protectUiQ = on;

    for (auto& b : stepButtons)
        b.setEnabled (! on);
}

void FirmwareUpgradeComponent::updateProgress (int newStep)
{
    // A negative step puts the wizard back to before step 1.
    if (newStep < 0)
    {
        step = -1;
        progress = 0.0;
        updateButtonEnablement();
        return;
    }

    const juce::ScopedLock sl (lock);
    // Step indices run 0 to 4, so a finished step 2 (index 1) shows 0.4 and step 5 shows 1.0; the
    // progress bar holds a reference to progress and reads it from there.
    progress = (newStep + 1) / 5.0;
    step = newStep;
    updateButtonEnablement();

    // Only the end of step 5 in auto mode counts as a succeeded upgrade.
    if (newStep == 4 && bAuto)
        ++_num_UpgradeSuccess;
}

juce::String FirmwareUpgradeComponent::titleBase() const
{
    // Series mode shows the count out of 20, as "Firmware Upgrade[3/20]".
    if (bSerial)
        return juce::String::formatted ("Firmware Upgrade[%d/%d]", _num_UpgradeSuccess, 20);

    return bTest_fwug ? "Firmware Upgrade." : "Firmware Upgrade";
}

void FirmwareUpgradeComponent::SetTitle (juce::String text)
{
    // An empty text gives the base title alone, without the colon.
    setWindowTitle (text.isEmpty() ? titleBase() : titleBase() + ": " + text);
}

void FirmwareUpgradeComponent::setWindowTitle (const juce::String& title)
{
    // Names the nearest enclosing dialog, else the nearest document window; both draw their name
    // in the title bar.
    if (auto* dialog = findParentComponentOfClass<juce::DialogWindow>())
        dialog->setName (title);
    else if (auto* window = findParentComponentOfClass<juce::DocumentWindow>())
        window->setName (title);
}

//==============================================================================
bool FirmwareUpgradeComponent::keyPressed (const juce::KeyPress& key)
{
    if (key.isKeyCode (juce::KeyPress::escapeKey))
    {
        // Escape raises the abort flag, ends series mode and cancels a running transfer; it never
        // starts anything.
        bEsc = true;
        bSerial = false;
        transferCancelled = true;
    }
    else if (key.isKeyCode (juce::KeyPress::F1Key))
    {
        // A modal box would run inside the upload's pauses and stall the stream.
        if (! uploading)
            showAboutDlg();
    }
    else if (isHiddenKey (key, 'A'))
    {
        // Auto mode also makes userTriedToCloseWindow ignore the close button.
        bAuto = ! bAuto;
    }
    else if (isHiddenKey (key, 'M'))
    {
        online = ! online;
        // Offline mode is marked by " [M]" at the end of the title.
        setWindowTitle (titleBase() + (bTest_fwug ? "." : "") + (online ? "" : " [M]"));
    }
    else if (isHiddenKey (key, 'Y'))
    {
        bForAnyZuvo = ! bForAnyZuvo;
    }
    else if (isHiddenKey (key, 'S'))
    {
        bSerial = ! bSerial;
        // Starting or ending series mode clears an earlier Escape.
        bEsc = false;
    }
    else if (isHiddenKey (key, 'T'))
    {
        bTest_fwug = ! bTest_fwug;

        if (bTest_fwug)
            pidForCatalogue = currentPid;

        setWindowTitle (bTest_fwug ? "Firmware Upgrade." : "Firmware Upgrade");
    }

    // The base class returns false, so every key also goes on to the parents.
    return juce::Component::keyPressed (key);
}

void FirmwareUpgradeComponent::showAboutDlg()
{
    // With version 1.57 and build code a8 this reads "V1.57  Build A8" below the name, after blank
    // lines.
    const auto title = juce::String ("\n\n") + appName + "\n\nV" + appVersion + "  Build "
                       + juce::String (buildCode).toUpperCase();

    juce::AlertWindow::showMessageBox (juce::MessageBoxIconType::NoIcon, title,
                                       "Copyright (c) " + copyrightYears + " Zuvo Audio. All rights reserved.");
}

//==============================================================================
void FirmwareUpgradeComponent::userTriedToCloseWindow()
{
    // A step 4 may always be left: its transfers end and nothing is loaded.
    if (bAuto || (protectUiQ && runningStep != Next::step4))
        return;

    // Reached outside auto mode when nothing is protected or when step 4 runs.
    quit();
}

void FirmwareUpgradeComponent::quit()
{
    // Set before the window is hidden, so the flag already holds when its modal loop returns.
    closing = true;

    // The wizard's own window hands its close requests to this component, so
    // it is hidden here directly, which ends its modal loop.
    if (auto* dialog = findParentComponentOfClass<juce::DialogWindow>())
        dialog->setVisible (false);
}

void FirmwareUpgradeComponent::buttonClicked (juce::Button* button)
{
    if (button == &updateNameButton)
    {
        // Its box would run inside the upload's pauses and stall the stream.
        if (! uploading)
            showDeviceNameHelp();

        return;
    }

    // Button i starts Next::step1 + i, which relies on step1 to step5 being consecutive in the
    // enum.
    for (int i = 0; i < numSteps; ++i)
        if (button == &stepButtons[i])
            runSteps ((Next) ((int) Next::step1 + i));
}

juce::String FirmwareUpgradeComponent::deviceNameHelpCommand (juce::SystemStats::OperatingSystemType os)
{
    // A bit test for the macOS family; every other system gets an empty command and only the help
    // box.
    if ((os & juce::SystemStats::MacOSX) == 0)
        return {};

    // Releases after 10.14 keep the utility under /System/Applications; the spaces are escaped
    // with backslashes for the shell.
    return os > juce::SystemStats::MacOSX_10_14 ? "open /System/Applications/Utilities/Audio\\ MIDI\\ Setup.app"
                                                : "open /Applications/Utilities/Audio\\ MIDI\\ Setup.app";
}

void FirmwareUpgradeComponent::showDeviceNameHelp()
{
    const auto command = deviceNameHelpCommand (juce::SystemStats::getOperatingSystemType());

    if (command.isNotEmpty())
        runShellCommand (command);

    juce::AlertWindow::showMessageBox (juce::MessageBoxIconType::NoIcon, {}, deviceNameHelp);
}

} // namespace zuvo
