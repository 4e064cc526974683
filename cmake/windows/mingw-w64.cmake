# Cross-compiling for Windows with MinGW-w64, posix threads (std::thread and std::mutex need
# them). Included by the toolchain file of each processor, which names its triple first.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${QUILLMARK_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUILLMARK_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${QUILLMARK_MINGW_TRIPLE}-windres)

# Libraries, headers and CMake packages come from MinGW's own folder and from the folders
# named in CMAKE_PREFIX_PATH (Qt for Windows); programs (moc, lrelease) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${QUILLMARK_MINGW_TRIPLE} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
