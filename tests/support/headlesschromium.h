#pragma once

// Debian's Chromium run headless on a machine without a network: no sandbox (tests run as
// root), no GPU, and none of the background connections that this machine refuses.
#include <QString>
#include <QStringList>

inline QStringList headlessChromiumFlags(const QString &userDataDir)
{
    return {QStringLiteral("--headless"),
            QStringLiteral("--no-sandbox"),
            QStringLiteral("--disable-gpu"),
            QStringLiteral("--disable-quic"),
            QStringLiteral("--no-first-run"),
            QStringLiteral("--disable-background-networking"),
            QStringLiteral("--disable-component-update"),
            QStringLiteral("--disable-sync"),
            QStringLiteral("--hide-scrollbars"),
            QStringLiteral("--user-data-dir=") + userDataDir};
}
