# cmake -DOBJDUMP=<objdump> -DEXE=<Vandrel.exe> -P check_imports.cmake
# Fails when the executable is not a GUI program or imports any DLL but KERNEL32 and the C
# runtime. What an exe imports is resolved before WinMain narrows the DLL search, and so are the
# imports of those DLLs, by a search that starts in the exe's folder: the Downloads folder a zip
# is unpacked into. So every other system DLL is delay-loaded (ui/delayload/), or loaded by
# WinMain itself once the search is narrowed (the common controls); one of the delay-loaded DLLs
# coming back as an import is named as such. A MinGW runtime DLL, which the user's machine lacks,
# fails too.
cmake_minimum_required(VERSION 3.25)
set(allowed KERNEL32.dll msvcrt.dll)
set(delayed USER32.dll SHELL32.dll ole32.dll)
execute_process(COMMAND ${OBJDUMP} -p ${EXE} OUTPUT_VARIABLE headers RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "${OBJDUMP} could not read ${EXE}")
endif()
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
if(NOT imports)
    message(FATAL_ERROR "no imports found in ${EXE}: not a PE executable?")
endif()
string(TOLOWER "${allowed}" allowedLower)
string(TOLOWER "${delayed}" delayedLower)
foreach(line ${imports})
    string(REGEX REPLACE "^DLL Name: *" "" dll "${line}")
    string(STRIP "${dll}" dll)
    string(TOLOWER "${dll}" dllLower)
    if(dllLower IN_LIST delayedLower)
        message(FATAL_ERROR "${EXE} imports ${dll}, which must be delay-loaded "
                            "(is a function it calls missing from ui/delayload/, or the DLL linked directly?)")
    endif()
    if(NOT dllLower IN_LIST allowedLower)
        message(FATAL_ERROR "${EXE} imports ${dll}; it may import only ${allowed}")
    endif()
endforeach()
if(NOT headers MATCHES "Subsystem[ \t]+00000002")
    message(FATAL_ERROR "${EXE} is not a Windows GUI program")
endif()
# The delay-loaded DLLs are named in the executable's delay-import descriptors, which GNU ld does
# not enter in the header's Delay Import Directory and objdump does not show.
string(REPLACE "." "\\." pattern "${delayed}")
string(REPLACE ";" "|" pattern "${pattern}")
file(STRINGS ${EXE} names REGEX "^(${pattern})$")
message(STATUS "${EXE}: ${imports}; delay-loaded: ${names}")
