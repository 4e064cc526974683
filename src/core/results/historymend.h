#pragma once

#include <QByteArray>

// What stands after the last whole record of a history file, put right without losing a
// record that can still be read:
// - a last record that lacks only its line end (an editor took it off) gets one;
// - text that reads as no record (a quote that is never closed, a record cut off while it
//   was written) is taken out a line at a time, until what follows reads as whole records
//   again, so that no record after it is lost with it.
// Everything before the first such line stays byte for byte.
struct MendedHistory
{
    QByteArray bytes;        // the file as it should stand
    int firstUnreadLine = 0; // the line (from 1) of the first text taken out; 0 for none
    int unreadLines = 0;     // how many lines were taken out
    bool changed = false;    // bytes differ from the file's
};

MendedHistory mendedHistory(const QByteArray &bytes);
