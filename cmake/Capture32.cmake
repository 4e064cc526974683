# Builds src/capture32 (the frame-time recorders for 32-bit processes) with the same compiler
# and -m32, when that compiler can make 32-bit programs (g++-multilib on Debian). Without it the
# main build goes on and only 64-bit processes record their frames.
include(CheckCXXSourceCompiles)
include(ExternalProject)

option(QUILLMARK_CAPTURE_32BIT "Build the frame-time recorders for 32-bit processes too" ON)
if(NOT QUILLMARK_CAPTURE_32BIT OR NOT CMAKE_SIZEOF_VOID_P EQUAL 8
   OR NOT CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64")
    return()
endif()

set(CMAKE_REQUIRED_FLAGS -m32)
set(CMAKE_REQUIRED_LINK_OPTIONS -m32 -static-libstdc++)
check_cxx_source_compiles("#include <mutex>\nint main() { std::mutex m; m.lock(); return 0; }"
    QUILLMARK_HAVE_M32)
unset(CMAKE_REQUIRED_FLAGS)
unset(CMAKE_REQUIRED_LINK_OPTIONS)
if(NOT QUILLMARK_HAVE_M32)
    message(STATUS "No 32-bit C++ toolchain (g++-multilib): 32-bit frame-time recorders left out")
    return()
endif()

# The main build's own flags come along (a package build's hardening and debug information).
string(STRIP "-m32 ${CMAKE_CXX_FLAGS}" capture32_cxx_flags)
string(STRIP "-m32 ${CMAKE_MODULE_LINKER_FLAGS}" capture32_module_flags)
set(capture32_args
    -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
    -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
    -DCMAKE_CXX_FLAGS=${capture32_cxx_flags}
    -DCMAKE_MODULE_LINKER_FLAGS=${capture32_module_flags}
    -DCMAKE_LIBRARY_ARCHITECTURE=i386-linux-gnu
    -DQUILLMARK_SOURCE_ROOT=${PROJECT_SOURCE_DIR}
    -DQUILLMARK_CAPTURE_DIR=${QUILLMARK_CAPTURE_DIR}
    -DQUILLMARK_VULKAN_INCLUDE_DIR=${Vulkan_INCLUDE_DIRS})
if(BUILD_TESTING)
    list(APPEND capture32_args -DQUILLMARK_TOOLS_DIR=${PROJECT_BINARY_DIR}/tools)
endif()
if(CMAKE_CXX_COMPILER_LAUNCHER)
    list(APPEND capture32_args -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER})
endif()
ExternalProject_Add(capture32
    SOURCE_DIR ${PROJECT_SOURCE_DIR}/src/capture32
    BINARY_DIR ${CMAKE_CURRENT_BINARY_DIR}/capture32
    CMAKE_GENERATOR ${CMAKE_GENERATOR}
    CMAKE_ARGS ${capture32_args}
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS
        ${QUILLMARK_CAPTURE_DIR}/lib/i386-linux-gnu/libVkLayer_quillmark_frametimes.so
        ${QUILLMARK_CAPTURE_DIR}/lib/i386-linux-gnu/libquillmark_glcapture.so)
# Built with the main build's libraries, so that every target that needs a recorder finds both.
add_dependencies(VkLayer_quillmark_frametimes capture32)
add_dependencies(quillmark_glcapture capture32)

install(FILES
    ${QUILLMARK_CAPTURE_DIR}/lib/i386-linux-gnu/libVkLayer_quillmark_frametimes.so
    ${QUILLMARK_CAPTURE_DIR}/lib/i386-linux-gnu/libquillmark_glcapture.so
    DESTINATION ${QUILLMARK_INSTALL_CAPTURE_DIR}/lib/i386-linux-gnu)
