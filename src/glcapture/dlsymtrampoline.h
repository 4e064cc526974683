#pragma once

// dlsym() as this library exports it. glibc's dlsym() looks at its caller's return address
// to know which library asks (RTLD_NEXT, and the namespace of RTLD_DEFAULT), so a wrapper
// that called it like any function would answer every such look-up as if this library had
// made it. The exported dlsym is therefore a few instructions of assembly: it asks
// routeDlsym() whether the look-up is one of the wrapped names and otherwise jumps to the
// C library's dlsym with the caller's stack untouched, so the C library sees the caller.

using DlsymFunction = void *(*)(void *handle, const char *name);

// Finds the C library's dlsym; called once at load.
void resolveRealDlsym();

// The C library's dlsym.
DlsymFunction realDlsym();

// Called by the exported dlsym: returns null after storing the answer in *answer when the
// look-up is of a wrapped function that the handle has, and otherwise the C library's dlsym,
// which the exported dlsym then jumps to.
extern "C" __attribute__((visibility("hidden"))) void *
quillmark_route_dlsym(void *handle, const char *name, void **answer);
