# Fails when the layering of src/ breaks: a core source that includes a header from outside
# src/core (a gui header, say), or a core folder that includes a folder above it, which
# would let two folders include each other. Run as the test test_layering:
#   cmake -DSOURCE_DIR=<repo>/src -P tests/layering.cmake
#
# The folders of src/core, lowest first; each may include only folders listed before it.
set(layers os game queue results run install report)

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}/core
    ${SOURCE_DIR}/core/*.h ${SOURCE_DIR}/core/*.cpp)
set(faults "")
foreach(source IN LISTS sources)
    string(REGEX MATCH "^[^/]+" folder "${source}")
    list(FIND layers "${folder}" own)
    if(own LESS 0)
        list(APPEND faults "${source}: folder '${folder}' has no place in the layers of tests/layering.cmake")
        continue()
    endif()
    get_filename_component(here "${source}" DIRECTORY)
    file(STRINGS ${SOURCE_DIR}/core/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
        if(EXISTS ${SOURCE_DIR}/core/${here}/${header} AND NOT header MATCHES "/")
            continue() # a header beside the source
        endif()
        if(NOT EXISTS ${SOURCE_DIR}/core/${header})
            list(APPEND faults "${source}: includes \"${header}\", which is not a core header")
            continue()
        endif()
        string(REGEX MATCH "^[^/]+" target "${header}")
        list(FIND layers "${target}" other)
        if(other GREATER own)
            list(APPEND faults "${source}: core/${folder} includes core/${target}, which lies above it")
        endif()
    endforeach()
endforeach()

list(LENGTH sources count)
if(faults)
    list(JOIN faults "\n" text)
    message(FATAL_ERROR "Layering broken:\n${text}")
endif()
message(STATUS "Layering holds for ${count} core sources")
