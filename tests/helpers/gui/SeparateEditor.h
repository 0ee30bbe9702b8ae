#pragma once

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include "common/LoopbackHttpServer.h"
#include "common/TemporaryFolder.h"
#include "EditorScreen.h"
#include "XSession.h"

/**
    A fixture for tests of the editor as a separate process (VTR_APP_PATH),
    on an X server of the test's own, with the simulated units and a
    loopback server as its firmware server; and a user's clicks through the
    firmware wizard, each repeated until its outcome shows.
*/
class SeparateEditor : public ::testing::Test
{
protected:
    static constexpr const char* firmwareDialogTitle = "Firmware Version";

    void SetUp() override
    {
        ASSERT_NE (server.getDisplay(), nullptr) << "could not start an X server";
    }

    /** Starts the editor; extraEnvironment holds further "NAME=value" entries. */
    std::unique_ptr<x_session::Process> startEditor (std::vector<std::string> extraEnvironment = {}) const
    {
        extraEnvironment.insert (extraEnvironment.end(), { "VTR_SIMULATED_MIDI=1",
                                                           "VTR_FIRMWARE_SERVER=" + firmwareServer.getBaseAddress().toStdString() });

        return x_session::startEditor (VTR_APP_PATH, server, settings.folder.getFullPathName().toStdString(),
                                       instances.folder.getFullPathName().toStdString(), extraEnvironment);
    }

    /** The shown window of this title, once there is one; None when patience runs out. */
    Window waitForWindow (const char* title) const
    {
        Window found = None;
        x_session::waitUntil ([&] { return (found = server.findShownWindow (title)) != None; });
        return found;
    }

    /** Clicks the point of the window, twice a second, until a window of the
        title shows (None when it has not within the limit). */
    Window clickUntilShown (Window window, juce::Point<int> point, const char* title,
                            std::chrono::milliseconds limit = x_session::patience) const
    {
        Window shown = None;
        x_session::repeatUntil ([&] { server.clickAt (window, point.x, point.y); },
                                [&] { return (shown = server.findShownWindow (title)) != None; }, limit);
        return shown;
    }

    /** Clicks a dialog's "OK" button (100 by 30, left of "Cancel" in the
        bottom right corner) until the dialog has gone. With no window
        manager to keep a dialog above its owner, it is raised first. */
    bool confirm (Window dialog, const char* title) const
    {
        auto* display = server.getDisplay();

        return x_session::repeatUntil ([&]
        {
            XWindowAttributes size {};
            XGetWindowAttributes (display, dialog, &size);
            XRaiseWindow (display, dialog);
            server.clickAt (dialog, size.width - 160, size.height - 25);
        }, [&] { return server.findShownWindow (title) == None; });
    }

    /** From the editor's window through the hub warning and the wizard's
        steps 1 to 3, as a user clicks: `wizard` is then the wizard, ready
        for step 4, which loads the firmware. */
    void openWizardAtStep4 (Window mainWindow, Window& wizard) const
    {
        const auto warning = clickUntilShown (mainWindow, editor_screen::firmwareUpgradeButton, editor_screen::hubWarningTitle);
        ASSERT_NE (warning, None) << "no hub warning";

        ASSERT_TRUE (x_session::repeatUntil ([&] { server.sendKey (warning, XK_Return); },
                                             [&] { return (wizard = server.findShownWindow (editor_screen::wizardTitle)) != None; }))
            << "no wizard";

        const auto unitDialog = clickUntilShown (wizard, editor_screen::wizardStepButton (0), editor_screen::unitDialogTitle);
        ASSERT_NE (unitDialog, None) << "step 1 dialog";
        ASSERT_TRUE (confirm (unitDialog, editor_screen::unitDialogTitle)) << "step 1";

        // "Activate" answers once "Enter" has put the unit into upgrade mode.
        Window upgradePortDialog = None;

        for (int i = 0; i < 4 && upgradePortDialog == None; ++i)
        {
            server.clickAt (wizard, editor_screen::wizardStepButton (1).x, editor_screen::wizardStepButton (1).y);
            upgradePortDialog = clickUntilShown (wizard, editor_screen::wizardStepButton (2), editor_screen::unitDialogTitle, std::chrono::seconds (5));
        }

        ASSERT_TRUE (upgradePortDialog != None && confirm (upgradePortDialog, editor_screen::unitDialogTitle)) << "steps 2 and 3";
    }

    x_session::PrivateServer server;
    ScopedTemporaryFolder settings { "editor-settings" }, instances { "editor-instances" };
    LoopbackHttpServer firmwareServer;
};
