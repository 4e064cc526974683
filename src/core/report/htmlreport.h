#pragma once

#include "report/reportdata.h"

#include <QByteArray>

// The report as one HTML5 document in UTF-8 that needs nothing outside itself: its style,
// its charts (inline SVG) and the queue file (a data: link) are all inside. It reads without
// scripts and has none, follows the reader's light or dark scheme and prints on A4. From top
// to bottom: the title with the date and the machine, how the games were started, the
// summary table, the chart of the means, each job's runs with their frame-time plots, the
// failed jobs, and the queue file that runs the same jobs again.
QByteArray htmlReport(const ReportData &data);

// The file name offered for the queue file inside the report.
inline constexpr char ReportQueueFileName[] = "quillmark-queue.json";
