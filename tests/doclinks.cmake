# Fails when a relative link of README.md or of a page under docs/ leads nowhere: every
# [text](target) and ![image](target) that is not a web address must name a file or folder
# that exists, relative to the page (an #anchor after it is not checked). Run as the test
# test_doclinks:
#   cmake -DROOT=<repo> -P tests/doclinks.cmake
file(GLOB_RECURSE pages RELATIVE ${ROOT} ${ROOT}/docs/*.md)
list(PREPEND pages README.md)
set(faults "")
set(count 0)
foreach(page IN LISTS pages)
    get_filename_component(here "${ROOT}/${page}" DIRECTORY)
    file(READ ${ROOT}/${page} text)
    # Code blocks and spans hold no links.
    string(REGEX REPLACE "```[^`]*```" "" text "${text}")
    string(REGEX REPLACE "`[^`\n]*`" "" text "${text}")
    # CMake's lists split at semicolons and group by square brackets: neither may stay.
    string(REPLACE ";" "," text "${text}")
    string(REPLACE "[" "<" text "${text}")
    string(REPLACE "]" ">" text "${text}")
    string(REGEX MATCHALL ">\\([^) \t\n]+\\)" links "${text}")
    foreach(link IN LISTS links)
        string(REGEX REPLACE "^>\\(([^)]+)\\)$" "\\1" target "${link}")
        if(target MATCHES "^(https?|mailto):" OR target MATCHES "^#")
            continue()
        endif()
        string(REGEX REPLACE "#.*$" "" path "${target}")
        math(EXPR count "${count} + 1")
        if(NOT EXISTS "${here}/${path}")
            list(APPEND faults "${page}: the link to ${target} leads nowhere")
        endif()
    endforeach()
endforeach()
if(faults)
    list(JOIN faults "\n" shown)
    message(FATAL_ERROR "${shown}")
endif()
message(STATUS "${count} relative links in README.md and docs/ lead to files")
