#include "queue/jobcount.h"

namespace {

constexpr quint64 Base = 1000000000;

} // namespace

JobCount::JobCount(quint64 value)
{
    for (; value > 0; value /= Base)
        limbs << quint32(value % Base);
}

void JobCount::multiply(quint32 factor)
{
    if (factor == 0) {
        limbs.clear();
        return;
    }
    quint64 carry = 0;
    for (quint32 &limb : limbs) {
        // At most (10^9 - 1) * (2^32 - 1) + carry, below 2^63.
        const quint64 product = quint64(limb) * factor + carry;
        limb = quint32(product % Base);
        carry = product / Base;
    }
    for (; carry > 0; carry /= Base)
        limbs << quint32(carry % Base);
}

void JobCount::add(const JobCount &other)
{
    quint64 carry = 0;
    for (qsizetype i = 0; i < other.limbs.size() || carry > 0; ++i) {
        if (i == limbs.size())
            limbs << 0;
        const quint64 sum =
            quint64(limbs.at(i)) + (i < other.limbs.size() ? other.limbs.at(i) : 0) + carry;
        limbs[i] = quint32(sum % Base);
        carry = sum / Base;
    }
}

bool JobCount::exceeds(quint64 limit) const
{
    // Four limbs are at least 10^27, more than any quint64.
    if (limbs.size() > 3)
        return true;
    quint64 value = 0;
    for (qsizetype i = limbs.size() - 1; i >= 0; --i) {
        // value * Base + limb > limit, asked without computing a product that could overflow.
        const quint64 limb = limbs.at(i);
        if (limb > limit || value > (limit - limb) / Base)
            return true;
        value = value * Base + limb;
    }
    return false;
}

bool JobCount::isOne() const
{
    return limbs.size() == 1 && limbs.first() == 1;
}

QString JobCount::toString() const
{
    if (limbs.isEmpty())
        return QStringLiteral("0");
    QString text = QString::number(limbs.last());
    for (qsizetype i = limbs.size() - 2; i >= 0; --i)
        text += QStringLiteral("%1").arg(limbs.at(i), 9, 10, QLatin1Char('0'));
    return text;
}
