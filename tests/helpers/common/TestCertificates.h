#pragma once

#include <zuvo_core/zuvo_core.h>

#include "TemporaryFolder.h"

/** A certificate authority of the test's own and two server certificates
    that it signed, for one server key: one for 127.0.0.1 (an IP address
    name) and localhost, one for another host. Made by the openssl command
    line in a temporary folder of their own, deleted with the object. Each
    object is a new authority, trusted by nothing until a test says so.
*/
class TestCertificates
{
public:
    TestCertificates();

    /** The host names that a server certificate is issued for. */
    enum class Host
    {
        loopback,   // 127.0.0.1 and localhost
        elsewhere   // elsewhere.example alone: a certificate that a loopback server shows in vain
    };

    /** Whether openssl made them all; `whyNotMade` says why not. */
    bool areMade() const noexcept   { return whyNotMade.isEmpty(); }

    /** The authority's certificate (PEM): a bundle of one. */
    juce::File getAuthority() const                                   { return folder.folder.getChildFile ("authority.pem"); }
    juce::File getServerCertificate (Host host = Host::loopback) const { return fileOf (host, ".pem"); }
    juce::File getServerKey() const                                   { return folder.folder.getChildFile ("server.key"); }

    juce::String whyNotMade;

private:
    juce::File getAuthorityKey() const   { return folder.folder.getChildFile ("authority.key"); }
    bool issueServerCertificate (Host host);
    juce::File fileOf (Host host, const char* extension) const;
    bool run (const juce::StringArray& opensslArguments);

    const ScopedTemporaryFolder folder { "test-certificates" };

    JUCE_DECLARE_NON_COPYABLE (TestCertificates)
};

/** Puts a bundle of certificate authorities in force for every request
    (zuvo::Network::setTrustedCertificates) for its lifetime; afterwards the
    system's authorities are trusted again. Message thread. */
struct ScopedTrustedCertificates
{
    explicit ScopedTrustedCertificates (const juce::File& pemBundle);
    ~ScopedTrustedCertificates();

    JUCE_DECLARE_NON_COPYABLE (ScopedTrustedCertificates)
};
