#pragma once

#include <QString>

// A path no file takes yet, named for the time now, for a file kept beside another:
// "<before><yyyyMMdd-HHmmss><after>", with "-2", "-3", ... after the time when that is taken.
QString freeTimeStampedPath(const QString &before, const QString &after = QString());
