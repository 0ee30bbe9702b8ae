#pragma once

#include <juce_graphics/juce_graphics.h>

/** The editor and its firmware wizard as a test outside the program sees
    them: the titles of their windows and where a user clicks. */
namespace editor_screen
{

inline constexpr const char* mainWindowTitle = "Vantor M+/X+ Rilo V2.19";
inline constexpr const char* hubWarningTitle = "Firmware Upgrader about to start";
inline constexpr const char* wizardTitle = "Firmware Upgrade";
inline constexpr const char* unitDialogTitle = "Choose Your Zuvo Device";

/** The main window's "Firmware Upgrade" button. */
inline constexpr juce::Point<int> firmwareUpgradeButton { 94, 557 };

/** The middle of a step button of the wizard, from 0 ("Connect") to 4 ("Upgrade"). */
inline juce::Point<int> wizardStepButton (int step)    { return { 62 + 96 * step, 102 }; }

} // namespace editor_screen
