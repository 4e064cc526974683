#pragma once

#include <QProcess>
#include <QString>

// A private X server for one test program: Xvfb on a free display that it picks itself
// (-displayfd), no TCP. start() returns once the server answers (Xvfb writes the display
// number when it accepts connections). It ends with the fixture, and with the test process
// even when that aborts, so it never keeps the test's inherited descriptors open.
class PrivateXServer
{
public:
    PrivateXServer() = default;
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer &) = delete;
    PrivateXServer &operator=(const PrivateXServer &) = delete;

    // Whether Xvfb is installed.
    static bool available();

    // Starts the server with one screen of `screen` ("640x480x24"); false, with the reason in
    // error(), when it did not answer within timeoutMs.
    bool start(const QString &screen, int timeoutMs = 30000);
    // ":<number>" once started.
    QString display() const { return name; }
    QString error() const { return problem; }
    void stop();

private:
    QProcess xvfb;
    QString name;
    QString problem;
};
