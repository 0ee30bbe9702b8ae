#include <gtest/gtest.h>

#include <chrono>

#include "gui/SeparateEditor.h"
#include "lookup/HangingLookup.h"

// The editor as a separate process, on an X server of the test's own, with
// the simulated units and a loopback firmware server. The image download
// would last minutes: the server drips the image, or sends the editor to a
// host whose name server does not answer. Each kind of quit arrives while
// the download runs (the close request as the window manager sends it), and
// the program must be gone within two seconds.

namespace
{
const char* const imagePath = "fw/vantor_m+_v1.2.bin";
const char* const imageBehindHangingLookUpPath = "fw/vantor_m+_v1.3.bin";

class QuitDuringDownload : public SeparateEditor
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE (SeparateEditor::SetUp());

        LoopbackHttpServer::Answer drip;
        drip.body.setSize (1 << 16, true);
        drip.pauseMs = 3;   // some three minutes
        firmwareServer.serve (imagePath, drip);
        firmwareServer.redirect (imageBehindHangingLookUpPath, "http://" + juce::String (hanging_lookup::host) + "/fw/m.bin");
    }

    /** The catalogue offers one image, at this path. */
    void offerImageAt (const char* path)
    {
        firmwareServer.serve ("firmware.xml", 200,
                              "<firmwares><firmware pid=\"156\" name=\"Vantor M+\" version=\"1.2\" fw=\"" + juce::String (path) + "\"/></firmwares>");
    }

    std::unique_ptr<x_session::Process> startEditorWithHangingLookUps() const
    {
        std::vector<std::string> environment { "LD_PRELOAD=" VTR_HANGING_LOOKUP_PATH,
                                               std::string (hanging_lookup::markFileVariable) + "=" + lookUps.file };
       #if defined (__SANITIZE_ADDRESS__)
        // The sanitizer's leak check at exit takes seconds of its own, which
        // no quit could keep within the limit; the other tests that start
        // the editor check its leaks. The preloaded look-up comes before the
        // sanitizer's runtime, which it would otherwise refuse.
        const auto* options = std::getenv ("ASAN_OPTIONS");
        environment.push_back (std::string ("ASAN_OPTIONS=") + (options != nullptr ? options : "")
                               + ":detect_leaks=0:verify_asan_link_order=0");
       #endif

        return startEditor (environment);
    }

    /** From the editor's window to a running download, as a user clicks
        through the wizard's first four steps, until the count of what the
        download does on its road has grown. */
    void startDownload (Window mainWindow, const std::function<int()>& progress)
    {
        const auto progressBefore = progress();
        Window wizard = None;
        ASSERT_NO_FATAL_FAILURE (openWizardAtStep4 (mainWindow, wizard));

        const auto versionDialog = clickUntilShown (wizard, editor_screen::wizardStepButton (3), firmwareDialogTitle);
        ASSERT_TRUE (versionDialog != None && confirm (versionDialog, firmwareDialogTitle)) << "step 4";

        ASSERT_TRUE (x_session::waitUntil ([&] { return progress() > progressBefore; })) << "the download never started";
    }

    hanging_lookup::ScopedMarks lookUps;
};

//==============================================================================
TEST_F (QuitDuringDownload, EveryKindOfQuitEndsTheProgramWithinTwoSeconds)
{
    struct Road { const char* what; const char* path; std::function<int()> progress; };
    const Road roads[] =
    {
        { "dripping server", imagePath, [this] { return firmwareServer.getNumRequests (imagePath); } },
        { "hanging look-up", imageBehindHangingLookUpPath, [this] { return lookUps.countBegun(); } },
    };

    struct Quit { const char* what; std::function<void (x_session::Process&, Window)> quit; };
    const Quit quits[] =
    {
        { "the window manager's close", [this] (x_session::Process&, Window w) { server.askToClose (w); } },
        { "SIGINT", [] (x_session::Process& editor, Window) { editor.kill (SIGINT); } },
        { "SIGTERM", [] (x_session::Process& editor, Window) { editor.kill (SIGTERM); } },
    };

    for (const auto& road : roads)
    for (const auto& q : quits)
    {
        SCOPED_TRACE (juce::String (road.what) + ", " + q.what);
        offerImageAt (road.path);
        auto editor = startEditorWithHangingLookUps();
        ASSERT_TRUE (editor->wasStarted());

        const auto mainWindow = waitForWindow (editor_screen::mainWindowTitle);
        ASSERT_NE (mainWindow, None) << "the editor shows no window";
        ASSERT_NO_FATAL_FAILURE (startDownload (mainWindow, road.progress));

        q.quit (*editor, mainWindow);
        const auto quitAt = std::chrono::steady_clock::now();
        const auto endedInTime = editor->endsWithin (2000);

        // How long it did take tells a slow exit from a quit that was missed.
        if (! endedInTime)
            editor->endsWithin (30000);

        const auto tookMs = std::chrono::duration_cast<std::chrono::milliseconds> (std::chrono::steady_clock::now() - quitAt).count();
        EXPECT_TRUE (endedInTime) << (editor->isRunning() ? "still running after " : "it ended after ") << tookMs << " ms";
        EXPECT_EQ (editor->getExitCode(), 0);   // a quit, not a crash or a kill
    }
}

} // namespace
