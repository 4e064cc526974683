#pragma once

// The scanner of a results history's CSV bytes: where each field and record of a line begins
// and ends, found without decoding anything. HistoryTable (historyreader.h) keeps what it finds.
#include "results/bytematch.h"

#include <QtEndian>
#include <QtGlobal>

#include <cstring>
#include <vector>

namespace historyscan {

// Moves pos from the start of a field to the comma or line end after it. False when the
// bytes end first: a record cut off while it was written.
inline bool scanField(const char *data, qsizetype size, qsizetype &pos)
{
    if (pos < size && data[pos] == '"') {
        // Quoted: up to the quote that is not doubled.
        bool closed = false;
        ++pos;
        while (pos < size && !closed) {
            if (data[pos] == '"' && !(pos + 1 < size && data[pos + 1] == '"'))
                closed = true;
            else if (data[pos] == '"')
                ++pos; // the first of a doubled quote
            ++pos;
        }
        if (!closed)
            return false; // the file ends inside the quotes
    }
    while (pos < size && data[pos] != ',' && data[pos] != '\n')
        ++pos;
    return pos < size;
}

// The end of a record's last field at its line end (pos): before the CR of a CR LF.
inline qsizetype lastFieldEnd(const char *data, qsizetype pos, qsizetype lastFieldStart)
{
    return (pos > lastFieldStart && data[pos - 1] == '\r') ? pos - 1 : pos;
}

// Reads the record at pos: the offset of each field goes to starts, then one past the end
// of its last field (before a CR of its line end), and pos moves past its line end. False
// when the bytes end first: a record cut off while it was written.
inline bool scanRecord(const char *data, qsizetype size, qsizetype &pos,
                       std::vector<quint32> &starts)
{
    for (;;) {
        starts.push_back(quint32(pos));
        if (!scanField(data, size, pos))
            return false;
        if (data[pos] == '\n')
            break;
        ++pos;
    }
    starts.push_back(quint32(lastFieldEnd(data, pos, qsizetype(starts.back())) + 1));
    ++pos;
    return true;
}

// Moves pos from the start of a field to the end of its line, over the fields left, without
// looking at each: a quote opens only at the start of a field, as scanField() reads it.
inline bool skipToLineEnd(const char *data, qsizetype size, qsizetype &pos)
{
    bool atFieldStart = true;
    for (;;) {
        const char *from = data + pos;
        const auto *lineEnd =
            static_cast<const char *>(std::memchr(from, '\n', std::size_t(size - pos)));
        if (!lineEnd)
            return false;
        const auto *quote =
            static_cast<const char *>(std::memchr(from, '"', std::size_t(lineEnd - from)));
        if (!quote) {
            pos = lineEnd - data;
            return true;
        }
        const bool opensField = quote == from ? atFieldStart : quote[-1] == ',';
        pos = quote - data;
        if (!opensField) {
            // A quote within an unquoted field is text: the field goes on after it.
            ++pos;
            atFieldStart = false;
            continue;
        }
        if (!scanField(data, size, pos))
            return false;
        if (data[pos] == '\n')
            return true;
        ++pos;
        atFieldStart = true;
    }
}

// The commas of [from, end), one after another, found 64 bytes at a time, one bit a byte.
class CommaCursor
{
public:
    CommaCursor(const char *from, const char *stop) : end(stop) { seek(from); }

    // Starts again at from.
    void seek(const char *from)
    {
        base = from;
        mask = commasAt(base);
    }

    // The next comma, or nullptr when there is none before the end.
    const char *next()
    {
        while (!mask) {
            base += 64;
            if (base >= end)
                return nullptr;
            mask = commasAt(base);
        }
        const char *comma = base + qCountTrailingZeroBits(mask);
        mask &= mask - 1;
        return comma;
    }

private:
    quint64 commasAt(const char *from) const
    {
        if (end - from < 64) {
            quint64 bits = 0;
            for (qsizetype i = 0; i < end - from; ++i)
                bits |= quint64(from[i] == ',') << i;
            return bits;
        }
        quint64 bits = 0;
        for (int word = 0; word < 8; ++word) {
            const quint64 commas =
                bytematch::equalBytes(qFromLittleEndian<quint64>(from + 8 * word), ',');
            bits |= bytematch::gathered(commas) << (8 * word);
        }
        return bits;
    }

    const char *base = nullptr;
    const char *end;
    quint64 mask = 0;
};

// A row's indexed field: its start and one past its end.
inline void keepField(const std::vector<int> &columnSlots, std::size_t column, quint32 *row,
                      qsizetype start, qsizetype end)
{
    if (column < columnSlots.size() && columnSlots[column] >= 0) {
        row[columnSlots[column]] = quint32(start);
        row[columnSlots[column] + 1] = quint32(end);
    }
}

// Reads the record at pos into a row of a table read for a few columns (see HistoryTable),
// and moves pos past its line end. False when the bytes end first. An unquoted field ends at
// the next comma or at the line end (a quote inside it is text), so its end is found eight
// bytes at a time; a quoted one is read as scanField() reads it, and may hold line ends.
inline bool scanIndexedRecord(const char *data, qsizetype size, qsizetype &pos,
                              const std::vector<int> &columnSlots, quint32 *row)
{
    row[0] = quint32(pos);
    const auto nextLineEnd = [&](qsizetype from) {
        return static_cast<const char *>(std::memchr(data + from, '\n', std::size_t(size - from)));
    };
    const char *lineEnd = nextLineEnd(pos);
    if (!lineEnd)
        return false;
    CommaCursor commas(data + pos, lineEnd);
    qsizetype fieldStart = pos;
    for (std::size_t column = 0;; ++column) {
        fieldStart = pos;
        if (column >= columnSlots.size()) {
            if (!skipToLineEnd(data, size, pos))
                return false;
            break;
        }
        if (data[pos] == '"') {
            if (!scanField(data, size, pos))
                return false;
            if (data + pos > lineEnd && !(lineEnd = nextLineEnd(pos)))
                return false;
            commas = CommaCursor(data + pos + (data[pos] == ','), lineEnd);
        } else {
            const char *comma = commas.next();
            pos = (comma ? comma : lineEnd) - data;
        }
        const bool last = data[pos] == '\n';
        keepField(columnSlots, column, row, fieldStart,
                  last ? lastFieldEnd(data, pos, fieldStart) : pos);
        if (last)
            break;
        ++pos;
    }
    // Past the last indexed column the last field's start is not known, but fieldStart serves:
    // an empty last field after it starts at the line end behind a comma, never a CR.
    row[1] = quint32(lastFieldEnd(data, pos, fieldStart) + 1);
    ++pos;
    return true;
}

// A line of one empty field, quoted or not, holds nothing: it is passed over.
inline bool isBlankLine(const char *data, const std::vector<quint32> &starts, std::size_t begin)
{
    if (starts.size() - begin != 2)
        return false;
    const qsizetype length = qsizetype(starts[begin + 1]) - 1 - qsizetype(starts[begin]);
    return length == 0 || (length == 2 && data[starts[begin]] == '"');
}

} // namespace historyscan
