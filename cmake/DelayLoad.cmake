# vandrel_delay_load(TARGET DEF...) links TARGET to the system DLLs the .def files name (one DLL
# a file, named as the file: user32.def is USER32) so that none is loaded with the program: each
# is loaded at the first call into it. What a program imports is resolved before WinMain runs, by
# a search that starts in the program's own folder, and so are the imports of those DLLs; a DLL
# loaded later is found by the search WinMain has narrowed by then.
#
# MSVC's linker does this itself (/DELAYLOAD, with the helper in delayimp.lib). GNU ld cannot, so
# for MinGW dlltool makes a delay-import library of each .def file, whose stubs load the DLL
# through the C runtime's helper (__delayLoadHelper2). The .def files list each function with its
# 32-bit stdcall decoration, which dlltool drops from the imported name (-k); the 64-bit build has
# no decorations and takes a copy without them. Names of the temporary objects are fixed (-t) and
# the archive deterministic, so that one commit links the same bytes on every machine. Each
# function's stub is marked used (-u): the 32-bit GNU ld drops the code of an import stub whose
# symbol nothing calls by name, as nothing does when the headers call through __imp_, and the
# delay-import table's entry points into that code until the first call.
function(vandrel_delay_load target)
    if(MSVC)
        foreach(def ${ARGN})
            get_filename_component(dll ${def} NAME_WE)
            target_link_libraries(${target} PRIVATE ${dll})
            target_link_options(${target} PRIVATE /DELAYLOAD:${dll}.dll)
        endforeach()
        target_link_libraries(${target} PRIVATE delayimp)
        return()
    endif()
    if(NOT MINGW)
        message(FATAL_ERROR "vandrel_delay_load: no delay loading for this toolchain")
    endif()
    if(NOT CMAKE_DLLTOOL)
        message(FATAL_ERROR "vandrel_delay_load: MinGW's dlltool was not found (CMAKE_DLLTOOL)")
    endif()
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/delayload)
    file(MAKE_DIRECTORY ${dir})
    set(libraries)
    foreach(def ${ARGN})
        get_filename_component(def ${def} ABSOLUTE)
        get_filename_component(dll ${def} NAME_WE)
        set(library lib${dll}_delay.a)
        if(CMAKE_SIZEOF_VOID_P EQUAL 4)
            set(input ${def})
            set(kill -k)
        else()
            set(input ${dir}/${dll}.def)
            set(kill)
            set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${def})
            file(READ ${def} text)
            string(REGEX REPLACE "@[0-9]+\n" "\n" text "${text}")
            # Written only when it changes, so that a new configure rebuilds nothing.
            set(old)
            if(EXISTS ${input})
                file(READ ${input} old)
            endif()
            if(NOT old STREQUAL text)
                file(WRITE ${input} "${text}")
            endif()
        endif()
        file(READ ${input} text)
        string(REGEX REPLACE "^.*\nEXPORTS\n" "" text "${text}")
        string(REGEX MATCHALL "[^\n]+" functions "${text}")
        foreach(function ${functions})
            if(NOT function MATCHES "^[A-Za-z_][A-Za-z0-9_]*(@[0-9]+)?$")
                message(FATAL_ERROR "${def}: '${function}' is no function name")
            endif()
            if(CMAKE_SIZEOF_VOID_P EQUAL 4)
                set(function _${function})
            endif()
            target_link_options(${target} PRIVATE LINKER:-u,${function})
        endforeach()
        # Run in the folder of its own, with a relative output name: dlltool writes its temporary
        # objects there and names the library's symbols after the output name.
        add_custom_command(OUTPUT ${dir}/${library}
                           COMMAND ${CMAKE_DLLTOOL} --deterministic-libraries ${kill} -d ${input}
                                   -y ${library} -t ${dll}_delay
                           DEPENDS ${def} ${input}
                           WORKING_DIRECTORY ${dir}
                           COMMENT "Making the delay-import library of ${dll}"
                           VERBATIM)
        list(APPEND libraries ${dir}/${library})
    endforeach()
    add_custom_target(${target}_delay_libraries DEPENDS ${libraries})
    add_dependencies(${target} ${target}_delay_libraries)
    target_link_libraries(${target} PRIVATE ${libraries})
endfunction()
