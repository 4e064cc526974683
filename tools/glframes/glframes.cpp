// glframes: a small OpenGL program for the tests of the OpenGL frame-time capture. It opens a
// window on $DISPLAY, clears it to a new colour and swaps, a given number of times, reaching
// the swap function the way the program is told:
//
//   glframes --api glx|egl --lookup dlsym|getprocaddress|linked --frames N
//
//   dlsym           dlopen() the GL library and dlsym() on its handle (as Wine's X11 driver
//                   does)
//   getprocaddress  glXGetProcAddressARB / eglGetProcAddress
//   linked          the program's own link to libGL (only in the build linked against it)
//
//   glframes --probe
//
// looks up functions the way Wine does and prints, one a line, which library and symbol
// each look-up found, then whether dlsym(RTLD_NEXT) still answers for the caller and how many
// threads the process has. It draws nothing and needs no display.
//
// Exit status 0 when every frame was swapped, 2 for a wrong command line, 3 when a library or
// function is missing, 4 when the window or context cannot be made.

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <dirent.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using EglDisplay = void *;
using EglSurface = void *;
using EglContext = void *;
using EglConfig = void *;

// EGL's constants, so that the program needs no EGL headers.
constexpr int EglNone = 0x3038, EglSurfaceType = 0x3033, EglWindowBit = 0x0004,
              EglRenderableType = 0x3040, EglOpenGlBit = 0x0008, EglOpenGlApi = 0x30A2;

// Ends the program with status 3 on failure, so callers use the handle unchecked. RTLD_GLOBAL adds
// the library's symbols to the global scope, which the RTLD_DEFAULT look-ups in probe() search.
// The handle is not closed, so the functions taken from it stay valid until the program exits.
void *openLibrary(const char *name)
{
    void *handle = dlopen(name, RTLD_NOW | RTLD_GLOBAL);
    if (!handle) {
        std::fprintf(stderr, "glframes: cannot open %s: %s\n", name, dlerror());
        std::exit(3);
    }
    return handle;
}

// Like openLibrary(), it exits with status 3 instead of returning null. Function cannot be deduced
// from the arguments, so each call names it, and it must match the symbol's real signature because
// the cast checks nothing.
template <typename Function> Function need(void *handle, const char *name)
{
    void *found = dlsym(handle, name);
    if (!found) {
        std::fprintf(stderr, "glframes: %s not found\n", name);
        std::exit(3);
    }
    return reinterpret_cast<Function>(found);
}

// Xlib's functions, fetched at run time. The decltype expressions take only the types from the
// header and do not refer to the functions themselves. Members are initialised in the order of
// their declaration, so library must stay first: the others look themselves up in it.
struct X11
{
    void *library = openLibrary("libX11.so.6");
    decltype(&XOpenDisplay) openDisplay = need<decltype(&XOpenDisplay)>(library, "XOpenDisplay");
    decltype(&XCreateWindow) createWindow =
        need<decltype(&XCreateWindow)>(library, "XCreateWindow");
    decltype(&XCreateColormap) createColormap =
        need<decltype(&XCreateColormap)>(library, "XCreateColormap");
    decltype(&XMapWindow) mapWindow = need<decltype(&XMapWindow)>(library, "XMapWindow");
    decltype(&XDestroyWindow) destroyWindow =
        need<decltype(&XDestroyWindow)>(library, "XDestroyWindow");
    decltype(&XCloseDisplay) closeDisplay =
        need<decltype(&XCloseDisplay)>(library, "XCloseDisplay");
    decltype(&XSync) sync = need<decltype(&XSync)>(library, "XSync");
};

// Makes and shows a 160 by 120 window for either API. The visual and depth must suit the GL
// context that will draw into it.
Window makeWindow(const X11 &x, Display *display, Visual *visual, int depth)
{
    const Window root = RootWindow(display, DefaultScreen(display));
    XSetWindowAttributes attributes{};
    // X refuses a window whose visual differs from its parent's unless it is given a colormap of
    // that visual, so one is made here instead of inheriting the root's.
    attributes.colormap = x.createColormap(display, root, visual, AllocNone);
    const Window window = x.createWindow(display, root, 0, 0, 160, 120, 0, depth, InputOutput,
                                         visual, CWColormap, &attributes);
    x.mapWindow(display, window);
    // Waits until the server has handled the requests, so the window exists before GL or EGL uses
    // it. False leaves waiting events in the queue.
    x.sync(display, False);
    return window;
}

using ClearColor = void (*)(float, float, float, float);
using Clear = void (*)(unsigned);

// Red runs through 7 steps and blue through 3, so the colours repeat after 21 frames and two
// successive frames differ. Frame 8, for example, has red 1/7 and blue 2/3.
void drawFrame(ClearColor clearColor, Clear clear, int frame)
{
    clearColor(float(frame % 7) / 7.0f, 0.3f, float(frame % 3) / 3.0f, 1.0f);
    clear(GL_COLOR_BUFFER_BIT);
}

// The look-up way decides where the swap function comes from; the remaining GL and GLX functions
// come through getProc in each case. Early returns leave the clean-up to the end of the process.
int runGlx(const std::string &lookup, int frames)
{
    X11 x;
    using GetProc = void (*(*)(const GLubyte *))();
    using SwapBuffers = void (*)(Display *, GLXDrawable);
    void *gl = nullptr;
    GetProc getProc = nullptr;
    SwapBuffers swap = nullptr;
#ifdef GLFRAMES_LINKED
    // Both pointers come from the program's own link here, so gl stays null and libGL is not
    // opened with dlopen().
    if (lookup == "linked") {
        getProc = &glXGetProcAddressARB;
        swap = &glXSwapBuffers;
    }
#endif
    // getProc is still null unless the linked way was taken. gl has to be opened here, before the
    // dlsym way below uses it.
    if (!getProc) {
        gl = openLibrary("libGL.so.1");
        getProc = need<GetProc>(gl, "glXGetProcAddressARB");
    }
    if (lookup == "dlsym")
        swap = need<SwapBuffers>(gl, "glXSwapBuffers");
    else if (lookup == "getprocaddress")
        swap = reinterpret_cast<SwapBuffers>(
            getProc(reinterpret_cast<const GLubyte *>("glXSwapBuffers")));
    // An unknown look-up name ends here too, as does "linked" in a build without GLFRAMES_LINKED.
    if (!swap)
        return 3;
    auto proc = [&](const char *name) {
        auto *found = reinterpret_cast<void *>(getProc(reinterpret_cast<const GLubyte *>(name)));
        if (!found) {
            std::fprintf(stderr, "glframes: %s not found\n", name);
            std::exit(3);
        }
        return found;
    };
    auto chooseVisual = reinterpret_cast<decltype(&glXChooseVisual)>(proc("glXChooseVisual"));
    auto createContext = reinterpret_cast<decltype(&glXCreateContext)>(proc("glXCreateContext"));
    auto makeCurrent = reinterpret_cast<decltype(&glXMakeCurrent)>(proc("glXMakeCurrent"));
    auto destroyContext = reinterpret_cast<decltype(&glXDestroyContext)>(proc("glXDestroyContext"));
    auto clearColor = reinterpret_cast<ClearColor>(proc("glClearColor"));
    auto clear = reinterpret_cast<Clear>(proc("glClear"));

    Display *display = x.openDisplay(nullptr);
    if (!display)
        return 4;
    // GLX_RGBA and GLX_DOUBLEBUFFER are flags without a value, GLX_RED_SIZE takes the 1 after it
    // as a minimum, and None ends the list. Without a double buffer the swap would do nothing.
    int attributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_RED_SIZE, 1, None};
    XVisualInfo *visual = chooseVisual(display, DefaultScreen(display), attributes);
    if (!visual)
        return 4;
    // The window gets the visual the context is made with; glXMakeCurrent fails when the two do
    // not match.
    const Window window = makeWindow(x, display, visual->visual, visual->depth);
    GLXContext context = createContext(display, visual, nullptr, True);
    if (!context || !makeCurrent(display, window, context))
        return 4;
    // One swap a frame, so a capture should see exactly as many swaps as were asked for. With 0
    // frames the window and context are still made and the status is 0.
    for (int frame = 0; frame < frames; ++frame) {
        drawFrame(clearColor, clear, frame);
        swap(display, window);
    }
    // The context is released first, because destroying a current one is put off until it no
    // longer is. The display connection goes last, as the calls before it use it.
    makeCurrent(display, None, nullptr);
    destroyContext(display, context);
    x.destroyWindow(display, window);
    x.closeDisplay(display);
    return 0;
}

// Follows the same course as runGlx(), but finds only eglGetProcAddress and, for the dlsym way,
// eglSwapBuffers through dlsym(). The GL functions too come from eglGetProcAddress, so libGL is
// not opened here.
int runEgl(const std::string &lookup, int frames)
{
    X11 x;
    void *egl = openLibrary("libEGL.so.1");
    using GetProc = void (*(*)(const char *))();
    const auto getProc = need<GetProc>(egl, "eglGetProcAddress");
    auto proc = [&](const char *name) {
        void *found = reinterpret_cast<void *>(getProc(name));
        if (!found) {
            std::fprintf(stderr, "glframes: %s not found\n", name);
            std::exit(3);
        }
        return found;
    };
    using SwapBuffers = unsigned (*)(EglDisplay, EglSurface);
    SwapBuffers swap = nullptr;
    if (lookup == "dlsym")
        swap = need<SwapBuffers>(egl, "eglSwapBuffers");
    else if (lookup == "getprocaddress")
        swap = reinterpret_cast<SwapBuffers>(proc("eglSwapBuffers"));
    // There is no linked way for EGL, so "linked" gives status 2 here, like an unknown name.
    if (!swap)
        return 2;
    auto getDisplay = reinterpret_cast<EglDisplay (*)(void *)>(proc("eglGetDisplay"));
    auto initialize =
        reinterpret_cast<unsigned (*)(EglDisplay, int *, int *)>(proc("eglInitialize"));
    auto bindApi = reinterpret_cast<unsigned (*)(unsigned)>(proc("eglBindAPI"));
    auto chooseConfig =
        reinterpret_cast<unsigned (*)(EglDisplay, const int *, EglConfig *, int, int *)>(
            proc("eglChooseConfig"));
    auto getConfigAttrib = reinterpret_cast<unsigned (*)(EglDisplay, EglConfig, int, int *)>(
        proc("eglGetConfigAttrib"));
    auto createSurface =
        reinterpret_cast<EglSurface (*)(EglDisplay, EglConfig, unsigned long, const int *)>(
            proc("eglCreateWindowSurface"));
    auto createContext =
        reinterpret_cast<EglContext (*)(EglDisplay, EglConfig, EglContext, const int *)>(
            proc("eglCreateContext"));
    auto makeCurrent =
        reinterpret_cast<unsigned (*)(EglDisplay, EglSurface, EglSurface, EglContext)>(
            proc("eglMakeCurrent"));
    auto terminate = reinterpret_cast<unsigned (*)(EglDisplay)>(proc("eglTerminate"));
    auto clearColor = reinterpret_cast<ClearColor>(proc("glClearColor"));
    auto clear = reinterpret_cast<Clear>(proc("glClear"));

    Display *display = x.openDisplay(nullptr);
    if (!display)
        return 4;
    EglDisplay eglDisplay = getDisplay(display);
    // The order matters: the display must be initialised before it is used further, and the API
    // bound before the context is created, since EGL otherwise makes an OpenGL ES context.
    if (!eglDisplay || !initialize(eglDisplay, nullptr, nullptr) || !bindApi(EglOpenGlApi))
        return 4;
    // Pairs of attribute and wanted value, ended by EglNone.
    const int wanted[] = {EglSurfaceType, EglWindowBit, EglRenderableType, EglOpenGlBit, EglNone};
    EglConfig config = nullptr;
    int count = 0;
    // eglChooseConfig also succeeds when nothing matches and then reports a count of 0, so both
    // are checked.
    if (!chooseConfig(eglDisplay, wanted, &config, 1, &count) || count < 1)
        return 4;
    int visualId = 0;
    getConfigAttrib(eglDisplay, config, 0x302E /* EGL_NATIVE_VISUAL_ID */, &visualId);
    Visual *visual = DefaultVisual(display, DefaultScreen(display));
    int depth = DefaultDepth(display, DefaultScreen(display));
    const Window window = makeWindow(x, display, visual, depth);
    EglSurface surface = createSurface(eglDisplay, config, window, nullptr);
    EglContext context = createContext(eglDisplay, config, nullptr, nullptr);
    if (!surface || !context || !makeCurrent(eglDisplay, surface, surface, context))
        return 4;
    for (int frame = 0; frame < frames; ++frame) {
        drawFrame(clearColor, clear, frame);
        // Unlike glXSwapBuffers, this swap reports failure, so status 0 means that EGL accepted
        // each one.
        if (!swap(eglDisplay, surface))
            return 4;
    }
    // Once nothing is current, terminating the display also frees the surface and context, which
    // are therefore not destroyed one by one. The X window and connection must outlast that.
    makeCurrent(eglDisplay, nullptr, nullptr, nullptr);
    terminate(eglDisplay);
    x.destroyWindow(display, window);
    x.closeDisplay(display);
    return 0;
}

// Prints the file and symbol that an address belongs to, or "?" where no symbol name is known. For
// a null address it tells whether an error is pending. dlerror() clears what it returns, and an
// older error would be reported as this one, so callers clear it before a look-up that may fail.
void printFound(const char *what, void *found)
{
    Dl_info info{};
    if (!found)
        std::printf("%s: none (%s)\n", what, dlerror() ? "error set" : "no error");
    else if (dladdr(found, &info) && info.dli_fname)
        std::printf("%s: %s %s\n", what, info.dli_fname, info.dli_sname ? info.dli_sname : "?");
    else
        std::printf("%s: unknown\n", what);
}

// Linux lists one entry a thread in this folder. The comparison adds 1 for each, and 0 for "." and
// "..". If the folder cannot be opened the result is 0, which no running process really has.
int threadCount()
{
    int threads = 0;
    if (DIR *tasks = opendir("/proc/self/task")) {
        while (dirent *entry = readdir(tasks))
            threads += entry->d_name[0] != '.';
        closedir(tasks);
    }
    return threads;
}

// Looks the same names up by different ways, so that the printed lines show whether they lead to
// the same library. No function found here is called except getProc, which is why no display is
// needed.
int probe()
{
    void *gl = openLibrary("libGL.so.1");
    using GetProc = void (*(*)(const GLubyte *))();
    const auto getProc = need<GetProc>(gl, "glXGetProcAddressARB");
    // The last name is made up, to show how a failed dlsym() is answered.
    for (const char *name : {"glXSwapBuffers", "glXCreateContext", "glXMakeCurrent", "glClear",
                             "glXQueryExtension", "glXNoSuchFunction"}) {
        // Drops any older error, so that what printFound() reports belongs to this look-up.
        dlerror();
        printFound((std::string("dlsym ") + name).c_str(), dlsym(gl, name));
    }
    for (const char *name : {"glXSwapBuffers", "glXCreateContext", "glClear"}) {
        printFound((std::string("getprocaddress ") + name).c_str(),
                   reinterpret_cast<void *>(getProc(reinterpret_cast<const GLubyte *>(name))));
    }
    dlerror();
    printFound("default printf", dlsym(RTLD_DEFAULT, "printf"));
    // Can be found because openLibrary() put libGL into the global scope.
    printFound("default glXCreateContext", dlsym(RTLD_DEFAULT, "glXCreateContext"));
    dlerror();
    printFound("default quillmarkNoSuchSymbol", dlsym(RTLD_DEFAULT, "quillmarkNoSuchSymbol"));
    // The definition after this program's own is the one its plain calls reach.
    void *next = dlsym(RTLD_NEXT, "dlsym");
    std::printf("next dlsym is the bound dlsym: %s\n",
                next == reinterpret_cast<void *>(&dlsym) ? "yes" : "no");
    // Counted last, so that threads started while loading the library or looking up functions and
    // still running are included.
    std::printf("threads: %d\n", threadCount());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    std::string api = "glx", lookup = "dlsym";
    // atoi() turns text that is not a number into 0, which swaps nothing and still ends with
    // status 0.
    int frames = 100;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes effect as soon as it is reached: options before it have no influence, and
        // arguments after it are not looked at.
        if (arg == "--probe")
            return probe();
        // The remaining options take a value, so a last argument standing alone is an error
        // whatever its name. "--frames" without a number ends here, before argv[++i] could run
        // past the arguments.
        if (i + 1 >= argc)
            return 2;
        if (arg == "--api")
            api = argv[++i];
        else if (arg == "--lookup")
            lookup = argv[++i];
        else if (arg == "--frames")
            frames = std::atoi(argv[++i]);
        else
            return 2;
    }
    // The API name is checked only after parsing, so the options may come in any order, and a
    // wrong name gives status 2 before a library is opened.
    if (api == "glx")
        return runGlx(lookup, frames);
    if (api == "egl")
        return runEgl(lookup, frames);
    return 2;
}
