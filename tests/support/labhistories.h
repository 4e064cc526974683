#pragma once

// Results histories of test machines, for the lab report: today's header and the fields given
// by column, every other field empty.
#include "results/csvfields.h"
#include "results/historyrecord.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QMap>
#include <QString>

using HistoryFields = QMap<QString, QString>;

inline QByteArray historyOf(const QList<HistoryFields> &records)
{
    const QStringList header = historyHeader();
    QString text = csv::record(header);
    for (const HistoryFields &values : records) {
        QStringList fields;
        for (const QString &column : header)
            fields << values.value(column);
        text += csv::record(fields);
    }
    return text.toUtf8();
}

// A finished record of three runs at mean FPS on the machine with that processor.
inline HistoryFields labRecord(const QString &cpu, const QString &description, const QString &mean,
                               const QString &endedAt = QStringLiteral("2026-12-01T20:00:00+01:00"))
{
    return {{"ended_at", endedAt},
            {"game", "Crysis"},
            {"description", description},
            {"status", "Finished"},
            {"run_fps", mean + ";" + mean + ";" + mean},
            {"fps_mean", mean},
            {"fps_min", mean},
            {"fps_max", mean},
            {"fps_stddev", "0.50"},
            {"cpu", cpu},
            {"graphics", "Radeon RX 6800 XT"},
            {"graphics_driver", "amdgpu 23.3"},
            {"memory_mib", "32011"},
            {"os", "Debian GNU/Linux 12 (bookworm)"},
            {"kernel", "Linux 6.1.0"},
            {"low1_fps", "40.10;;39.90"}};
}

// Writes bytes as the file at path (replacing it); the path, or empty when it cannot.
inline QString writtenFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                   file.write(bytes) == bytes.size()
               ? path
               : QString();
}
