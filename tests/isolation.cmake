# Fails when a test program would run in the real user's home: every test's main() must be
# QUILLMARK_TEST_MAIN, which points HOME, the XDG folders and the settings store at a private
# folder before anything reads them; Qt's own QTEST_*MAIN does not. Run as test_isolation:
#   cmake -DTESTS_DIR=<repo>/tests -P tests/isolation.cmake
file(GLOB_RECURSE sources RELATIVE ${TESTS_DIR} ${TESTS_DIR}/*.cpp)
set(faults "")
foreach(source IN LISTS sources)
    file(STRINGS ${TESTS_DIR}/${source} lines REGEX "^[ \t]*QTEST_[A-Z_]*MAIN[ \t]*\\(")
    if(lines)
        list(APPEND faults "${source}: use QUILLMARK_TEST_MAIN (testenvironment.h), not ${lines}")
    endif()
endforeach()
if(faults)
    list(JOIN faults "\n" text)
    message(FATAL_ERROR "${text}")
endif()
