# cmake -DROOT=<source tree> -P check_includes.cmake
# Fails on an #include whose name has a ".." part, in any C, C++ or resource source of the tree
# (out/, where builds and runs go, other build folders, which hold a CMakeCache.txt, and hidden
# folders aside). A quoted name is
# looked for from the including file's own folder first, so "../platform/fs.h" from text/ finds
# the header past the include folders that hold the layering (cmake/Headers.cmake), and a call
# across the layering would compile.
#
# cmake -DPROBE=<folder> -P check_includes.cmake writes two small trees into the folder, one with
# such includes and one with only sound ones, and fails unless the check refuses the first,
# naming each file, and passes the second.
cmake_minimum_required(VERSION 3.25)

set(patterns *.c *.cc *.cpp *.cxx *.h *.hh *.hpp *.inc *.rc)

if(DEFINED PROBE)
    file(REMOVE_RECURSE ${PROBE})
    file(WRITE ${PROBE}/bad/text/climbs.cpp [[
#include "text/sjis.h"
#include "../platform/fs.h"
]])
    file(WRITE ${PROBE}/bad/ui/deep/angled.h "  #  include <ui/../../res/resource.h>\n")
    file(WRITE ${PROBE}/bad/res/back.rc "#include \"..\\\\res\\\\resource.h\"\n")
    file(WRITE ${PROBE}/good/text/plain.cpp [[
#include "text/sjis.h"  // not ../text/sjis.h
#include "cp932_table.inc"
#include <cstdint>
#include "a..b.h"
// #include "../platform/fs.h" is a comment here, not an include
]])
    file(WRITE ${PROBE}/good/out/demo/x.h "#include \"../x.h\"\n")
    file(WRITE ${PROBE}/good/build/CMakeCache.txt "")
    file(WRITE ${PROBE}/good/build/include/forward.h "#include \"../../text/sjis.h\"\n")
    file(WRITE ${PROBE}/good/.hidden/x.h "#include \"../x.h\"\n")
    foreach(tree bad good)
        execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${PROBE}/${tree}
                                -P ${CMAKE_CURRENT_LIST_FILE}
                        RESULT_VARIABLE ${tree}_failed OUTPUT_VARIABLE ${tree}_out
                        ERROR_VARIABLE ${tree}_out)
    endforeach()
    if(NOT bad_failed)
        message(FATAL_ERROR "the check passed includes with \"..\":\n${bad_out}")
    endif()
    foreach(file text/climbs.cpp ui/deep/angled.h res/back.rc)
        string(FIND "${bad_out}" "${file}:" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "the check did not name ${file}:\n${bad_out}")
        endif()
    endforeach()
    string(FIND "${bad_out}" "text/sjis.h" at)
    if(NOT at EQUAL -1)
        message(FATAL_ERROR "the check named a sound include:\n${bad_out}")
    endif()
    if(good_failed)
        message(FATAL_ERROR "the check refused sound includes:\n${good_out}")
    endif()
    message(STATUS "the check refuses every include with \"..\" and only those")
    return()
endif()

if(NOT IS_DIRECTORY "${ROOT}")
    message(FATAL_ERROR "ROOT must name the source tree")
endif()

# The folders to search: every one below ROOT but out/, hidden ones and build trees.
set(folders ${ROOT})
set(sources)
while(folders)
    list(POP_FRONT folders folder)
    if(EXISTS ${folder}/CMakeCache.txt OR folder STREQUAL "${ROOT}/out")
        continue()
    endif()
    foreach(pattern ${patterns})
        file(GLOB found LIST_DIRECTORIES false ${folder}/${pattern})
        list(APPEND sources ${found})
    endforeach()
    file(GLOB entries LIST_DIRECTORIES true ${folder}/*)
    foreach(entry ${entries})
        get_filename_component(name ${entry} NAME)
        if(IS_DIRECTORY ${entry} AND NOT name MATCHES "^\\.")
            list(APPEND folders ${entry})
        endif()
    endforeach()
endwhile()

set(climbing)
foreach(source ${sources})
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line ${includes})
        string(REGEX MATCH "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"]" whole "${line}")
        string(REPLACE "\\" "/" name "${CMAKE_MATCH_1}")
        if(name MATCHES "(^|/)\\.\\.(/|$)")
            file(RELATIVE_PATH shown ${ROOT} ${source})
            list(APPEND climbing "${shown}: ${line}")
        endif()
    endforeach()
endforeach()
if(climbing)
    list(JOIN climbing "\n  " shown)
    message(FATAL_ERROR "includes with \"..\" reach past the include folders that hold the "
                        "layering; write them from the project root:\n  ${shown}")
endif()
list(LENGTH sources count)
message(STATUS "${count} sources, no include with \"..\"")
