#pragma once

// windows.h as this program's Windows files take it: without its min and max macros, which
// clash with the standard library's, and without the parts of it they do not use.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
