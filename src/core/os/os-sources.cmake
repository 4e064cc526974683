# The operating-system sources of quillmark_core, relative to src/core. Included by
# src/core/CMakeLists.txt; scripts/test-windows prints a list with
# `cmake -DPRINT=<list name> -P src/core/os/os-sources.cmake`.

# The process table, without Qt, so it can be built and tested on its own.
set(QUILLMARK_PROCESS_TABLE_LINUX os/processes_linux.cpp os/processnames.cpp os/processprobe_linux.cpp
    os/gameowner.cpp)
set(QUILLMARK_PROCESS_TABLE_WIN os/processes_win.cpp os/processnames.cpp os/processprobe_win.cpp os/gameowner.cpp
    os/winprocess_win.cpp)

set(QUILLMARK_OS_SOURCES_LINUX
    ${QUILLMARK_PROCESS_TABLE_LINUX}
    os/launchcommand.cpp
    os/regularfile.cpp
    os/regularfile_linux.cpp
    os/atomicfile.cpp
    os/killpoint.cpp
    os/killpoint_linux.cpp
    os/launchcommand_linux.cpp
    os/machinefacts_linux.cpp
    os/filesync_linux.cpp
    os/monotonicclock_linux.cpp
    os/processload_linux.cpp
    os/sysfsfile_linux.cpp
    os/powerstate_linux.cpp
    os/sensors_linux.cpp
    os/nvmlsensors_linux.cpp)
set(QUILLMARK_OS_SOURCES_WIN
    ${QUILLMARK_PROCESS_TABLE_WIN}
    os/launchcommand.cpp
    os/regularfile.cpp
    os/regularfile_win.cpp
    os/atomicfile.cpp
    os/killpoint.cpp
    os/killpoint_win.cpp
    os/launchcommand_win.cpp
    os/machinefacts_win.cpp
    os/filesync_win.cpp
    os/monotonicclock_win.cpp
    os/processload_win.cpp
    os/powerstate_win.cpp
    os/sensors_win.cpp)

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED PRINT)
    list(JOIN ${PRINT} " " printed)
    message(NOTICE "${printed}")
endif()
