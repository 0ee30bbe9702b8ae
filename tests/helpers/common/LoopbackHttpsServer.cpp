/*
 * Runs the helper Python server as a child process and talks to it one line at a time: each
 * command is written as one line of JSON and its answer read back as one line of JSON. The port
 * comes from the first line the child writes after it starts; a port of 0 or less marks a server
 * that did not start, and then every command returns void without being written. serve() builds
 * its command from an Answer, while getNumRequests() and getHeaderValues() share requestsFor(),
 * which asks for the requests seen on a path.
 */
#include "LoopbackHttpsServer.h"

namespace
{
    // Debian's interpreter, which python3-h2 installs for (a python3 found
    // first on the path may not have it).
    constexpr const char* python = "/usr/bin/python3";

    // Long enough for the interpreter to start on a loaded machine; a server
    // that does not answer within it has failed.
    constexpr int answerTimeoutMs = 30000;
}

LoopbackHttpsServer::LoopbackHttpsServer (const TestCertificates& certificates, TestCertificates::Host shown)
    : process ({ python, VTR_TEST_HELPERS_DIR "/loopback_https_server.py",
                 certificates.getServerCertificate (shown).getFullPathName(),
                 certificates.getServerKey().getFullPathName() })
{
    // A first line that does not come within the time-out, or that has no "port", converts to 0,
    // so getBaseAddress() returns empty.
    port = juce::JSON::parse (process.readLine (answerTimeoutMs))["port"];
}

juce::String LoopbackHttpsServer::getBaseAddress() const
{
    return port > 0 ? "https://127.0.0.1:" + juce::String (port) + "/" : juce::String();
}

juce::var LoopbackHttpsServer::ask (const juce::var& command)
{
    // The true argument keeps the JSON on one line, since each command must be exactly one line.
    if (port <= 0 || ! process.writeLine (juce::JSON::toString (command, true)))
        return {};

    return juce::JSON::parse (process.readLine (answerTimeoutMs));
}

bool LoopbackHttpsServer::serve (const juce::String& path, const Answer& answer)
{
    juce::Array<juce::var> headers;

    // Each header becomes a [name, value] pair, in the order given.
    for (const auto& [name, value] : answer.headers)
        headers.add (juce::Array<juce::var> { name, value });

    // The var it is wrapped in below takes ownership of the object through its reference count.
    auto* command = new juce::DynamicObject();
    command->setProperty ("serve", path);
    command->setProperty ("status", answer.status);
    command->setProperty ("headers", headers);
    // Base64, so that any body bytes can travel in the JSON text.
    command->setProperty ("body", juce::Base64::toBase64 (answer.body.getData(), answer.body.getSize()));
    command->setProperty ("declareLength", answer.declareLength);
    command->setProperty ("resetAfter", answer.resetAfterBytes);
    command->setProperty ("refuseWithoutUserAgent", answer.refuseWithoutUserAgent);

    // The server answers with the path it took; any other answer, void included, returns false.
    return ask (juce::var (command))["served"].toString() == path;
}

bool LoopbackHttpsServer::serve (const juce::String& path, const juce::MemoryBlock& body, bool declareLength)
{
    Answer answer;
    answer.body = body;
    answer.declareLength = declareLength;
    return serve (path, answer);
}

juce::Array<juce::var> LoopbackHttpsServer::requestsFor (const juce::String& path)
{
    auto* command = new juce::DynamicObject();
    command->setProperty ("seen", path);

    const auto requests = ask (juce::var (command))["requests"];

    if (const auto* list = requests.getArray())
        return *list;

    return {};
}

int LoopbackHttpsServer::getNumRequests (const juce::String& path)
{
    return requestsFor (path).size();
}

juce::StringArray LoopbackHttpsServer::getHeaderValues (const juce::String& path, const juce::String& headerName)
{
    juce::StringArray values;

    // Each request is read as an array of [name, value] pairs, and the name is matched without
    // regard to case.
    for (const auto& request : requestsFor (path))
        for (const auto& header : *request.getArray())
            if (header[0].toString().equalsIgnoreCase (headerName))
                values.add (header[1].toString());

    return values;
}
