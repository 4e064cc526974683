#pragma once

#include "results/framecapture.h"

#include <QByteArray>
#include <QList>
#include <QString>

// MangoHud's CSV log (src/logging.cpp): "os,cpu,gpu,ram,kernel,driver,cpuscheduler", a line
// of their values, the header of the frame metrics and one row per frame, LF line ends, no
// byte-order mark. With log_versioning a preamble comes first: "v1", the version, a line of
// dashes around "SYSTEM INFO", and a line around "FRAME METRICS" before the header.
//
// The header by version:
//   0.6.8, 0.6.9  fps,frametime,cpu_load,gpu_load,cpu_temp,gpu_temp,gpu_core_clock,
//                 gpu_mem_clock,gpu_vram_used,gpu_power,ram_used,elapsed
//   0.7.0         ... ram_used,swap_used,process_rss,elapsed
//   0.8.0         cpu_power after cpu_load
//   0.8.2         cpu_mhz before elapsed (the 16 columns written here)
// 0.6.8 writes frametime in whole microseconds and a row every log_interval (100 ms); 0.6.9 on
// writes it in milliseconds, one row per frame. fps is 1000 / frametime in both, so the
// product of the two tells the unit. elapsed is nanoseconds since logging began.

// The system line's values; a comma in one is taken out, as MangoHud does.
struct MangoHudSystem
{
    QString os, cpu, gpu, ram, kernel, driver, cpuScheduler; // ram: total memory in kB
};

// The sensor cells of one row; an absent reading is an empty cell.
struct MangoHudSensors
{
    QString cpuLoad, cpuPower, gpuLoad, cpuTemp, gpuTemp, gpuCoreClock, gpuMemClock, gpuVramUsed,
        gpuPower, ramUsed, swapUsed, processRss, cpuMhz;
};

// A run's log in the current 16-column form: one row per frame time, elapsed counted from the
// run's first frame. sensors, when given, holds the readings per frame (by index; missing
// ones are empty cells).
QByteArray mangoHudLog(const QList<double> &frameTimesMs, const MangoHudSystem &system,
                       const QList<MangoHudSensors> &sensors = {});

// The log's file name as MangoHud names it: "<program>_<yyyy-MM-dd_HH-mm-ss>.csv".
QString mangoHudFileName(const QString &program, const QString &timestamp);

// Reads a log of any version above, given as its lines.
FrameCapture parseMangoHudLog(const QList<QByteArray> &lines);

// Whether the lines begin as a MangoHud log does (the system header, or the preamble).
bool looksLikeMangoHudLog(const QList<QByteArray> &lines);
