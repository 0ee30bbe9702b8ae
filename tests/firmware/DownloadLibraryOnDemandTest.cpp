#include <gtest/gtest.h>

#include "common/MappedFiles.h"
#include "gui/SeparateEditor.h"

// The editor as a separate process: libcurl, with its TLS stack, is loaded
// when the first request begins, not while the editor starts or opens the
// firmware wizard. Its memory map tells.

namespace
{
using DownloadLibraryOnDemand = SeparateEditor;

bool mapsLibcurl (const std::string& mappedFiles)
{
    return mappedFiles.find ("libcurl") != std::string::npos;
}

TEST_F (DownloadLibraryOnDemand, IsLoadedByTheFirstRequestAndNotBefore)
{
    firmwareServer.serve ("firmware.xml", 200,
                          "<firmwares><firmware pid=\"156\" name=\"Vantor M+\" version=\"1.2\" fw=\"fw/m.bin\"/></firmwares>");
    const auto editor = startEditor();
    ASSERT_TRUE (editor->wasStarted());
    const auto pid = editor->getPid();

    Window mainWindow = None;
    ASSERT_TRUE (x_session::waitUntil ([&]
    {
        mainWindow = server.findShownWindow (editor_screen::mainWindowTitle);
        return mainWindow != None && server.showsPaintedContent (mainWindow);
    })) << "the editor shows no painted window";

    const auto whenReady = mappedFilesOf (pid);
    ASSERT_FALSE (whenReady.empty()) << "the editor has gone";
    EXPECT_FALSE (mapsLibcurl (whenReady));

    Window wizard = None;
    ASSERT_NO_FATAL_FAILURE (openWizardAtStep4 (mainWindow, wizard));
    EXPECT_FALSE (mapsLibcurl (mappedFilesOf (pid))) << "loaded by the wizard's steps 1 to 3";
    ASSERT_EQ (firmwareServer.getNumRequests(), 0);

    // Step 4 online asks the firmware server for its catalogue first.
    ASSERT_TRUE (x_session::repeatUntil ([&] { server.clickAt (wizard, editor_screen::wizardStepButton (3).x, editor_screen::wizardStepButton (3).y); },
                                         [&] { return firmwareServer.getNumRequests ("firmware.xml") > 0; }))
        << "step 4 never asked for the catalogue";

    const auto afterRequest = mappedFilesOf (pid);
    ASSERT_FALSE (afterRequest.empty()) << "the editor has gone";
    EXPECT_TRUE (mapsLibcurl (afterRequest));
}

} // namespace
