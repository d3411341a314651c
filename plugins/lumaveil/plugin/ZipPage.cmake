# Zips a built page folder into the archive the plug-in embeds: its top-level entries in name order, folders as
# stored entries, files deflated, with a fixed time stamp so that the same page gives the same archive.
# Usage: cmake -DPAGE_DIR=... -DARCHIVE=... -P ZipPage.cmake
file(GLOB entries RELATIVE "${PAGE_DIR}" "${PAGE_DIR}/*")
list(SORT entries)
file(REMOVE "${ARCHIVE}")
if(NOT entries)
    message(FATAL_ERROR "No page in ${PAGE_DIR}")
endif()
execute_process(
    COMMAND "${CMAKE_COMMAND}" -E tar cf "${ARCHIVE}" --format=zip --mtime=2000-01-01 -- ${entries}
    WORKING_DIRECTORY "${PAGE_DIR}"
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Could not zip the page in ${PAGE_DIR}")
endif()
