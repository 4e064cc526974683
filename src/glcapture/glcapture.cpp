// libquillmark_glcapture: records the CLOCK_MONOTONIC time of every glXSwapBuffers and
// eglSwapBuffers call of a process into the same file, in the same blocks, as the Vulkan
// frame-time layer (see ../vklayer/blockformat.h). The frame-time step preloads it into the
// game with LD_PRELOAD; like the layer it does something only when QUILLMARK_FRAMETIMES=1
// and QUILLMARK_FRAMETIMES_FILE names a file (QUILLMARK_FRAMETIMES_DISABLE=1 turns it off).
//
// A program reaches the swap functions in three ways, and each is answered:
//  - linked against libGL or libEGL: its calls bind to this library's definitions, which
//    come first in the global scope, and which forward to the next definition;
//  - through dlopen() and dlsym() on that handle, as Wine's X11 driver does: dlsym() is
//    wrapped (see dlsymtrampoline.h) and answers with this library's function for the few
//    names it wraps when the handle really has them, and with exactly what dlsym() would
//    return for everything else;
//  - through glXGetProcAddress(ARB) and eglGetProcAddress, which are wrapped the same way.
// The library links nothing but the C library: it changes neither which libraries a program
// loads nor what any other look-up returns. Until the first swap it makes no thread and opens
// no file, so a program that never draws runs as it would without it.

#include "dlsymtrampoline.h"
#include "hooks.h"
#include "recorder.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>

#define CAPTURE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using GlxSwapBuffers = void (*)(void *display, unsigned long drawable);
using GlxGetProcAddress = void (*(*)(const unsigned char *name))();
using EglSwapBuffers = unsigned (*)(void *display, void *surface);
using EglGetProcAddress = void (*(*)(const char *name))();

bool capturing = false;
const char *outputFile = nullptr;

std::uint64_t monotonicNanoseconds()
{
    // clock_gettime(CLOCK_MONOTONIC) is answered by the vDSO without entering the kernel.
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::uint64_t(now.tv_sec) * 1000000000u + std::uint64_t(now.tv_nsec);
}

void recordFrame(std::uint64_t nanoseconds)
{
    Recorder &frames = recorder();
    // The file is opened and the writer started at the first frame, not at load.
    if (frames.active() || frames.start(outputFile))
        frames.record(nanoseconds);
}

__attribute__((constructor)) void readSwitches()
{
    const char *on = std::getenv("QUILLMARK_FRAMETIMES");
    const char *off = std::getenv("QUILLMARK_FRAMETIMES_DISABLE");
    const char *file = std::getenv("QUILLMARK_FRAMETIMES_FILE");
    capturing = on && !std::strcmp(on, "1") && !(off && !std::strcmp(off, "1")) && file && *file;
    if (capturing)
        outputFile = file;
    resolveRealDlsym();
}

// The real function behind a wrapper: Slot -1 is the exported function's, the next definition
// in the global scope; the others are the functions that look-ups found.
template <Hook H, int Slot> void *nextOf()
{
    return Slot < 0 ? linkedNext(H) : slotReal(H, Slot);
}

template <int Slot> void glxSwapBuffersAt(void *display, unsigned long drawable)
{
    const auto next = reinterpret_cast<GlxSwapBuffers>(nextOf<Hook::GlxSwapBuffers, Slot>());
    if (!next)
        return;
    const std::uint64_t now = monotonicNanoseconds();
    next(display, drawable);
    if (capturing)
        recordFrame(now);
}

template <int Slot> unsigned eglSwapBuffersAt(void *display, void *surface)
{
    const auto next = reinterpret_cast<EglSwapBuffers>(nextOf<Hook::EglSwapBuffers, Slot>());
    if (!next)
        return 0; // EGL_FALSE
    const std::uint64_t now = monotonicNanoseconds();
    const unsigned result = next(display, surface);
    if (capturing && result)
        recordFrame(now);
    return result;
}

template <Hook H, int Slot> void (*glxGetProcAddressAt(const unsigned char *name))()
{
    const auto next = reinterpret_cast<GlxGetProcAddress>(nextOf<H, Slot>());
    if (!next)
        return nullptr;
    const auto found = next(name);
    return reinterpret_cast<void (*)()>(
        answerLookup(reinterpret_cast<const char *>(name), reinterpret_cast<void *>(found)));
}

template <int Slot> void (*eglGetProcAddressAt(const char *name))()
{
    const auto next = reinterpret_cast<EglGetProcAddress>(nextOf<Hook::EglGetProcAddress, Slot>());
    if (!next)
        return nullptr;
    const auto found = next(name);
    return reinterpret_cast<void (*)()>(answerLookup(name, reinterpret_cast<void *>(found)));
}

template <int Slot> void *wrapperAt(Hook hook)
{
    switch (hook) {
    case Hook::GlxSwapBuffers:
        return reinterpret_cast<void *>(&glxSwapBuffersAt<Slot>);
    case Hook::GlxGetProcAddress:
        return reinterpret_cast<void *>(&glxGetProcAddressAt<Hook::GlxGetProcAddress, Slot>);
    case Hook::GlxGetProcAddressArb:
        return reinterpret_cast<void *>(&glxGetProcAddressAt<Hook::GlxGetProcAddressArb, Slot>);
    case Hook::EglSwapBuffers:
        return reinterpret_cast<void *>(&eglSwapBuffersAt<Slot>);
    case Hook::EglGetProcAddress:
        return reinterpret_cast<void *>(&eglGetProcAddressAt<Slot>);
    case Hook::Count:
        break;
    }
    return nullptr;
}

static_assert(SlotCount == 4, "one wrapperAt per slot below");

} // namespace

CAPTURE_EXPORT void glXSwapBuffers(void *display, unsigned long drawable)
{
    glxSwapBuffersAt<-1>(display, drawable);
}

CAPTURE_EXPORT unsigned eglSwapBuffers(void *display, void *surface)
{
    return eglSwapBuffersAt<-1>(display, surface);
}

CAPTURE_EXPORT void (*glXGetProcAddressARB(const unsigned char *name))()
{
    return glxGetProcAddressAt<Hook::GlxGetProcAddressArb, -1>(name);
}

CAPTURE_EXPORT void (*glXGetProcAddress(const unsigned char *name))()
{
    return glxGetProcAddressAt<Hook::GlxGetProcAddress, -1>(name);
}

CAPTURE_EXPORT void (*eglGetProcAddress(const char *name))()
{
    return eglGetProcAddressAt<-1>(name);
}

void *exportedFunction(Hook hook)
{
    switch (hook) {
    case Hook::GlxSwapBuffers:
        return reinterpret_cast<void *>(&glXSwapBuffers);
    case Hook::GlxGetProcAddress:
        return reinterpret_cast<void *>(&glXGetProcAddress);
    case Hook::GlxGetProcAddressArb:
        return reinterpret_cast<void *>(&glXGetProcAddressARB);
    case Hook::EglSwapBuffers:
        return reinterpret_cast<void *>(&eglSwapBuffers);
    case Hook::EglGetProcAddress:
        return reinterpret_cast<void *>(&eglGetProcAddress);
    case Hook::Count:
        break;
    }
    return nullptr;
}

void *slotWrapper(Hook hook, int slot)
{
    switch (slot) {
    case 0:
        return wrapperAt<0>(hook);
    case 1:
        return wrapperAt<1>(hook);
    case 2:
        return wrapperAt<2>(hook);
    case 3:
        return wrapperAt<3>(hook);
    default:
        return nullptr;
    }
}

bool captureEnabled()
{
    return capturing;
}
