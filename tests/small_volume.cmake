# Mounts a file system of 64 KiB at DIR (ACTION=mount), or unmounts it (ACTION=umount), for the
# tests of a disk that fills up part-way through a table. Mounting needs root (or the right to
# mount) and a Linux host; where it cannot be done, the marker file is missing and those tests
# skip, saying why.
#   cmake -DACTION=mount|umount -DDIR=<folder> -P small_volume.cmake
if(ACTION STREQUAL "mount")
    file(MAKE_DIRECTORY ${DIR})
    execute_process(COMMAND mount -t tmpfs -o size=64k vandrel-small ${DIR}
                    RESULT_VARIABLE failed ERROR_VARIABLE why OUTPUT_QUIET)
    if(failed)
        message(STATUS "no small file system at ${DIR}: ${why}")
    else()
        file(WRITE ${DIR}/mounted "a 64 KiB file system for the full-disk tests\n")
    endif()
else()
    if(EXISTS ${DIR}/mounted)
        execute_process(COMMAND umount ${DIR} RESULT_VARIABLE failed)
    endif()
endif()
