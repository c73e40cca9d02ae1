# cmake -DOBJDUMP=<objdump> -DEXE=<Vandrel.exe> -P check_imports.cmake
# Fails when the executable is not a GUI program or imports any DLL but the system's own that
# Vandrel uses (a MinGW runtime DLL, say, would be missing on the user's machine). Each of those
# is one of the KnownDLLs, which the system always takes from its own folder: the imports of an
# import are resolved before WinMain narrows the DLL search, with the exe's folder searched
# first, so a DLL that is not known (the common controls, which WinMain loads itself) must never
# come back as an import.
cmake_minimum_required(VERSION 3.25)
set(allowed KERNEL32.dll USER32.dll SHELL32.dll ole32.dll msvcrt.dll)
execute_process(COMMAND ${OBJDUMP} -p ${EXE} OUTPUT_VARIABLE headers RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "${OBJDUMP} could not read ${EXE}")
endif()
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
if(NOT imports)
    message(FATAL_ERROR "no imports found in ${EXE}: not a PE executable?")
endif()
string(TOLOWER "${allowed}" allowed)
foreach(line ${imports})
    string(REGEX REPLACE "^DLL Name: *" "" dll "${line}")
    string(STRIP "${dll}" dll)
    string(TOLOWER "${dll}" dll)
    if(NOT dll IN_LIST allowed)
        message(FATAL_ERROR "${EXE} imports ${dll}, which is not one of: ${allowed}")
    endif()
endforeach()
if(NOT headers MATCHES "Subsystem[ \t]+00000002")
    message(FATAL_ERROR "${EXE} is not a Windows GUI program")
endif()
message(STATUS "${EXE}: ${imports}")
