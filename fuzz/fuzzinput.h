#pragma once

// Turns a fuzzer's bytes into values: numbers first, then text fields split at '|'.
#include "queue/benchmarkjob.h"
#include "queue/qualitysettings.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstddef>
#include <cstdint>

class FuzzInput
{
public:
    FuzzInput(const std::uint8_t *data, std::size_t size)
        : bytes(reinterpret_cast<const char *>(data), qsizetype(size))
    {}

    // A small number, sometimes out of every valid range (negative or large).
    int number()
    {
        if (position >= bytes.size())
            return 0;
        const auto byte = std::uint8_t(bytes.at(position++));
        return byte >= 0xf0 ? (byte - 0xf8) * 1000 : int(byte % 12) - 1;
    }

    QString text()
    {
        const qsizetype end = bytes.indexOf('|', position);
        const QByteArray piece = bytes.mid(position, end < 0 ? -1 : end - position);
        position = end < 0 ? bytes.size() : end + 1;
        return QString::fromUtf8(piece);
    }

    BenchmarkJob job()
    {
        BenchmarkJob job;
        for (const QualitySetting &setting : qualitySettingsInConfigOrder())
            job.*setting.level = number();
        job.antialias = number();
        job.vsync = number();
        job.demoLoops = number();
        job.timeOfDay = number();
        job.game = Game(number());
        job.screenshotFrame = number() * 100;
        job.takeScreenshot = number() % 2 != 0;
        job.demoInAppDir = number() % 2 != 0;
        job.width = text();
        job.height = text();
        job.customCvars = text();
        job.dxLevel = DirectXLevel(number() % 2 != 0 ? 1 : 0);
        job.level = text();
        job.demoName = text();
        return job;
    }

private:
    QByteArray bytes;
    qsizetype position = 0;
};
