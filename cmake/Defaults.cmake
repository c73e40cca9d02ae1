# Compiler settings every Vandrel target shares: warnings as errors, sanitizers on request,
# the oldest Windows the headers declare, a statically linked runtime for Windows builds.

if(VANDREL_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=address,undefined)
endif()

# Windows 7 is the oldest Windows the program runs on, so the headers declare nothing newer: a
# call that would not load there fails to compile instead of failing at start. MinGW's own
# default is Windows 10. No min and max macros over std::min and std::max, and none of the
# headers that <windows.h> pulls in by default that a file does not include by name.
if(WIN32)
    add_compile_definitions(_WIN32_WINNT=0x0601 WINVER=0x0601 NOMINMAX WIN32_LEAN_AND_MEAN)
endif()

if(MINGW)
    # The .exe must run without any MinGW DLL beside it.
    add_link_options(-static -static-libgcc -static-libstdc++)
elseif(MSVC)
    set(CMAKE_MSVC_RUNTIME_LIBRARY "MultiThreaded$<$<CONFIG:Debug>:Debug>")
endif()

# Warnings as errors for every target of the project's own code: link it PRIVATE, so that it
# applies to the target's own sources and never reaches another target through its links.
add_library(vandrel_warnings INTERFACE)
if(MSVC)
    target_compile_options(vandrel_warnings INTERFACE /W4 /WX /utf-8 /permissive-)
    target_compile_definitions(vandrel_warnings INTERFACE _CRT_SECURE_NO_WARNINGS)
else()
    target_compile_options(vandrel_warnings INTERFACE -Wall -Wextra -Werror -Wshadow -Wconversion
                                                      -Wsign-conversion -Wformat=2)
endif()
