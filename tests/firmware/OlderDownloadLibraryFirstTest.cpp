#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstring>
#include <utility>

#include "common/LoopbackHttpServer.h"
#include "common/MappedFiles.h"

// This whole test program runs as on a machine where the first libcurl found
// is an older release, which lacks functions that downloads call: its own
// dlopen, which the program's code calls before the system's, opens that
// older library (tests/helpers/curl/OlderCurl.cpp) for the first libcurl
// name looked for. Every later name, and everything else, loads as usual.

extern "C" void* dlopen (const char* file, int mode)
{
    using Open = void* (*) (const char*, int);
    static const auto systemOpen = reinterpret_cast<Open> (dlsym (RTLD_NEXT, "dlopen"));

    static bool olderLibraryGiven = false;

    if (file != nullptr && std::strstr (file, "libcurl") != nullptr && ! std::exchange (olderLibraryGiven, true))
        return systemOpen (VTR_OLDER_CURL_PATH, mode);

    return systemOpen (file, mode);
}

TEST (OlderDownloadLibraryFirst, IsLetGoForTheNextNameWhichDownloads)
{
    ScopedFirmwareServer firmwareServer;
    const juce::String catalogue ("<firmwares/>");
    firmwareServer.server.serve ("firmware.xml", 200, catalogue);

    const auto answer = zuvo::Network::fetch (juce::URL (firmwareServer.server.getBaseAddress() + "firmware.xml"), 4096,
                                              zuvo::Network::getTimeouts().catalogueDeadlineMs);

    EXPECT_TRUE (answer.isWholeDocument());
    EXPECT_EQ (answer.body.toString(), catalogue);

    const auto olderLibrary = juce::File (VTR_OLDER_CURL_PATH).getFileName().toStdString();
    EXPECT_EQ (mappedFilesOf (getpid()).find (olderLibrary), std::string::npos) << "the older library is still loaded";
}
