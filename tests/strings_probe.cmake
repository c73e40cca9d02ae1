# cmake -DPROBE=<folder> -DSTRINGS=<res/strings.cmake> -P strings_probe.cmake
# Runs the string table's reader on small tables of its own: one it must read into exact JSON
# and header lines (texts with the characters a CMake list splits on, each escape it takes, ids
# with comments, a text out of the ids' order), and ones it must refuse, naming what is wrong.
cmake_minimum_required(VERSION 3.25)

set(ids [[
// ids
#define IDS_A 1  // a comment; with a semicolon
#define IDS_B 2
#define IDS_C 17
#define RETIRED_STRING_IDS 3, 4
]])
set(rc [[
#pragma code_page(65001)
STRINGTABLE
BEGIN
    // a comment
    IDS_B "b;[c]\\d""e""\tf\ng"

    IDS_A "表%s"
    IDS_C ""
END
]])

function(run name ids rc)
    file(REMOVE_RECURSE ${PROBE}/${name})
    file(WRITE ${PROBE}/${name}/resource.h "${ids}")
    file(WRITE ${PROBE}/${name}/vandrel.rc "${rc}")
    execute_process(COMMAND ${CMAKE_COMMAND} -DIDS=${PROBE}/${name}/resource.h
                            -DRC=${PROBE}/${name}/vandrel.rc -DJSON=${PROBE}/${name}/strings.json
                            -DHEADER=${PROBE}/${name}/string_table.h -P ${STRINGS}
                    RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE out)
    # CMake wraps the lines of an error.
    string(REGEX REPLACE "[ \t\n]+" " " out "${out}")
    set(failed ${failed} PARENT_SCOPE)
    set(out "${out}" PARENT_SCOPE)
endfunction()

run(good "${ids}" "${rc}")
if(failed)
    message(FATAL_ERROR "the reader refused a sound table:\n${out}")
endif()
file(READ ${PROBE}/good/strings.json json)
set(want [[
{
  "IDS_A": "表%s",
  "IDS_B": "b;[c]\\d\"e\"\tf\ng",
  "IDS_C": ""
}
]])
if(NOT json STREQUAL want)
    message(FATAL_ERROR "the reader wrote\n${json}instead of\n${want}")
endif()
file(READ ${PROBE}/good/string_table.h header)
foreach(line [[{IDS_A, "IDS_A", "\xe8\xa1\xa8\x25\x73"},]] [[{IDS_C, "IDS_C", ""},]])
    string(FIND "${header}" "${line}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the header lacks ${line}:\n${header}")
    endif()
endforeach()

# Each refused table: the change to the sound one, and what the refusal must name.
set(refusals
    "no text" "    IDS_C \"\"\n" "" "no text for IDS_C"
    "two texts" "    IDS_C \"\"\n" "    IDS_C \"\"\n    IDS_A \"again\"\n" "IDS_A has two texts"
    "an id resource.h lacks" "    IDS_C \"\"\n" "    IDS_C \"\"\n    IDS_D \"d\"\n"
    "IDS_D is not a string id"
    "an escape not read" "IDS_C \"\"" "IDS_C \"\\x41\"" "IDS_C has the escape \\x"
    "a backslash at the end" "IDS_C \"\"" "IDS_C \"c\\\"" "IDS_C has the escape \\,"
    "a text over two lines" "IDS_C \"\"" "IDS_C \"c\n\"" "a STRINGTABLE line that is not"
    "two tables" "END\n" "END\nSTRINGTABLE\nBEGIN\nEND\n" "more than one STRINGTABLE"
    "no code page" "#pragma code_page(65001)\n" "" "#pragma code_page(65001)")
while(refusals)
    list(POP_FRONT refusals name from to named)
    string(REPLACE "${from}" "${to}" changed "${rc}")
    string(MAKE_C_IDENTIFIER "${name}" folder)
    run(${folder} "${ids}" "${changed}")
    string(FIND "${out}" "${named}" at)
    if(NOT failed OR at EQUAL -1)
        message(FATAL_ERROR "${name}: the reader did not refuse it naming \"${named}\":\n${out}")
    endif()
endwhile()
run(computed "${ids}#define IDS_D (IDS_C + 1)\n" "${rc}")
string(FIND "${out}" "not \"#define IDS_<NAME> <number>\"" at)
if(NOT failed OR at EQUAL -1)
    message(FATAL_ERROR "an id that is no number: the reader did not refuse it:\n${out}")
endif()
message(STATUS "the reader reads the sound table exactly and refuses each broken one")
