# The page archive: the page's build (webui/dist) zipped at build time, or an empty archive when there is no build,
# so that the editor serves only its built-in page. Embedded as the binary data target lumaveil_page_archive.
set(LUMAVEIL_PAGE_DIST_DIR "${CMAKE_CURRENT_SOURCE_DIR}/../webui/dist" CACHE PATH "The page build that the plug-in embeds")
set(page_dist_dir "${LUMAVEIL_PAGE_DIST_DIR}")
set(page_archive "${CMAKE_CURRENT_BINARY_DIR}/page/lumaveilpage.zip")
file(MAKE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/page")

# Globbed at configure time and checked again at every build, so a new or removed page build reconfigures.
file(GLOB_RECURSE page_files CONFIGURE_DEPENDS "${page_dist_dir}/*")
if(page_files)
    file(GLOB page_top_level RELATIVE "${page_dist_dir}" "${page_dist_dir}/*")
    list(SORT page_top_level)
    add_custom_command(OUTPUT "${page_archive}"
        COMMAND "${CMAKE_COMMAND}" -E rm -f "${page_archive}"
        COMMAND "${CMAKE_COMMAND}" -E tar cf "${page_archive}" --format=zip -- ${page_top_level}
        WORKING_DIRECTORY "${page_dist_dir}"
        DEPENDS ${page_files}
        COMMENT "Zipping the page build"
        VERBATIM)
else()
    add_custom_command(OUTPUT "${page_archive}"
        COMMAND "${CMAKE_COMMAND}" -E rm -f "${page_archive}"
        COMMAND "${CMAKE_COMMAND}" -E touch "${page_archive}"
        COMMENT "No page build: embedding an empty page archive"
        VERBATIM)
endif()

juce_add_binary_data(lumaveil_page_archive
    NAMESPACE LumaveilPage
    HEADER_NAME LumaveilPageArchive.h
    SOURCES "${page_archive}")

# The editor's asset server reads the archive.
target_link_libraries(lumaveil_processor PRIVATE lumaveil_page_archive)
target_link_libraries(Lumaveil PRIVATE lumaveil_page_archive)
