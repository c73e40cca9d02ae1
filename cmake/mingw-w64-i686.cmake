# Cross build for 32-bit Windows with Debian's MinGW-w64 (posix thread model). The 32-bit exe
# runs on 32-bit Windows and, through WOW64, on 64-bit Windows too.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(VANDREL_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
