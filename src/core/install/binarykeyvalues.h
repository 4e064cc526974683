#pragma once

#include "install/keyvalues.h"

#include <QByteArray>
#include <QString>

// Steam's binary KeyValues (userdata/<id>/config/shortcuts.vdf, the non-Steam games): each
// pair is a type byte, its key as NUL-terminated text, then its value: 0x00 a block of
// further pairs, ended by 0x08; 0x01 NUL-terminated text; 0x02 a 32-bit integer; 0x03 a
// 32-bit float; 0x07 a 64-bit integer (all little-endian). Numbers are kept as their decimal
// text (an int32 app id as Steam wrote it, signed). Never throws; a type it does not know,
// a pair cut off, nesting deeper than MaxKvDepth or more than MaxKvPairs pairs is an
// error "<path>: byte <offset>: <what>" with no pairs. Bytes after the top-level block are left
// alone, as Steam and protontricks leave them.
KvDocument readBinaryKeyValues(const QByteArray &bytes, const QString &path);
KvDocument readBinaryKeyValuesFile(const QString &path);
