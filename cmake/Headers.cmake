# Include folders that hold one library's headers and nothing else of the tree.
#
#   vandrel_include_root(TARGET SCOPE HEADER...)
#
# Gives TARGET (with SCOPE: PUBLIC, PRIVATE or INTERFACE) an include folder of its own in which
# each HEADER (named relative to the current source folder) sits under its path from the
# project root, so that "text/sjis.h" is written as everywhere else. The project root itself is
# on no include path: a file sees only the headers of the libraries it links, and an include
# across the layering fails to compile as a call across it fails to link. Each header there is
# a one-line forward to the real one, so compiler messages, editors and rebuilds see the file in
# the source tree; nothing needs links, which a Windows host may not allow.
function(vandrel_include_root target scope)
    set(root ${PROJECT_BINARY_DIR}/include/${target})
    set(wanted)
    foreach(header ${ARGN})
        set(real ${CMAKE_CURRENT_SOURCE_DIR}/${header})
        file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${real})
        # Rewritten only when it changes, so a new configure rebuilds nothing.
        file(CONFIGURE OUTPUT ${root}/${name} CONTENT "#include \"${real}\"\n")
        list(APPEND wanted ${root}/${name})
    endforeach()
    # A header no longer named must not stay reachable.
    file(GLOB_RECURSE present LIST_DIRECTORIES false ${root}/*)
    foreach(file ${present})
        if(NOT file IN_LIST wanted)
            file(REMOVE ${file})
        endif()
    endforeach()
    target_include_directories(${target} ${scope} ${root})
endfunction()
