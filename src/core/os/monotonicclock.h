#pragma once

#include <QString>

// The clock the frame-time layer stamps presents with: CLOCK_MONOTONIC on Linux, in
// nanoseconds. Elsewhere the frame times are not recorded and both give 0.
namespace monotonicclock {

qint64 nowNs();

// When the file was last written, on the same clock (its modification time, which the
// system keeps on the wall clock, moved by the wall clock's current distance from the
// monotonic one); 0 when the file is not there.
qint64 modifiedAtNs(const QString &path);

} // namespace monotonicclock
