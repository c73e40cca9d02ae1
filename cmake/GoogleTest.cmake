# GoogleTest: natively Debian's prebuilt libgtest-dev; for a cross build it is compiled from the
# sources of Debian's googletest package with the cross compiler, so it matches our runtime.
set(VANDREL_GTEST_SOURCE "/usr/src/googletest" CACHE PATH "GoogleTest source tree for cross builds")

if(CMAKE_CROSSCOMPILING OR WIN32)
    if(EXISTS "${VANDREL_GTEST_SOURCE}/CMakeLists.txt")
        set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
        set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
        set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
        add_subdirectory("${VANDREL_GTEST_SOURCE}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
        return()
    endif()
endif()
find_package(GTest REQUIRED)
