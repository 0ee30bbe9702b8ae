/*
 * Builds the editor panel for a controller and its extender and edits the mapping held by the
 * VtrPlus singleton. It lays out the mixer and control sections, the attribute combo boxes and the
 * command buttons, and paints the backgrounds and logos. Clicking a mappable button selects it,
 * with the jog halves and zoom buttons tracked by isZoomNorLR and isJogLorR, and updAttrBoxesWith
 * refills the boxes from Defa and the HUI tables for that control and mode. A change in a box goes
 * through comboBoxChanged to a handler that writes the control's message type, channel, value or
 * velocity and refills the boxes that depend on it. stabilize_controls re-reads the mode after a
 * mode or protocol change, a reset or a loaded file, while the command buttons hand their work to
 * the device and report the outcome in an alert.
 */
#include "ContentComponent.h"

#include <BinaryData.h>
#include <zuvo_firmware/zuvo_firmware.h>

#include "AboutComponent.h"
#include "Arrays.h"
#include "ControllerMap.h"
#include "Defa.h"
#include "DeviceSelectComponent.h"
#include "EmbeddedPng.h"
#include "Shared.h"
#include "VtrPlus.h"

// Set by mouseMove when the hit test falls on the product picture, so that paint() draws the
// controller/extender swap hint; the constructor and mouseExit clear it.
bool m2x_in_paint = false;

namespace
{
    // Values of the device's control mode as this file compares them; the mode box's first four
    // items follow this order, with "User Define" at index 3.
    enum ModeNumber { mackie = 0, logic = 1, proTools = 2, usrdefMcp = 3, usrdefHui = 4 };
    // Control kinds as Defa::kindForCid returns them; fader and masterFader share the fader lists
    // here.
    enum KindNumber { button = 0, knob = 1, jogWheel = 2, fader = 3, masterFader = 4 };

    // Product ids given to the device and to the firmware wizard for the controller and the
    // extender view.
    constexpr int controllerPid = 156, extenderPid = 161;
    // Message type number that Defa::getMsgType reports for a controller message; only such
    // controls are offered a rotation pattern.
    constexpr int controlChange = 11;

    VtrPlus* device()               { return VtrPlus::singletonHolder.get(); }
    int currentMode()               { return (int) device()->getCurrentCtMode(); }
    bool isUserDefined (int mode)   { return mode == usrdefMcp || mode == usrdefHui; }
    bool isHui (int mode)           { return mode == proTools || mode == usrdefHui; }
    // Control ids 65 to 72 are the eight knobs; 73 and 74 are the left and right jog halves of the
    // normal zoom state.
    bool isKnob (int cid)           { return cid >= 65 && cid <= 72; }
    bool isJogHalf (int cid)        { return cid == 73 || cid == 74; }

    /** A knob, or a jog half in the normal zoom state: the controls whose
        rotation pattern the editor offers when they send a controller.
    */
    bool hasRotationPattern (int cid)
    {
        return isKnob (cid) || (isJogHalf (cid) && isZoomNorLR == 0);
    }

    /** The kind whose lists the attribute boxes show for a control. The jog
        halves of the zoom states (86 to 89) are buttons of the HUI zones in
        "usrdef-hui", but hold the jog's functions of their zoom state in
        "pro-tools", so they show the jog's lists there. */
    int listKindOf (int mode, int cid)
    {
        return mode == proTools && cid >= 86 && cid <= 89 ? (int) jogWheel : (int) Defa::kindForCid (cid);
    }

    // Controller numbers 16 to 23 and 60 pick column 0 of knobVelos in funcChanged; every other
    // number picks column 1.
    bool isInKnobVeloGroup (int controllerNumber)
    {
        return (controllerNumber >= 16 && controllerNumber <= 23) || controllerNumber == 60;
    }


    /** Adds an item with the next id. The framework drops items without text,
        which would shift every later item against its mapped value, so a
        nameless function gets a blank.
    */
    void addNextItem (juce::ComboBox& box, const juce::String& text)
    {
        box.addItem (text.isEmpty() ? juce::String (" ") : text, box.getNumItems() + 1);
    }

    // Position right-aligned in two places and the byte as two hex digits, e.g. position 3 with
    // byte 10 gives " 3) 0x0A".
    constexpr const char* alignedHexItem = "%2d) 0x%02X";

    /** Items "position) 0xbyte" for the bytes of a table. */
    template <size_t size>
    void addByteItems (juce::ComboBox& box, const juce::uint8 (&bytes)[size], const char* format = alignedHexItem)
    {
        for (int i = 0; i < (int) size; ++i)
            addNextItem (box, juce::String::formatted (format, i, bytes[i]));
    }

    /** Items " 0) 0x00" up to the position and byte numberOfItems - 1. */
    void addCountingItems (juce::ComboBox& box, int numberOfItems)
    {
        // Here the byte equals its position, so item index i stands for value i; fillMsgTypeBox
        // and fillChanBox read a value straight back as an index.
        for (int i = 0; i < numberOfItems; ++i)
            addNextItem (box, juce::String::formatted (alignedHexItem, i, i));
    }

    int indexOr (int fallback, int index, int numberOfItems)
    {
        // Keeps an index only when 0 <= index < numberOfItems, e.g. indexOr (5, 9, 6) gives 5 and
        // indexOr (0, -1, 6) gives 0.
        return juce::isPositiveAndBelow (index, numberOfItems) ? index : fallback;
    }

    /** Selects an item by index; an index with no item leaves the box without a selection. */
    void selectIndex (juce::ComboBox& box, int index)
    {
        // No notification is sent, so filling a box never reaches comboBoxChanged and never writes
        // back to the mapping.
        if (juce::isPositiveAndBelow (index, box.getNumItems()))
            box.setSelectedItemIndex (index, juce::dontSendNotification);
    }

    // Linear search for the first position holding the value, or -1 when the table lacks it;
    // selectIndex then leaves the box without a selection.
    template <size_t size>
    int positionIn (const juce::uint8 (&table)[size], int value)
    {
        for (int i = 0; i < (int) size; ++i)
            if (table[i] == value)
                return i;

        return -1;
    }

    /** Entry of the usrdef-hui pair list of a kind, or nullptr for a position outside it. */
    const juce::uint8* huiPairEntry (int kind, int position)
    {
        // Each list holds rows whose first two bytes are value1 and value2, as funcChanged reads
        // them; a position outside the list gives nullptr so the caller skips the write.
        auto entryOf = [position] (auto& list) -> const juce::uint8*
        {
            return juce::isPositiveAndBelow (position, (int) std::size (list)) ? list[position] : nullptr;
        };

        switch (kind)
        {
            case button:   return entryOf (HuiBnVaPairs0);
            case knob:     return entryOf (HuiKnVaPairs0);
            case jogWheel: return entryOf (HuiJogVaPairs0);
            // Faders and master faders both fall here, sharing one pair list.
            default:       return entryOf (HuiFdknVaPairs0);
        }
    }

    void setLabelText (juce::Label& label, const juce::String& text)
    {
        label.setText (text, juce::dontSendNotification);
    }

    /** Sets up a dialog that Escape closes and the user cannot resize. */
    void setUpFixedDialog (juce::DialogWindow::LaunchOptions& options, const juce::String& title,
                           juce::Component* centreAround, bool nativeTitleBar)
    {
        options.dialogTitle = title;
        options.componentToCentreAround = centreAround;
        options.escapeKeyTriggersCloseButton = true;
        options.useNativeTitleBar = nativeTitleBar;
        options.resizable = false;
        options.useBottomRightCornerResizer = false;
    }

    /** A result box as the editor shows every outcome: warning kind, the
        framework's default button, queued without blocking. */
    void showResultBox (const juce::String& title, const juce::String& message)
    {
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, message, {}, nullptr, nullptr);
    }

    /** The file that a chosen name is saved as: a name that does not end in
        ".rilo" (in any letter case) gets it, so that the Load dialog lists
        the file. Replacing a file asks first, about the name written. Gives
        an invalid File when the user declines (or chose none). */
    juce::File asMappingFile (const juce::File& chosen)
    {
        if (chosen == juce::File())
            return chosen;

        const auto file = chosen.getFileName().endsWithIgnoreCase (".rilo") ? chosen
                                                                            : chosen.getSiblingFile (chosen.getFileName() + ".rilo");

        if (file.exists() && ! juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::WarningIcon, "Save Mapping",
                                                                  file.getFileName() + " already exists. Do you want to replace it?",
                                                                  "Replace", "Cancel", nullptr, nullptr))
            return {};

        return file;
    }

    juce::File chooseInFileDialog (bool forSaving)
    {
        // Stored in chooseMappingFile by the constructor; save and load go through that member
        // rather than calling this directly.
        return zuvo::chooseFile ({ forSaving ? "Save Mapping" : "Load Mapping", {}, "*.rilo" }, forSaving);
    }
}

//==============================================================================
ContentComponent::ContentComponent()
    : chooseMappingFile (chooseInFileDialog)
{
    // Resets the file-scope hover flag and the zoom and jog-side state, so a new panel starts with
    // no hint, the normal zoom state and the left jog half.
    m2x_in_paint = false;
    isZoomNorLR = 0;
    isJogLorR = 0;

    logoImage  = juce::ImageCache::getFromMemory (BinaryData::ZuvoLogo_png, BinaryData::ZuvoLogo_pngSize);
    vtmPicture = juce::ImageCache::getFromMemory (BinaryData::vtm_p_png, BinaryData::vtm_p_pngSize);
    vtxPicture = juce::ImageCache::getFromMemory (BinaryData::vtx_p_png, BinaryData::vtx_p_pngSize);

    // Tooltips of the child controls show at once, with no hover delay.
    tooltipWindow.setMillisecondsBeforeTipAppears (0);

    // paint() covers the whole panel, so the window need not paint beneath it.
    setOpaque (true);

    addAndMakeVisible (mixerSection);
    addAndMakeVisible (controlSection);

    setLabelText (ptclLabel, "Control Protocol");
    setLabelText (modeLabel, "Control Mode");
    setLabelText (rotationLabel, "Rotation Pattern");
    // The three protocol-dependent labels take their text from the mode the device is already in.
    updateLabelTexts (currentMode());

    for (auto [label, box] : labelledBoxes())
    {
        addAndMakeVisible (*label);
        label->setColour (juce::Label::textColourId, juce::Colours::black);
        label->setJustificationType (juce::Justification::centred);
        addAndMakeVisible (*box);
    }

    // These boxes do not take keyboard focus when clicked, so focus stays on the selected control
    // that selectControl gave it.
    for (auto* box : { &funcBox, &chanBox, &msgTypeBox, &rotationBox })
        box->setWantsKeyboardFocus (false);

    // Listeners are added only after every box is visible and labelled; selections made later with
    // dontSendNotification still do not reach comboBoxChanged.
    for (auto [label, box] : labelledBoxes())
        box->addListener (this);

    // The rotation box stays hidden until fillRotationBox finds a control that offers a rotation
    // pattern.
    rotationLabel.setVisible (false);
    rotationBox.setVisible (false);

    const std::pair<CommandButton*, const char*> commandButtons[] = {
        { &saveFileButton, "Save File" }, { &loadFileButton, "Load File" }, { &sendDataButton, "Send Data" },
        { &firmwareUpgradeButton, "Firmware Upgrade" }, { &connectDeviceButton, "Connect" }
    };

    for (auto [commandButton, text] : commandButtons)
    {
        addAndMakeVisible (*commandButton);
        commandButton->setButtonText (text);
    }

    // Every CommandButton child reports to buttonClicked, which tells them apart by address.
    for (auto* child : getChildren())
        if (auto* commandButton = dynamic_cast<CommandButton*> (child))
            commandButton->addListener (this);

    // Every button of both sections reports here too; buttonClicked passes the mappable ones to
    // selectControl.
    forEachSectionChild ([this] (juce::Component& child)
    {
        if (auto* b = dynamic_cast<juce::Button*> (&child))
            b->addListener (this);
    });

    // Re-applies the device's current protocol before the first stabilize_controls so the boxes
    // and the button types read a consistent state.
    device()->setPtcl (device()->getCurrPtcl());
    stabilize_controls();

    // Setting the size triggers resized(), which places all children for the controller view.
    setSize (controllerWidth, panelHeight);
}

ContentComponent::~ContentComponent() = default;

// The six label/box pairs in a fixed order; the constructor, the listener setup and the label
// layout all walk this same list.
std::array<std::pair<juce::Label*, juce::ComboBox*>, 6> ContentComponent::labelledBoxes()
{
    return { { { &ptclLabel, &ptclBox }, { &modeLabel, &modeBox }, { &funcLabel, &funcBox },
               { &chanLabel, &chanBox }, { &msgTypeLabel, &msgTypeBox }, { &rotationLabel, &rotationBox } } };
}

//==============================================================================
std::array<ContentComponent::EmbeddedPicture, 3> ContentComponent::picturesOfTheLayout()
{
    // The logo and the two product pictures, in the order logo, controller, extender.
    return { { { BinaryData::ZuvoLogo_png, BinaryData::ZuvoLogo_pngSize },
               { BinaryData::vtm_p_png, BinaryData::vtm_p_pngSize },
               { BinaryData::vtx_p_png, BinaryData::vtx_p_pngSize } } };
}

const juce::Image& ContentComponent::controllerBackground()
{
    // Decoded once on first call and kept for the life of the program; every panel gets a
    // reference to the same image.
    static const auto background = decodeEmbeddedPng (BinaryData::bg_png, (size_t) BinaryData::bg_pngSize);
    return background;
}

const juce::Image& ContentComponent::extenderBackground()
{
    // Same as controllerBackground(), for the extender view.
    static const auto background = decodeEmbeddedPng (BinaryData::bgex_png, (size_t) BinaryData::bgex_pngSize);
    return background;
}

juce::Rectangle<int> ContentComponent::prodLogoArea() const
{
    const auto& picture = displayingExpander ? vtxPicture : vtmPicture;
    // Centred horizontally on x = 416 at the picture's own size, e.g. a 200-pixel-wide picture
    // spans x 316 to 516; the area follows the view shown, so hit tests and layout move with it.
    return { 416 - picture.getWidth() / 2, 24, picture.getWidth(), picture.getHeight() };
}

juce::Rectangle<int> ContentComponent::logoArea() const
{
    // The logo is drawn at half its pixel size, so its hit area is half-size too.
    return { 34, 24, logoImage.getWidth() / 2, logoImage.getHeight() / 2 };
}

void ContentComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xffeeeeee));

    // A rounded frame inset 12 pixels from each side and 455 pixels tall, drawn as a fill plus a
    // 2-pixel outline.
    const auto frame = juce::Rectangle<float> (12.0f, 12.0f, (float) getWidth() - 24.0f, 455.0f);
    g.setColour (juce::Colour (0xffc8c8c8));
    g.fillRoundedRectangle (frame, 15.0f);
    g.setColour (juce::Colour (0xffbbbbbb));
    g.drawRoundedRectangle (frame, 15.0f, 2.0f);

    paintLogos (g);

    // The product hint wins when both flags are set; the bubble is drawn last so it lies over the
    // logos.
    if (m2x_in_paint)
        paintHint (g, "Vantor M+ <=> Vantor X+", 185.0f);
    else if (aboutHover)
        paintHint (g, "About..", 51.8f);
}

void ContentComponent::paintHint (juce::Graphics& g, const juce::String& text, float bubbleWidth) const
{
    // The bubble starts at the hover point and is centred on it vertically: 20 pixels tall with
    // its top 10 pixels above.
    const auto bx = hoverPos.x, by = hoverPos.y - 10.0f;

    g.setColour (juce::Colour (0xdfffffff));
    g.fillRoundedRectangle (bx, by, bubbleWidth, 20.0f, 5.0f);
    g.setColour (juce::Colours::black);
    g.drawText (text, (int) bx, (int) by, (int) bubbleWidth, 20, juce::Justification::centred, true);
}

void ContentComponent::paintLogos (juce::Graphics& g)
{
    // Each background is taken when it is first drawn (see controllerBackground()).
    if (bgImage.isNull())
        bgImage = controllerBackground();

    // The extender background is only decoded once the extender view has been shown.
    if (displayingExpander && bgexImage.isNull())
        bgexImage = extenderBackground();

    // Both backgrounds are drawn at the controller background's size; the panel clips them.
    const auto& background = displayingExpander ? bgexImage : bgImage;
    // Uses bgImage's size as both source and destination, so each image is drawn unscaled from its
    // top-left corner.
    g.drawImage (background, 0, 0, bgImage.getWidth(), bgImage.getHeight(),
                 0, 0, bgImage.getWidth(), bgImage.getHeight());

    const auto logo = logoArea();
    g.drawImage (logoImage, logo.getX(), logo.getY(), logo.getWidth(), logo.getHeight(),
                 0, 0, logoImage.getWidth(), logoImage.getHeight());

    const auto& picture = displayingExpander ? vtxPicture : vtmPicture;
    const auto area = prodLogoArea();
    g.drawImage (picture, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                 0, 0, picture.getWidth(), picture.getHeight());
}

//==============================================================================
void ContentComponent::resized()
{
    updLayoutOfComboBoxes();
    updLayoutOfCommandBtns();

    // The mixer section starts just below the product picture, so its top moves with the picture
    // of the view shown.
    mixerSection.setBounds (0, prodLogoArea().getBottom(), extenderWidth, 500);

    // In the extender view the control section is hidden and keeps its old bounds.
    if (! displayingExpander)
        controlSection.setBounds (mixerSection.getRight(), 22, 450, getHeight());
}

void ContentComponent::updLayoutOfComboBoxes()
{
    // Rows are placed from the bottom: e.g. a height of 600 gives the first row at 505 and the
    // second at 541, 22 for the box plus a 14-pixel gap.
    const auto firstRow = getHeight() - 95;
    const auto secondRow = firstRow + 22 + 14;

    ptclBox.setBounds (50, firstRow, 110, 22);
    modeBox.setBounds (58 + ptclBox.getWidth(), firstRow, 140, 22);

    // The second row is chained left to right with 8-pixel gaps, so msgTypeBox at 50 puts chanBox
    // at 168, funcBox at 316 and rotationBox at 524.
    msgTypeBox.setBounds (ptclBox.getX(), secondRow, 110, 22);
    chanBox.setBounds (msgTypeBox.getRight() + 8, secondRow, 140, 22);
    funcBox.setBounds (chanBox.getRight() + 8, secondRow, 200, 22);
    rotationBox.setBounds (funcBox.getRight() + 8, secondRow, 140, 22);

    // Each label sits 18 pixels above its box, at the box's width.
    for (auto [label, box] : labelledBoxes())
        label->setBounds (box->getX(), box->getY() - 18, box->getWidth(), 22);
}

void ContentComponent::updLayoutOfCommandBtns()
{
    const auto y = getHeight() - 30;

    firmwareUpgradeButton.setBounds (47, y, 94, 23);

    // The row starts from the firmware button's width of 94, giving x 325, 431, 537 and 643: a
    // 106-pixel step between buttons.
    const auto rowStart = firmwareUpgradeButton.getWidth();
    connectDeviceButton.setBounds (rowStart + 231, y, 94, 23);
    sendDataButton.setBounds (rowStart + 337, y, 94, 23);
    loadFileButton.setBounds (rowStart + 443, y, 94, 23);
    saveFileButton.setBounds (rowStart + 549, y, 94, 23);
}

//==============================================================================
void ContentComponent::mouseMove (const juce::MouseEvent& e)
{
    // The hit tests below decide which hint paint() shows; hoverPos only places the bubble.
    const auto p = e.getMouseDownPosition();

    hoverPos = e.position;
    m2x_in_paint = prodLogoArea().contains (p);
    aboutHover = logoArea().contains (p);
    repaint();
}

void ContentComponent::mouseExit (const juce::MouseEvent&)
{
    aboutHover = false;
    m2x_in_paint = false;
    repaint();
}

void ContentComponent::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.getMouseDownPosition();

    if (prodLogoArea().contains (p))
    {
        // A click on the product picture swaps between the controller and extender views.
        willDispXS (! displayingExpander);
        repaint();
    }
    else if (logoArea().contains (p))
    {
        // The About hint is cleared before the dialog opens, so it is not left drawn behind it.
        aboutHover = false;
        repaint();
        showAboutDlg();
    }
}

bool ContentComponent::keyPressed (const juce::KeyPress& key)
{
    // Some platforms report a letter key by its lower-case letter.
    auto code = key.getKeyCode();

    // Folds lower-case letters to upper case, e.g. 'm' becomes 'M'; F1 lies outside this range and
    // is untouched.
    if (code >= 'a' && code <= 'z')
        code += 'A' - 'a';

    if (code == 'M' || code == 'X')
    {
        willDispXS (code == 'X');
        repaint();
    }
    else if (code == 'R')
    {
        // 'R' resets the current map, then stabilize_controls refreshes every button and the
        // selected control's boxes from it.
        device()->getCurrentMap().reset();
        stabilize_controls();
    }
    else if (code == juce::KeyPress::F1Key)
    {
        showAboutDlg();
    }

    // The key is never reported as used, so it still passes on to other key listeners and parents.
    return false;
}

void ContentComponent::willDispXS (bool showExpander)
{
    // The flag is set before setSize, since the resized() that follows reads it to decide whether
    // to place the control section.
    displayingExpander = showExpander;
    controlSection.setVisible (! showExpander);
    // The device is told which product the editor now addresses.
    device()->setPID (showExpander ? extenderPid : controllerPid);
    setSize (showExpander ? extenderWidth : controllerWidth, getHeight());
}

void ContentComponent::showAboutDlg() const
{
    juce::DialogWindow::LaunchOptions options;
    setUpFixedDialog (options, "About Vantor M+/X+ Rilo", nullptr, false);
    // The dialog owns the About content and deletes it when closed; launchAsync returns at once.
    options.content.setOwned (new AboutComponent());
    options.launchAsync();
}

//==============================================================================
void ContentComponent::buttonClicked (juce::Button* b)
{
    if (b == &connectDeviceButton)         showOutputPicker();
    else if (b == &sendDataButton)         sendMapping();
    else if (b == &saveFileButton)         saveMappingFile();
    else if (b == &loadFileButton)         loadMappingFile();
    else if (b == &firmwareUpgradeButton)  zuvo::FirmwareUpgrade::runWizardDialogModal (displayingExpander ? extenderPid : controllerPid,
                                                                                          this, true, true);
    else if (auto* control = dynamic_cast<MappableButton*> (b))
        selectControl (*control);
}

void ContentComponent::showOutputPicker()
{
    // The picker lives on this stack frame and the dialog does not own it, so the dialog must run
    // modally and be closed before chosenDevice is read.
    DeviceSelectComponent picker;

    juce::DialogWindow::LaunchOptions options;
    setUpFixedDialog (options, "Select your device", this, true);
    options.content.setNonOwned (&picker);

    // Only a positive result from the modal dialog changes the output device; cancelling keeps the
    // old one.
    if (zuvo::ContentSizedDialog::runModal (options) > 0)
        device()->setCurrentOutputDevice (picker.chosenDevice);
}

void ContentComponent::sendMapping()
{
    const auto result = device()->sendCurrentMapping();
    // Every outcome, success included, is reported.
    showResultBox ("Send Mapping", result.failed() ? result.getErrorMessage() : juce::String ("Done!"));
}

void ContentComponent::saveMappingFile()
{
    const auto file = asMappingFile (chooseMappingFile (true));

    // An invalid File means no name was chosen or replacing was declined; nothing is written.
    if (file == juce::File())
        return;

    // A successful save is silent; only a failure is reported.
    if (const auto result = device()->saveCurrentMapping (file); result.failed())
        showResultBox ("Save Mapping", result.getErrorMessage());
}

void ContentComponent::loadMappingFile()
{
    const auto file = chooseMappingFile (false);

    if (file == juce::File())
        return;

    // A refused file leaves the editor as it was, selection included.
    if (const auto result = device()->openFile (file); result.failed())
    {
        showResultBox ("Load Mapping", result.getErrorMessage());
        return;
    }

    // "User Define" stands for both user-defined modes.
    const auto mode = (int) device()->getCurrentMap().getCtMode();
    modeBox.setSelectedItemIndex (juce::jlimit (0, 3, mode), juce::dontSendNotification);

    stabilize_controls();
}

void ContentComponent::selectControl (MappableButton& clicked)
{
    // Every toggle is cleared first, so at most one mappable button is selected afterwards.
    clearToggleStates();

    const auto cid = clicked.cid;
    auto* selected = &clicked;

    if (cid == 75 || cid == 76)
    {
        // A second click on the same zoom button returns to the normal state.
        const auto zoom = cid - 74;
        isZoomNorLR = zoom == isZoomNorLR ? 0 : zoom;
        ToggOnZoomNorLR();
        ToggOnJogLorR();
        // The boxes then edit the jog half of the new zoom state, not the zoom button itself.
        selected = &currentJogHalf();
    }
    else if (isJogHalf (cid) || (cid >= 86 && cid <= 89))
    {
        // Ids 73, 86 and 88 are left halves (side 0); 74, 87 and 89 are right halves (side 1).
        isJogLorR = (cid == 73 || cid == 86 || cid == 88) ? 0 : 1;
        ToggOnJogLorR();
        ToggOnZoomNorLR();
        selected = &currentJogHalf();
    }
    else
    {
        // Other controls select themselves and take focus so their key presses bubble up to
        // keyPressed.
        clicked.setToggleState (true, juce::dontSendNotification);
        clicked.grabKeyboardFocus();
    }

    updAttrBoxesWith (*selected);
}

//==============================================================================
void ContentComponent::forEachSectionChild (const std::function<void (juce::Component&)>& visit)
{
    // Walks child i of the mixer section, then child i of the control section, up to the larger
    // child count; a section with fewer children gives nullptr and is skipped. Hidden sections are
    // walked too.
    const auto numChildren = juce::jmax (mixerSection.getNumChildComponents(),
                                         controlSection.getNumChildComponents());

    for (int i = 0; i < numChildren; ++i)
        for (auto* section : { static_cast<juce::Component*> (&mixerSection), static_cast<juce::Component*> (&controlSection) })
            if (auto* child = section->getChildComponent (i))
                visit (*child);
}

void ContentComponent::forEachMappableButton (const std::function<void (MappableButton&)>& visit)
{
    forEachSectionChild ([&visit] (juce::Component& child)
    {
        if (auto* b = dynamic_cast<MappableButton*> (&child))
            visit (*b);
    });
}

// Returns the first toggled mappable button in the walk order of forEachSectionChild, or nullptr
// when nothing is selected, in which case comboBoxChanged ignores attribute edits.
MappableButton* ContentComponent::findSelectedControl()
{
    MappableButton* selected = nullptr;

    forEachMappableButton ([&selected] (MappableButton& b)
    {
        if (selected == nullptr && b.getToggleState())
            selected = &b;
    });

    return selected;
}

void ContentComponent::clearToggleStates()
{
    forEachMappableButton ([] (MappableButton& b) { b.setToggleState (false, juce::dontSendNotification); });
}

MappableButton& ContentComponent::currentJogHalf()
{
    // Side 1 gives the right half; any other value gives the left.
    return *(isJogLorR == 1 ? controlSection.jogButtonR : controlSection.jogButtonL);
}

MappableButton& ContentComponent::otherJogHalf (const MappableButton& half)
{
    // Any control other than the left half maps to the left half, so passing the right half gives
    // the left and the left gives the right.
    return *(&half == controlSection.jogButtonL ? controlSection.jogButtonR : controlSection.jogButtonL);
}

// In the normal zoom state the two jog halves are edited as one: each change to one half's type,
// channel, value or velocity is copied to the other.
bool ContentComponent::jogRuleAppliesTo (const MappableButton& control) const
{
    return isJogHalf (control.cid) && isZoomNorLR == 0;
}

//==============================================================================
void ContentComponent::updateLabelTexts (int mode)
{
    // HUI modes (pro-tools and usrdef-hui) label the first two boxes Value1 and Value2; the
    // function box reads "Message" in the MCP modes and "Function" otherwise, e.g. logic gives
    // "Msg Type", "Channel", "Function".
    setLabelText (msgTypeLabel, isHui (mode) ? "Value1" : "Msg Type");
    setLabelText (chanLabel, isHui (mode) ? "Value2" : "Channel");
    setLabelText (funcLabel, mode == mackie || mode == usrdefMcp ? "Message" : "Function");
}

void ContentComponent::stabilize_controls()
{
    const auto mode = currentMode();

    // The protocol can only be changed in a user-defined mode; item ids are the protocol plus one
    // because ids start at 1.
    ptclBox.setEnabled (isUserDefined (mode));
    updateLabelTexts (mode);
    ptclBox.setSelectedId (device()->getCurrPtcl() + 1, juce::dontSendNotification);

    // Both sections refresh their buttons for the new mode before the selected control's boxes are
    // refilled.
    mixerSection.setButtonTypes();
    controlSection.setButtonTypes();

    if (auto* selected = findSelectedControl())
        updAttrBoxesWith (*selected);
}

void ContentComponent::ToggOnZoomNorLR()
{
    // State 0 toggles neither zoom button; selectControl has already cleared both.
    if (isZoomNorLR == 1)
        controlSection.zoomButton1->setToggleState (true, juce::dontSendNotification);
    else if (isZoomNorLR == 2)
        controlSection.zoomButton2->setToggleState (true, juce::dontSendNotification);
}

void ContentComponent::ToggOnJogLorR()
{
    const CtMode mode (currentMode());
    // The halves are bound before their values are set, and each half takes the value jogValueFor
    // gives for the current mode and its id.
    controlSection.bindJogHalves();

    for (auto* half : { controlSection.jogButtonL, controlSection.jogButtonR })
        half->setValue (jogValueFor (mode, half->cid));

    auto& current = currentJogHalf();
    current.setToggleState (true, juce::dontSendNotification);
    current.grabKeyboardFocus();
    // The other half is toggled off but its text is still refreshed so it shows its new value.
    otherJogHalf (current).updateText();
}

//==============================================================================
void ContentComponent::updAttrBoxesWith (MappableButton& control)
{
    updWith (chanBox, control);
    updWith (msgTypeBox, control);
    updWith (funcBox, control);
    updWith (rotationBox, control);
}

void ContentComponent::updWith (MapComboBox& box, MappableButton& control)
{
    // Items and the parallel values array are emptied together, so funcBox's values stay
    // index-aligned with its items after the refill.
    box.clear (juce::dontSendNotification);
    box.values.clear();

    const auto mode = currentMode();

    if (&box == &msgTypeBox)        fillMsgTypeBox (mode, control);
    else if (&box == &chanBox)      fillChanBox (mode, control);
    else if (&box == &funcBox)      fillFuncBox (mode, control);
    else if (&box == &rotationBox)  fillRotationBox (mode, control);

    // The control's own text is refreshed after each box, since the fill may change what it shows.
    control.updateText();
}

void ContentComponent::fillMsgTypeBox (int mode, MappableButton& control)
{
    const auto cid = control.cid;
    const auto kind = listKindOf (mode, cid);

    msgTypeBox.setEnabled (isUserDefined (mode));

    if (! isHui (mode))
    {
        // Only the touch sensors can be set to send nothing; any control that
        // sends nothing (from a loaded file) shows it too.
        const auto type = Defa::getMsgType (mode, cid);
        const auto sendsNothing = type == Defa::typOfSele[3];
        const auto isTouchSensor = (cid >= 41 && cid <= 48) || cid == 53;
        // Three message types by default, four (adding "nothing") for touch sensors 41 to 48 and
        // 53 or a control that already sends nothing.
        const auto numItems = isTouchSensor || sendsNothing ? 4 : 3;

        for (int i = 0; i < numItems; ++i)
            addNextItem (msgTypeBox, juce::String (i + 1) + ") " + msgTypes[i]);

        selectIndex (msgTypeBox, sendsNothing ? 3 : Defa::selForMsgType (type));
        return;
    }

    const auto value1 = control.getValue1AsInt();
    auto selection = 0;

    if (kind == button)
    {
        // Button zones are counted positions, so value1 is the index; a value1 outside the zones
        // selects the last zone.
        addCountingItems (msgTypeBox, numHuiButtonZones);
        selection = indexOr (numHuiButtonZones - 1, value1, numHuiButtonZones);
    }
    else if (kind == knob)
    {
        // Knob and jog lists keep selection 0, their only or first entry.
        addByteItems (msgTypeBox, HuiKnV1);
    }
    else if (kind == jogWheel)
    {
        const juce::uint8 jogZone[] = { huiJogZone };
        addByteItems (msgTypeBox, jogZone);
    }
    else
    {
        addByteItems (msgTypeBox, HuiFdknV1);
        // Each fader entry covers a block of 64 value1 values, e.g. value1 130 gives index 2; a
        // result past the list leaves no selection.
        selection = value1 / 64;
    }

    // Only usrdef-hui selects an item; in pro-tools the box is disabled and shows its list without
    // a selection.
    if (mode == usrdefHui)
        selectIndex (msgTypeBox, selection);
}

void ContentComponent::fillChanBox (int mode, MappableButton& control)
{
    const auto cid = control.cid;
    const auto kind = listKindOf (mode, cid);

    chanBox.setEnabled (isUserDefined (mode));

    if (! isHui (mode))
    {
        for (int channel = 1; channel <= 16; ++channel)
            addNextItem (chanBox, juce::String (channel));

        // Channel n is item index n - 1, so the item id equals the channel that chanChanged
        // writes.
        selectIndex (chanBox, Defa::getChan (mode, cid) - 1);
        return;
    }

    const auto value2 = control.getValue2AsInt();
    auto selection = 0;

    if (kind == button)
    {
        // HUI button entries are numbered without padding; a value2 missing from the table leaves
        // no selection.
        addByteItems (chanBox, HuiBnV2, "%d) 0x%02X");
        selection = positionIn (HuiBnV2, value2);
    }
    else if (kind == knob)
    {
        addCountingItems (chanBox, numHuiKnobValue2);
        selection = indexOr (0, value2, numHuiKnobValue2);
    }
    else if (kind == jogWheel)
    {
        addByteItems (chanBox, HuiJogV2);
        // A jog value2 missing from the table falls back to the first entry.
        selection = juce::jmax (0, positionIn (HuiJogV2, value2));
    }
    else
    {
        addCountingItems (chanBox, numHuiFaderValue2);
        selection = indexOr (0, value2, numHuiFaderValue2);
    }

    if (mode == usrdefHui)
        selectIndex (chanBox, selection);
}

void ContentComponent::fillFuncBox (int mode, MappableButton& control)
{
    const auto cid = control.cid;
    const auto kind = listKindOf (mode, cid);
    const auto type = Defa::getMsgType (mode, cid);
    const auto numItems = Defa::nSelsInFunc2 (mode, kind);

    funcBox.setEnabled (isUserDefined (mode));

    for (int i = 0; i < numItems; ++i)
    {
        // values holds each item's mapped value at the item's index, and funcChanged reads it back
        // through getMappedValue.
        funcBox.values.add (Defa::getValue2 (mode, kind, i));

        const auto name = Defa::getName3 (mode, kind, i, type);

        if (mode == proTools)
            addNextItem (funcBox, name);
        else if (mode == usrdefHui)
            addNextItem (funcBox, juce::String (i) + ") " + name);
        else
            addNextItem (funcBox, juce::String::formatted ("%-2d", i) + ") " + name);
    }

    if (mode == usrdefHui)
    {
        // usrdef-hui finds the item whose value1/value2 pair matches the control's current pair.
        selectIndex (funcBox, Defa::pairIndexFor (kind, control.getValue1AsInt(), control.getValue2AsInt()));
    }
    else if (mode == proTools)
    {
        selectIndex (funcBox, Defa::selForval2 (proTools, kind, control.getValueAsInt()));
    }
    else
    {
        // These controls show the slot table's data 1, which is also the list position.
        const auto readsSlot = (cid >= 41 && cid <= 53) || isJogHalf (cid) || (cid >= 77 && cid <= 89);
        selectIndex (funcBox, readsSlot ? Defa::getMsVal (cid)
                                        : Defa::selForval2 (mode, kind, control.getValueAsInt()));
    }
}

void ContentComponent::fillRotationBox (int mode, MappableButton& control)
{
    const auto cid = control.cid;

    // Item 1 stands for velocity 64 and item 2 for 127, matching rotationChanged.
    for (int i = 0; i < 2; ++i)
        addNextItem (rotationBox, juce::String (i + 1) + ") " + velos[i]);

    // Offered only in usrdef-mcp, for a control sending a controller message that is a knob or a
    // jog half in the normal zoom state.
    const auto offered = mode == usrdefMcp && Defa::getMsgType (mode, cid) == controlChange
                          && hasRotationPattern (cid);

    rotationBox.setEnabled (offered);
    rotationBox.setVisible (offered);
    rotationLabel.setVisible (offered);

    // Any velocity other than 64 shows as item 2.
    selectIndex (rotationBox, Defa::getVelo (mode, cid) == 64 ? 0 : 1);
}

//==============================================================================
void ContentComponent::comboBoxChanged (juce::ComboBox* box)
{
    if (box == &ptclBox)
    {
        const auto protocol = ptclBox.getSelectedPtcl();

        // Protocol 0 gives mode usrdefMcp (3) and 1 gives usrdefHui (4); any other selection
        // changes nothing.
        if (protocol == 0 || protocol == 1)
        {
            device()->setCtMode (CtMode (usrdefMcp + protocol));
            device()->setPtcl (protocol);
            stabilize_controls();
        }

        return;
    }

    if (box == &modeBox)
    {
        device()->setCtMode (modeBox.getSelectedMode());
        stabilize_controls();
        return;
    }

    auto* control = findSelectedControl();
    const auto selectedId = box->getSelectedId();

    // An attribute edit needs a selected control and a chosen item; getSelectedId gives 0 when
    // nothing is chosen.
    if (control == nullptr || selectedId < 1)
        return;

    if (box == &msgTypeBox)        msgTypeChanged (*control, selectedId);
    else if (box == &chanBox)      chanChanged (*control, selectedId);
    else if (box == &funcBox)      funcChanged (*control);
    else if (box == &rotationBox)  rotationChanged (*control, selectedId);
}

void ContentComponent::msgTypeChanged (MappableButton& control, int selectedId)
{
    const auto kind = (int) Defa::kindForCid (control.cid);

    if (currentMode() == usrdefHui)
    {
        // A HUI button's value1 is the chosen position; the jog always uses its one zone and a
        // knob its first entry, while a fader takes its table entry at the clamped position.
        int value1 = selectedId - 1;

        if (kind == jogWheel)   value1 = huiJogZone;
        else if (kind == knob)  value1 = HuiKnV1[0];
        else if (kind != button)
            value1 = HuiFdknV1[juce::jlimit (0, (int) std::size (HuiFdknV1) - 1, selectedId - 1)];

        // The last argument 1 names value1; the control's value is then recomputed as the pair
        // index of the new value1 with the old value2.
        control.setV1orV2 (CtMode (usrdefHui), CtKind (kind), value1, 1);
        control.setValue (Defa::pairIndexFor (kind, value1, control.getValue2AsInt()));
    }
    else if (selectedId <= (int) std::size (Defa::typOfSele))
    {
        const auto type = Defa::typOfSele[selectedId - 1];
        control.setMsgType (type);

        if (jogRuleAppliesTo (control))
            otherJogHalf (control).setMsgType (type);
    }

    // The function and rotation lists depend on the message type, so both are refilled.
    updWith (funcBox, control);
    updWith (rotationBox, control);
}

void ContentComponent::chanChanged (MappableButton& control, int selectedId)
{
    const auto kind = (int) Defa::kindForCid (control.cid);
    const auto position = selectedId - 1;

    if (currentMode() == usrdefHui)
    {
        // Faders take the position wrapped into their value2 range; the jog and buttons look the
        // value up in their tables at the clamped position, and a knob uses the position itself.
        int value2 = position % numHuiFaderValue2;

        if (kind == jogWheel)     value2 = HuiJogV2[juce::jlimit (0, (int) std::size (HuiJogV2) - 1, position)];
        else if (kind == knob)    value2 = position;
        else if (kind == button)  value2 = HuiBnV2[juce::jlimit (0, (int) std::size (HuiBnV2) - 1, position)];

        control.setV1orV2 (CtMode (usrdefHui), CtKind (kind), value2, 2);
        control.setValue (Defa::pairIndexFor (kind, control.getValue1AsInt(), value2));
        updWith (funcBox, control);
        return;
    }

    // Outside usrdef-hui the item id is the channel number 1 to 16.
    control.setChan (selectedId);

    if (jogRuleAppliesTo (control))
    {
        auto& other = otherJogHalf (control);
        other.setChan (selectedId);
        // Under the jog rule the function box is refilled for the other half, which also refreshes
        // that half's text.
        updWith (funcBox, other);
    }
    else
    {
        updWith (funcBox, control);
    }
}

void ContentComponent::funcChanged (MappableButton& control)
{
    const auto mode = currentMode();
    const auto cid = control.cid;
    const auto kind = (int) Defa::kindForCid (cid);
    // The chosen item's mapped value from the parallel values array, not its index.
    const auto value = funcBox.getMappedValue();

    control.setValue (value);

    if (mode == usrdefHui)
    {
        // In usrdef-hui the value is a position in the kind's pair list; its value1 and value2 are
        // written and the value becomes their pair index, while a position outside the list leaves
        // only the raw value set.
        if (const auto* pair = huiPairEntry (kind, value))
        {
            control.setV1orV2 (CtMode (usrdefHui), CtKind (kind), pair[0], 1);
            control.setV1orV2 (CtMode (usrdefHui), CtKind (kind), pair[1], 2);
            control.setValue (Defa::pairIndexFor (kind, pair[0], pair[1]));
        }

        updWith (msgTypeBox, control);
        updWith (chanBox, control);
        return;
    }

    const auto jogRule = jogRuleAppliesTo (control);

    if (jogRule)
        otherJogHalf (control).setValue (value);

    // A knob (or the jog) that sends a controller takes back the rotation
    // pattern last used with a controller of the same group.
    auto velocity = 127;

    if (mode == usrdefMcp && Defa::getMsgType (mode, cid) == controlChange && hasRotationPattern (cid))
        velocity = knobVelos[isKnob (cid) ? cid - 65 : 8][isInKnobVeloGroup (value) ? 0 : 1];

    control.setVelo (velocity);

    if (jogRule)
        otherJogHalf (control).setVelo (velocity);

    // The rotation box is refilled from the half that received the copy under the jog rule.
    updWith (rotationBox, jogRule ? otherJogHalf (control) : control);
}

void ContentComponent::rotationChanged (MappableButton& control, int selectedId)
{
    // Rotation patterns are only edited in usrdef-mcp, the only mode where fillRotationBox enables
    // the box.
    if (currentMode() != usrdefMcp)
        return;

    // Item 1 writes 64 and any other item 127, the inverse of fillRotationBox's selection.
    const auto velocity = selectedId == 1 ? 64 : 127;
    control.setVelo (velocity);

    if (jogRuleAppliesTo (control))
        otherJogHalf (control).setVelo (velocity);
}
