# The libraries that record a game's frame times from inside the game's processes: the Vulkan
# layer (src/vklayer) and the OpenGL capture (src/glcapture). The main build makes them for
# its own architecture; src/capture32 makes them again for 32-bit x86 processes.
#
# Both architectures' copies go into one capture folder, each under the name the dynamic
# loader gives "$LIB" in a process of that architecture (lib/x86_64-linux-gnu,
# lib/i386-linux-gnu on Debian), so that one path with $LIB in it (the layer's manifest, the
# LD_PRELOAD entry) leads every process to its own copy.

# quillmark_capture_lib_dir(VAR): $LIB of this build's architecture.
function(quillmark_capture_lib_dir var)
    if(CMAKE_LIBRARY_ARCHITECTURE)
        set(${var} lib/${CMAKE_LIBRARY_ARCHITECTURE} PARENT_SCOPE)
    elseif(CMAKE_SIZEOF_VOID_P EQUAL 8)
        set(${var} lib/x86_64-linux-gnu PARENT_SCOPE)
    else()
        set(${var} lib/i386-linux-gnu PARENT_SCOPE)
    endif()
endfunction()

# quillmark_add_capture_libraries(SOURCE_ROOT OUTPUT_DIR): both libraries, built into OUTPUT_DIR.
function(quillmark_add_capture_libraries root output)
    find_package(Threads REQUIRED)
    # They are loaded into other programs (the games, Wine), which are not built with the
    # sanitizers or the fuzzer's hooks, and an instrumented library would not load into them.
    # The C++ library is linked in and hidden: a preloaded library must not bring libstdc++
    # into a program that has none, nor answer that program's own look-ups of it.
    set(link_options -Wl,--no-undefined -Wl,-z,nodelete -static-libstdc++ -static-libgcc
        -Wl,--exclude-libs,ALL)
    set(properties CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON AUTOMOC OFF
        AUTOUIC OFF LIBRARY_OUTPUT_DIRECTORY ${output})

    add_library(VkLayer_quillmark_frametimes MODULE
        ${root}/src/vklayer/layer.cpp
        ${root}/src/vklayer/handlemap.h
        ${root}/src/vklayer/recorder.cpp
        ${root}/src/vklayer/recorder.h
        ${root}/src/vklayer/blockformat.h)
    target_link_libraries(VkLayer_quillmark_frametimes PRIVATE Vulkan::Headers Threads::Threads
        quillmark_options)
    set_target_properties(VkLayer_quillmark_frametimes PROPERTIES ${properties})

    add_library(quillmark_glcapture MODULE
        ${root}/src/glcapture/glcapture.cpp
        ${root}/src/glcapture/hooks.cpp
        ${root}/src/glcapture/hooks.h
        ${root}/src/glcapture/dlsymtrampoline.cpp
        ${root}/src/glcapture/dlsymtrampoline.h
        ${root}/src/vklayer/recorder.cpp
        ${root}/src/vklayer/recorder.h)
    target_include_directories(quillmark_glcapture PRIVATE ${root}/src/vklayer)
    target_link_libraries(quillmark_glcapture PRIVATE Threads::Threads ${CMAKE_DL_LIBS}
        quillmark_options)
    set_target_properties(quillmark_glcapture PROPERTIES ${properties}
        LINK_DEPENDS ${root}/src/glcapture/glcapture.map)
    # The sanitizer and fuzzer flags the directories hand down are dropped.
    foreach(target VkLayer_quillmark_frametimes quillmark_glcapture)
        set_property(TARGET ${target} PROPERTY COMPILE_OPTIONS "")
        set_property(TARGET ${target} PROPERTY LINK_OPTIONS "")
        target_link_options(${target} PRIVATE ${link_options})
    endforeach()
    # -Bsymbolic-functions: the capture's own references to its exported functions (to tell
    # its wrappers from the functions a look-up finds) mean its own, even where the program
    # defines a function of the same name.
    target_link_options(quillmark_glcapture PRIVATE
        -Wl,--version-script=${root}/src/glcapture/glcapture.map -Wl,-Bsymbolic-functions)
endfunction()

# quillmark_add_glframes(NAME OUTPUT_DIR [LINKED]): the OpenGL test program of the capture's
# tests (tools/glframes); LINKED links it against libGL as well, for its "linked" look-up.
function(quillmark_add_glframes name output)
    cmake_parse_arguments(ARG "LINKED" "" "" ${ARGN})
    add_executable(${name} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../tools/glframes/glframes.cpp)
    target_link_libraries(${name} PRIVATE ${CMAKE_DL_LIBS} quillmark_options)
    # Not instrumented either: the sanitizers' runtime must come first among a program's
    # libraries and refuses to start behind a preloaded one.
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${output} AUTOMOC OFF
        AUTOUIC OFF COMPILE_OPTIONS "" LINK_OPTIONS "")
    if(ARG_LINKED)
        find_package(OpenGL REQUIRED COMPONENTS GLX)
        # libX11 alone: CMake's FindX11 would look for every X extension library there is.
        find_library(QUILLMARK_X11_LIBRARY X11 REQUIRED)
        target_link_libraries(${name} PRIVATE OpenGL::GLX ${QUILLMARK_X11_LIBRARY})
        target_compile_definitions(${name} PRIVATE GLFRAMES_LINKED)
    endif()
endfunction()

# quillmark_add_vkframes(NAME OUTPUT_DIR): the Vulkan test program of the layer's tests
# (tools/vkframes). It opens the Vulkan loader and XCB at run time, so a 32-bit build needs no
# i386 development packages.
function(quillmark_add_vkframes name output)
    add_executable(${name} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../tools/vkframes/vkframes.cpp)
    target_link_libraries(${name} PRIVATE ${CMAKE_DL_LIBS} Vulkan::Headers quillmark_options)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${output} AUTOMOC OFF
        AUTOUIC OFF COMPILE_OPTIONS "" LINK_OPTIONS "")
endfunction()
