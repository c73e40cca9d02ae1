# Makes DIR/tables/locked_csv.csv, an old table that no one may replace, not even root: marked
# immutable (chattr +i), with the marker file DIR/made beside the folder (ACTION=make); or lifts
# the mark and removes DIR (ACTION=clear), so the build tree stays removable. Marking needs root
# (CAP_LINUX_IMMUTABLE) and a file system that keeps the mark; where it cannot be done, the
# marker is missing and the tests that need the table skip, saying why.
#   cmake -DACTION=make|clear -DDIR=<folder> -P immutable_table.cmake
# A mark left by an earlier run that was ended before its cleanup goes first either way.
if(EXISTS ${DIR}/tables/locked_csv.csv)
    execute_process(COMMAND chattr -i ${DIR}/tables/locked_csv.csv OUTPUT_QUIET ERROR_QUIET)
endif()
file(REMOVE_RECURSE ${DIR})
if(ACTION STREQUAL "make")
    file(MAKE_DIRECTORY ${DIR}/tables)
    file(WRITE ${DIR}/tables/locked_csv.csv "old,table,no one may replace\r\n")
    execute_process(COMMAND chattr +i ${DIR}/tables/locked_csv.csv
                    RESULT_VARIABLE failed ERROR_VARIABLE why OUTPUT_QUIET)
    if(failed)
        message(STATUS "no immutable table in ${DIR}: ${why}")
    else()
        file(WRITE ${DIR}/made "an immutable table for the tests of a table no one may replace\n")
    endif()
endif()
