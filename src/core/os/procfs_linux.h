#pragma once

// Small helpers shared by the Linux files that walk /proc.
namespace proc {

// True when a /proc entry names a process: a non-empty run of decimal digits.
inline bool isPidName(const char *name)
{
    if (*name == '\0')
        return false;
    for (const char *c = name; *c; ++c) {
        if (*c < '0' || *c > '9')
            return false;
    }
    return true;
}

} // namespace proc
