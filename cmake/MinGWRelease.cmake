# What a MinGW link writes into an executable beyond the program. The linker's time stamp would
# make two builds of one commit differ, and the debug sections of the static runtime are most of
# the file; a Release link writes neither, so the same commit gives the same bytes.
if(MINGW)
    add_link_options(-Wl,--no-insert-timestamp $<$<CONFIG:Release>:-s>)
endif()
