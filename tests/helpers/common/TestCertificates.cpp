/*
 * Makes the certificates by running the openssl command line as child processes, with the files in
 * the object's temporary folder. The authority is self-signed first, then a single server key is
 * made, then for each host a signing request from that key is signed by the authority using an
 * extension file. The steps are chained so that the first failure stops the rest and leaves
 * whyNotMade saying which command failed and what it printed. ScopedTrustedCertificates puts a
 * bundle in force and clears it again with an empty file.
 */
#include "TestCertificates.h"

namespace
{
    /** What a server certificate names, and the name of its files. */
    struct Identity
    {
        const char* fileName;
        const char* subject;
        const char* alternativeNames;
    };

    Identity identityOf (TestCertificates::Host host)
    {
        // The loopback files are "server.pem", "server.csr" and "server.ext", alongside the key
        // "server.key"; the other host's files start with "elsewhere".
        if (host == TestCertificates::Host::loopback)
            return { "server", "/CN=127.0.0.1", "IP:127.0.0.1, DNS:localhost" };

        return { "elsewhere", "/CN=elsewhere.example", "DNS:elsewhere.example" };
    }
}

TestCertificates::TestCertificates()
{
    // A self-signed authority on a P-256 key, valid for two days, marked as a certificate
    // authority that may sign certificates.
    const juce::StringArray authority { "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                                        "-keyout", getAuthorityKey().getFullPathName(), "-out", getAuthority().getFullPathName(),
                                        "-days", "2", "-subj", "/CN=Vantor Rilo test authority",
                                        "-addext", "basicConstraints = critical, CA:TRUE",
                                        "-addext", "keyUsage = critical, keyCertSign, cRLSign" };

    const juce::StringArray serverKey { "genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                                        "-out", getServerKey().getFullPathName() };

    // Each step runs only after the previous one succeeded, so areMade() is false if any of them
    // failed.
    if (run (authority) && run (serverKey) && issueServerCertificate (Host::loopback))
        issueServerCertificate (Host::elsewhere);
}

bool TestCertificates::issueServerCertificate (Host host)
{
    const auto identity = identityOf (host);
    const auto request = fileOf (host, ".csr");
    const auto extensions = fileOf (host, ".ext");

    // Written anew for each host: its alternative names, not an authority, for signatures and
    // server authentication only.
    extensions.replaceWithText ("subjectAltName = " + juce::String (identity.alternativeNames) + "\n"
                                "basicConstraints = critical, CA:FALSE\n"
                                "keyUsage = critical, digitalSignature\n"
                                "extendedKeyUsage = serverAuth\n");

    // The request is signed only if it was made, and both hosts' certificates are made from the
    // same server key.
    return run ({ "req", "-new", "-key", getServerKey().getFullPathName(), "-subj", identity.subject,
                  "-out", request.getFullPathName() })
        && run ({ "x509", "-req", "-in", request.getFullPathName(),
                  "-CA", getAuthority().getFullPathName(), "-CAkey", getAuthorityKey().getFullPathName(),
                  "-days", "2", "-extfile", extensions.getFullPathName(),
                  "-out", getServerCertificate (host).getFullPathName() });
}

juce::File TestCertificates::fileOf (Host host, const char* extension) const
{
    return folder.folder.getChildFile (identityOf (host).fileName + juce::String (extension));
}

bool TestCertificates::run (const juce::StringArray& opensslArguments)
{
    auto command = opensslArguments;
    // openssl becomes the first argument, the program that is started.
    command.insert (0, "openssl");

    juce::ChildProcess openssl;

    if (! openssl.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
    {
        whyNotMade = "openssl could not be started";
        return false;
    }

    // Reads stdout and stderr until the process ends, so the exit code below is final and a
    // failure message carries openssl's own output.
    const auto output = openssl.readAllProcessOutput();

    if (openssl.getExitCode() != 0)
    {
        whyNotMade = command.joinIntoString (" ") + ": " + output;
        return false;
    }

    return true;
}

//==============================================================================
ScopedTrustedCertificates::ScopedTrustedCertificates (const juce::File& pemBundle)
{
    zuvo::Network::setTrustedCertificates (pemBundle);
}

ScopedTrustedCertificates::~ScopedTrustedCertificates()
{
    // An empty file clears the bundle, which the header describes as trusting the system's
    // authorities again.
    zuvo::Network::setTrustedCertificates (juce::File());
}
