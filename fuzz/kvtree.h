#pragma once

// What the KeyValues fuzzers compare: two trees of pairs, the same to the letter.
#include "install/keyvalues.h"

inline bool sameTree(const KvNode &a, const KvNode &b)
{
    if (a.key != b.key || a.value != b.value || a.isBlock != b.isBlock ||
        a.children.size() != b.children.size())
        return false;
    for (qsizetype i = 0; i < a.children.size(); ++i) {
        if (!sameTree(a.children.at(i), b.children.at(i)))
            return false;
    }
    return true;
}
