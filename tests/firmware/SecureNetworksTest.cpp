/*
 * Runs the program's download code and its upgrade wizard against a loopback HTTPS server, with
 * certificate checks left on. The fixture starts a ScopedSecureFirmwareServer and stops each test
 * at once unless its certificates were made and its server has an address. Each case serves an
 * answer built by answerWith and then checks one of two things: the outcome, status and body that
 * zuvo::Network::fetch reports, or whether checkAutomaticOnlineUpgrade sees the image flashed.
 * SecureWizard adds a simulated studio, modal scripting and an alert recorder, and serves the
 * catalogue before each test; a test may serve it again to change how it is sent.
 */
#include <gtest/gtest.h>

#include "AboutComponent.h"
#include "common/LoopbackConnectProxy.h"
#include "common/LoopbackHttpsServer.h"
#include "common/SimulatedStudio.h"
#include "gui/ModalScript.h"
#include "gui/WizardHarness.h"

// The networks users have: an HTTP/2 server over TLS, an office's CONNECT
// proxy, a server that refuses requests without a User-Agent; through the
// real reader, and through the real wizard with the simulated loader.
// Certificate checks stay on: the servers show certificates of an authority
// made for the test, which only the test trusts.

namespace
{
using Answer = LoopbackHttpsServer::Answer;
using Outcome = zuvo::HttpAnswer::Outcome;

// The catalogue below lists this same path for product 156, so the wizard's online road downloads
// whatever the server holds here.
const char* const imagePath = "fw/vantor_m+_v1.3.bin";
const char* const catalogue =
    "<firmwares>"
    "<firmware pid=\"161\" name=\"Vantor X+\" version=\"1.2\" fw=\"fw/vantor_x+_v1.2.bin\"/>"
    "<firmware pid=\"156\" name=\"Vantor M+\" version=\"1.3\" fw=\"fw/vantor_m+_v1.3.bin\"/>"
    "</firmwares>";

// Wraps the characters of t, without its terminating zero, as a body for the server.
juce::MemoryBlock text (const char* t)
{
    return juce::MemoryBlock (t, strlen (t));
}

// Copies the body into a default answer and then lets change alter the other fields. A null change
// keeps every default, so answerWith (image) is the plain case that declares its length and is
// never reset.
Answer answerWith (const juce::MemoryBlock& body, std::function<void (Answer&)> change = nullptr)
{
    Answer a;
    a.body = body;

    if (change != nullptr)
        change (a);

    return a;
}

zuvo::HttpAnswer fetch (const juce::String& address)
{
    // Every fetch in this file passes 1 << 20 (1048576) and the image deadline. That 1048576 is
    // above the 300000 bytes of the largest body served here.
    return zuvo::Network::fetch (juce::URL (address), 1 << 20, zuvo::Network::getTimeouts().imageDeadlineMs);
}

class SecureNetworks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without the test authority or a running server, every case below would fail for reasons
        // that have nothing to do with the code under test.
        ASSERT_TRUE (firmwareServer.certificates.areMade()) << firmwareServer.certificates.whyNotMade;
        ASSERT_TRUE (server.getBaseAddress().isNotEmpty()) << "the HTTPS server did not start";
    }

    juce::String addressOf (const juce::String& path) const   { return server.getBaseAddress() + path; }

    ScopedSecureFirmwareServer firmwareServer;
    LoopbackHttpsServer& server = firmwareServer.server;
};

//==============================================================================
TEST_F (SecureNetworks, AnHttp2BodyIsWholeWhenItsStreamEndsCleanly)
{
    const auto small = gui_test::FirmwareFiles::imageOf (3000);
    const auto large = gui_test::FirmwareFiles::imageOf (300000);   // many windows of flow control

    struct Case { const char* what; Answer answer; Outcome expected; };
    const Case cases[] =
    {
        { "with its length", answerWith (small), Outcome::complete },
        { "without a length", answerWith (small, [] (Answer& a) { a.declareLength = false; }), Outcome::complete },
        { "large, without a length", answerWith (large, [] (Answer& a) { a.declareLength = false; }), Outcome::complete },
        { "reset mid-body", answerWith (small, [] (Answer& a) { a.resetAfterBytes = 1000; }), Outcome::incomplete },
        { "reset mid-body, without a length", answerWith (small, [] (Answer& a) { a.declareLength = false; a.resetAfterBytes = 1000; }),
          Outcome::incomplete },
        { "ended short of its length", answerWith (small, [] (Answer& a) { a.declareLength = false; a.headers = { { "content-length", "6000" } }; }),
          Outcome::incomplete },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (server.serve ("image.bin", c.answer));

        const auto answer = fetch (addressOf ("image.bin"));

        EXPECT_EQ (answer.outcome, c.expected);

        // Status and body are compared only for complete answers. An incomplete answer's partial
        // body is not checked.
        if (c.expected == Outcome::complete)
        {
            EXPECT_EQ (answer.statusCode, 200);
            EXPECT_EQ (answer.body, c.answer.body);
        }
    }
}

TEST_F (SecureNetworks, ACatalogueIsReadWithOrWithoutItsLength)
{
    for (const auto declareLength : { true, false })
    {
        SCOPED_TRACE (declareLength ? "with its length" : "without a length");
        // The catalogue holds two entries; fetching for product 156 must keep only the Vantor M+
        // one, whichever way the body's end is signalled.
        ASSERT_TRUE (server.serve ("firmware.xml", text (catalogue), declareLength));
        juce::ValueTree firmwares ("firmwares");

        const auto result = zuvo::Product::fetchAvailableFirmwares (156, firmwares);

        EXPECT_TRUE (result.wasOk()) << result.getErrorMessage();
        ASSERT_EQ (firmwares.getNumChildren(), 1);
        EXPECT_EQ (firmwares.getChild (0)["fw"].toString(), imagePath);
    }
}

TEST_F (SecureNetworks, ThroughAConnectProxyTheServersOwnAnswerIsRead)
{
    LoopbackConnectProxy proxy;
    const ScopedProxyEnvironment environment (proxy.getAddress());
    const auto image = gui_test::FirmwareFiles::imageOf (3000);
    ASSERT_TRUE (server.serve ("image.bin", answerWith (image, [] (Answer& a) { a.headers = { { "content-type", "application/octet-stream" } }; })));

    EXPECT_TRUE (zuvo::Network::canConnectToWebsite (juce::URL (addressOf ("image.bin"))));
    const auto answer = fetch (addressOf ("image.bin"));

    EXPECT_EQ (answer.outcome, Outcome::complete);
    EXPECT_EQ (answer.statusCode, 200);
    EXPECT_EQ (answer.body, image);
    // Only the origin's own headers reach the answer: Content-Type comes through, and the proxy's
    // Proxy-Agent and Via are absent.
    EXPECT_EQ (answer.valuesOf ("Content-Type"), juce::StringArray ("application/octet-stream"));
    EXPECT_TRUE (answer.valuesOf ("Proxy-Agent").isEmpty());
    EXPECT_TRUE (answer.valuesOf ("Via").isEmpty());

    // Each request is a connection of its own: every one went through a tunnel.
    EXPECT_GE (server.getNumRequests ("image.bin"), 2);
    // Each request needs a tunnel of its own, so there are at least as many tunnels as image
    // requests (two or more).
    EXPECT_GE (proxy.getNumTunnels(), server.getNumRequests ("image.bin"));
}

TEST (ServerCertificates, AreRefusedBeforeAnyRequestUnlessATrustedAuthorityIssuedThemForTheHost)
{
    using Host = TestCertificates::Host;
    const ScopedShortTimeouts timeouts;
    const TestCertificates certificates, another;
    ASSERT_TRUE (certificates.areMade() && another.areMade()) << certificates.whyNotMade << another.whyNotMade;

    struct Case { const char* what; Host shown; juce::File trusted; bool read; };
    const Case cases[] =
    {
        { "the system's authorities", Host::loopback, juce::File(), false },
        { "another test authority", Host::loopback, another.getAuthority(), false },
        { "its own authority, issued for another host", Host::elsewhere, certificates.getAuthority(), false },
        // The refusals were the certificates': with them right, the same server is read.
        { "its own authority, issued for this host", Host::loopback, certificates.getAuthority(), true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        LoopbackHttpsServer server (certificates, c.shown);
        ASSERT_TRUE (server.getBaseAddress().isNotEmpty()) << "the HTTPS server did not start";
        ASSERT_TRUE (server.serve ("image.bin", gui_test::FirmwareFiles::imageOf (3000)));
        const auto address = server.getBaseAddress() + "image.bin";
        const ScopedTrustedCertificates trust (c.trusted);

        // Each refused case must fail both the reachability check and the fetch. The count of
        // requests the server saw must also be zero, which shows the refusal came during the
        // handshake, before any request was sent.
        EXPECT_EQ (zuvo::Network::canConnectToWebsite (juce::URL (address)), c.read);
        EXPECT_EQ (fetch (address).outcome, c.read ? Outcome::complete : Outcome::incomplete);
        EXPECT_EQ (server.getNumRequests ("image.bin") > 0, c.read) << "requests seen: " << server.getNumRequests ("image.bin");
    }
}

//==============================================================================
class SecureWizard : public SecureNetworks
{
protected:
    void SetUp() override
    {
        SecureNetworks::SetUp();
        ASSERT_TRUE (server.serve ("firmware.xml", text (catalogue)));
    }

    gui_test::ScopedUpgraderModes modes;
    SimulatedStudio studio;
    gui_test::AlertRecorder alerts;
    gui_test::ModalScript script;
    gui_test::ModalWatchdog watchdog { 8000 };

    const juce::MemoryBlock image = gui_test::FirmwareFiles::imageOf (1024);
};

TEST_F (SecureWizard, AnHttp2ImageIsFlashedOnlyWhenItsStreamEndsCleanly)
{
    struct Case { const char* what; Answer answer; bool flashed; };
    const Case cases[] =
    {
        { "with its length", answerWith (image), true },
        { "without a length", answerWith (image, [] (Answer& a) { a.declareLength = false; }), true },
        { "reset mid-image", answerWith (image, [] (Answer& a) { a.resetAfterBytes = 600; }), false },
        { "reset mid-image, without a length", answerWith (image, [] (Answer& a) { a.declareLength = false; a.resetAfterBytes = 600; }), false },
    };

    // The catalogue comes without a length too.
    ASSERT_TRUE (server.serve ("firmware.xml", text (catalogue), false));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (server.serve (imagePath, c.answer));
        // Passing std::nullopt tells the helper that no image may be flashed. This is what happens
        // when the stream is reset after 600 of the 1024 bytes.
        gui_test::checkAutomaticOnlineUpgrade (studio, script, alerts, c.flashed ? std::optional (image) : std::nullopt);
    }
}

TEST_F (SecureWizard, TheWholeOnlineRoadGoesThroughAConnectProxy)
{
    LoopbackConnectProxy proxy;
    const ScopedProxyEnvironment environment (proxy.getAddress());
    ASSERT_TRUE (server.serve (imagePath, image));

    gui_test::checkAutomaticOnlineUpgrade (studio, script, alerts, image);

    // Reachability and catalogue, then the image: each a connection of its own, through a tunnel.
    const auto catalogueRequests = server.getNumRequests ("firmware.xml");
    EXPECT_GE (catalogueRequests, 2);
    EXPECT_EQ (server.getNumRequests (imagePath), 1);
    // The catalogue connections plus the single image request each took a tunnel.
    EXPECT_GE (proxy.getNumTunnels(), catalogueRequests + 1);
}

TEST_F (SecureWizard, AServerThatWantsAUserAgentIsToldTheProgramAndServesTheUpgrade)
{
    const auto refusingAnonymous = [] (const juce::MemoryBlock& body)
    {
        return answerWith (body, [] (Answer& a) { a.refuseWithoutUserAgent = true; });
    };
    ASSERT_TRUE (server.serve ("firmware.xml", refusingAnonymous (text (catalogue))));
    ASSERT_TRUE (server.serve (imagePath, refusingAnonymous (image)));

    gui_test::checkAutomaticOnlineUpgrade (studio, script, alerts, image);

    juce::StringArray agents;

    for (const auto* path : { "firmware.xml", imagePath })
        agents.addArray (server.getHeaderValues (path, "User-Agent"));

    // One User-Agent value per request seen, across both paths: no request went out without one,
    // and none carried two.
    EXPECT_EQ (agents.size(), server.getNumRequests ("firmware.xml") + server.getNumRequests (imagePath));
    // At least two catalogue requests and the image request.
    EXPECT_GE (agents.size(), 3);

    // A product token holds no blank: the program's name is written as one word.
    const auto program = juce::String ("VantorRilo/") + AboutComponent::versionNumber;

    // Every agent, including the one on the reachability check, must begin with the program's name
    // and version.
    for (const auto& agent : agents)
        EXPECT_TRUE (agent.startsWith (program)) << agent;
}

} // namespace
