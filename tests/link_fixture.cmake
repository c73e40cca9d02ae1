# Makes, under ROOT, one folder per length in LENGTHS (the length of the folder's Windows path
# Z:\... under Wine; 0 for a short one), each holding a one-track list a.txt and a symbolic link
# a_csv.csv to it; and two folders whose a_csv.csv is a symbolic link to another file: "pair",
# where it leads to the list b.txt beside a.txt, and "keep", where it leads to keep.txt; and
# "alias", a symbolic link to the folder "pair".
# Wine cannot make symbolic links itself, so the Windows build's tests find theirs made here.
#   cmake -DROOT=<folder> -DLENGTHS=0,250,... -P link_fixture.cmake
string(REPLACE "," ";" LENGTHS "${LENGTHS}")
file(REMOVE_RECURSE ${ROOT})
file(MAKE_DIRECTORY ${ROOT})
string(REPLACE "/" "\\" windowsRoot "Z:${ROOT}")
string(LENGTH "${windowsRoot}\\f" shortest)
foreach(length ${LENGTHS})
    set(name f)
    if(length GREATER shortest)
        math(EXPR padding "${length} - ${shortest}")
        string(REPEAT x ${padding} pad)
        string(APPEND name ${pad})
    endif()
    file(MAKE_DIRECTORY ${ROOT}/${name})
    file(WRITE ${ROOT}/${name}/a.txt "[A/B]\r\n1 x\r\n")
    file(CREATE_LINK a.txt ${ROOT}/${name}/a_csv.csv SYMBOLIC)
endforeach()
foreach(name pair keep)
    file(MAKE_DIRECTORY ${ROOT}/${name})
    file(WRITE ${ROOT}/${name}/a.txt "[A/a]\r\n1 x\r\n")
endforeach()
file(WRITE ${ROOT}/pair/b.txt "[B/b]\r\n1 y\r\n")
file(CREATE_LINK b.txt ${ROOT}/pair/a_csv.csv SYMBOLIC)
file(WRITE ${ROOT}/keep/keep.txt "not a table\r\n")
file(CREATE_LINK keep.txt ${ROOT}/keep/a_csv.csv SYMBOLIC)
# And in "devices", what is no file on disk: zero.txt, a symbolic link to /dev/zero, and
# fifo.txt, a FIFO (Wine can make neither).
file(MAKE_DIRECTORY ${ROOT}/devices)
file(CREATE_LINK /dev/zero ${ROOT}/devices/zero.txt SYMBOLIC)
execute_process(COMMAND mkfifo ${ROOT}/devices/fifo.txt RESULT_VARIABLE made)
if(NOT made EQUAL 0)
    message(FATAL_ERROR "mkfifo ${ROOT}/devices/fifo.txt failed: ${made}")
endif()
file(CREATE_LINK pair ${ROOT}/alias SYMBOLIC)
