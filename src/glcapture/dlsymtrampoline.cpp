#include "dlsymtrampoline.h"

#include "hooks.h"

#include <atomic>
#include <dlfcn.h>

namespace {

std::atomic<DlsymFunction> cLibraryDlsym{nullptr};

} // namespace

void resolveRealDlsym()
{
    if (cLibraryDlsym.load(std::memory_order_acquire))
        return;
        // dlsym moved into libc with version GLIBC_2.34; older C libraries have only the first.
#if defined(__x86_64__)
    const char *versions[] = {"GLIBC_2.34", "GLIBC_2.2.5"};
#else
    const char *versions[] = {"GLIBC_2.34", "GLIBC_2.0"};
#endif
    for (const char *version : versions) {
        if (void *found = dlvsym(RTLD_NEXT, "dlsym", version)) {
            cLibraryDlsym.store(reinterpret_cast<DlsymFunction>(found), std::memory_order_release);
            return;
        }
    }
}

DlsymFunction realDlsym()
{
    DlsymFunction real = cLibraryDlsym.load(std::memory_order_acquire);
    if (!real) {
        // Another preloaded library's constructor may look something up before ours ran.
        resolveRealDlsym();
        real = cLibraryDlsym.load(std::memory_order_acquire);
    }
    return real;
}

extern "C" void *quillmark_route_dlsym(void *handle, const char *name, void **answer)
{
    const DlsymFunction real = realDlsym();
    // RTLD_NEXT depends on the caller, which only the C library's dlsym sees rightly.
    if (!captureEnabled() || handle == RTLD_NEXT)
        return reinterpret_cast<void *>(real);
    const Hook hook = hookNamed(name);
    if (hook == Hook::Count)
        return reinterpret_cast<void *>(real);
    // In the global scope this library's own definition comes first: look past it.
    void *found = real(handle == RTLD_DEFAULT ? RTLD_NEXT : handle, name);
    if (!found)
        return reinterpret_cast<void *>(real); // the same null answer, with dlerror() set
    *answer = answerLookup(name, found);
    return nullptr;
}

// The exported dlsym(handle, name): calls quillmark_route_dlsym(handle, name, &answer) and
// either returns answer or jumps to the function it returned with the arguments and return
// address of the original call.
#if defined(__x86_64__)
asm(R"(
    .text
    .globl dlsym
    .type dlsym, @function
dlsym:
    .cfi_startproc
    pushq %rdi
    .cfi_adjust_cfa_offset 8
    pushq %rsi
    .cfi_adjust_cfa_offset 8
    subq $24, %rsp
    .cfi_adjust_cfa_offset 24
    leaq 8(%rsp), %rdx
    call quillmark_route_dlsym
    movq 8(%rsp), %rdx
    addq $24, %rsp
    .cfi_adjust_cfa_offset -24
    popq %rsi
    .cfi_adjust_cfa_offset -8
    popq %rdi
    .cfi_adjust_cfa_offset -8
    testq %rax, %rax
    jz 1f
    jmp *%rax
1:
    movq %rdx, %rax
    ret
    .cfi_endproc
    .size dlsym, .-dlsym
)");
#elif defined(__i386__)
asm(R"(
    .text
    .globl dlsym
    .type dlsym, @function
dlsym:
    .cfi_startproc
    subl $28, %esp
    .cfi_adjust_cfa_offset 28
    leal 12(%esp), %eax
    movl %eax, 8(%esp)
    movl 36(%esp), %eax
    movl %eax, 4(%esp)
    movl 32(%esp), %eax
    movl %eax, 0(%esp)
    call quillmark_route_dlsym
    testl %eax, %eax
    jz 1f
    addl $28, %esp
    .cfi_adjust_cfa_offset -28
    jmp *%eax
1:
    .cfi_adjust_cfa_offset 28
    movl 12(%esp), %eax
    addl $28, %esp
    .cfi_adjust_cfa_offset -28
    ret
    .cfi_endproc
    .size dlsym, .-dlsym
)");
#else
#error "the dlsym trampoline is written for x86-64 and i386"
#endif
