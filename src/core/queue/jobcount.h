#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// A number of jobs that cannot overflow: the lists of a queue file multiply, and eleven
// keys with a few values each already make millions; thirty-odd keys pass 2^64.
class JobCount
{
public:
    explicit JobCount(quint64 value = 0);

    void multiply(quint32 factor);
    void add(const JobCount &other);
    bool exceeds(quint64 limit) const;
    bool isOne() const;
    QString toString() const; // decimal digits

private:
    QList<quint32> limbs; // base 10^9, the lowest first; empty for zero
};
