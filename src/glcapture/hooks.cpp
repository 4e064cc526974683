#include "hooks.h"

#include "dlsymtrampoline.h"

#include <atomic>
#include <cstring>
#include <dlfcn.h>

namespace {

constexpr const char *Names[] = {"glXSwapBuffers", "glXGetProcAddress", "glXGetProcAddressARB",
                                 "eglSwapBuffers", "eglGetProcAddress"};
static_assert(sizeof(Names) / sizeof(Names[0]) == int(Hook::Count), "one name per hook");

std::atomic<void *> nexts[int(Hook::Count)] = {};
std::atomic<void *> reals[int(Hook::Count)][SlotCount] = {};

bool isOwn(Hook hook, void *function)
{
    if (function == exportedFunction(hook))
        return true;
    for (int slot = 0; slot < SlotCount; ++slot) {
        if (function == slotWrapper(hook, slot))
            return true;
    }
    return false;
}

} // namespace

Hook hookNamed(const char *name)
{
    // Every wrapped name starts with "gl" or "egl"; anything else is answered at once.
    if (!name || (name[0] != 'g' && name[0] != 'e'))
        return Hook::Count;
    for (int i = 0; i < int(Hook::Count); ++i) {
        if (!std::strcmp(name, Names[i]))
            return Hook(i);
    }
    return Hook::Count;
}

void *linkedNext(Hook hook)
{
    std::atomic<void *> &next = nexts[int(hook)];
    void *known = next.load(std::memory_order_acquire);
    if (!known) {
        // Resolved at the first call, when the program's GL library is loaded.
        known = realDlsym()(RTLD_NEXT, Names[int(hook)]);
        if (known && isOwn(hook, known))
            known = nullptr;
        if (known)
            next.store(known, std::memory_order_release);
    }
    return known;
}

void *slotReal(Hook hook, int slot)
{
    return reals[int(hook)][slot].load(std::memory_order_acquire);
}

void *answerLookup(const char *name, void *found)
{
    if (!found || !captureEnabled())
        return found;
    const Hook hook = hookNamed(name);
    if (hook == Hook::Count || isOwn(hook, found))
        return found;
    for (int slot = 0; slot < SlotCount; ++slot) {
        std::atomic<void *> &real = reals[int(hook)][slot];
        void *expected = nullptr;
        if (real.compare_exchange_strong(expected, found, std::memory_order_acq_rel) ||
            expected == found)
            return slotWrapper(hook, slot);
    }
    return found;
}
