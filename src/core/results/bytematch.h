#pragma once

#include <QtGlobal>

// Byte tests eight bytes at a time, for reading long histories: a word of eight bytes as read
// with qFromLittleEndian, so that its first byte is its lowest.
namespace bytematch {

// The high bit of each byte of word that equals c, and no other bit: exact, since no borrow
// runs from one byte into the next.
constexpr quint64 equalBytes(quint64 word, char c)
{
    const quint64 low = 0x7F7F7F7F7F7F7F7FULL;
    const quint64 x = word ^ (0x0101010101010101ULL * quint8(c));
    return ~(((x & low) + low) | x | low);
}

// The high bits of equalBytes() as eight bits in the bytes' order.
constexpr quint64 gathered(quint64 highBits)
{
    return ((highBits >> 7) * 0x0102040810204080ULL) >> 56;
}

} // namespace bytematch
