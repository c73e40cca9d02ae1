# A cross build's test executables run under Wine, in a prefix of the build's own made for the
# build's architecture, with code page 932 (cmake/wine-run.sh).
if(CMAKE_CROSSCOMPILING AND WIN32 AND CMAKE_HOST_UNIX)
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
        set(arch win32)
    else()
        set(arch win64)
    endif()
    # Read by scripts/lib/wine.sh, which runs the build's ctest and its programs.
    set(VANDREL_WINE_ARCH ${arch} CACHE INTERNAL "Wine architecture of this build")
    if(VANDREL_TESTS)
        find_program(VANDREL_WINE NAMES wine64 wine REQUIRED)
    endif()
    set(CMAKE_CROSSCOMPILING_EMULATOR
        "${CMAKE_CURRENT_LIST_DIR}/wine-run.sh;--arch=${arch};${CMAKE_BINARY_DIR}/wineprefix")
    unset(arch)
endif()
