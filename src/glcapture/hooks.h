#pragma once

// The functions the OpenGL capture wraps, and the real functions behind them.
enum class Hook
{
    GlxSwapBuffers,
    GlxGetProcAddress,
    GlxGetProcAddressArb,
    EglSwapBuffers,
    EglGetProcAddress,
    Count
};

// A look-up may find more than one real function of a name (libGL.so.1 and libGLX.so.0 each
// define glXSwapBuffers); each distinct one gets a wrapper slot of its own, so that a wrapper
// always calls the very function the program looked up. Further ones stay unwrapped.
constexpr int SlotCount = 4;

// Whether this process records its frames (read once at load).
bool captureEnabled();

// The hook a function name stands for, or Hook::Count when the name is not wrapped.
Hook hookNamed(const char *name);

// The function this library exports under the hook's name, and the real function it forwards
// to: the next definition after this library in the global scope (null when there is none).
void *exportedFunction(Hook hook);
void *linkedNext(Hook hook);

// The wrapper of a slot, and the real function it forwards to.
void *slotWrapper(Hook hook, int slot);
void *slotReal(Hook hook, int slot);

// What a look-up of name that found `found` returns to the program: the wrapper of found
// when name is a wrapped function, `found` itself otherwise.
void *answerLookup(const char *name, void *found);
