# The page archive embedded in the plug-in, as the binary data target lumaveil_page_archive. Three sources, in order:
# a prebuilt page folder given with LUMAVEIL_PREBUILT_PAGE_DIR; the page built from webui/ with Node.js (rebuilt whenever
# its sources change); or, on a machine without Node.js or without the page's packages, an empty archive, so that
# the editor serves only its built-in page.
set(LUMAVEIL_PREBUILT_PAGE_DIR "" CACHE PATH "A prebuilt page folder to embed instead of building webui/")
set(page_source_dir "${CMAKE_CURRENT_SOURCE_DIR}/../webui")
set(page_work_dir "${CMAKE_CURRENT_BINARY_DIR}/page")
set(page_archive "${page_work_dir}/lumaveilpage.zip")
file(MAKE_DIRECTORY "${page_work_dir}")
set(zip_page "${CMAKE_CURRENT_LIST_DIR}/ZipPage.cmake")

find_program(LUMAVEIL_NPM npm)
set(page_packages "${page_source_dir}/node_modules/.package-lock.json")
set(page_built_here OFF)

if(LUMAVEIL_PREBUILT_PAGE_DIR)
    # Globbed at configure time and checked again at every build, so a new or removed file reconfigures.
    file(GLOB_RECURSE page_files CONFIGURE_DEPENDS "${LUMAVEIL_PREBUILT_PAGE_DIR}/*")
    add_custom_command(OUTPUT "${page_archive}"
        COMMAND "${CMAKE_COMMAND}" -DPAGE_DIR=${LUMAVEIL_PREBUILT_PAGE_DIR} -DARCHIVE=${page_archive} -P "${zip_page}"
        DEPENDS ${page_files} "${zip_page}"
        COMMENT "Zipping the page in ${LUMAVEIL_PREBUILT_PAGE_DIR}"
        VERBATIM)
elseif(LUMAVEIL_NPM AND EXISTS "${page_packages}")
    set(page_built_here ON)
    set(page_dist_dir "${page_work_dir}/dist")
    file(GLOB_RECURSE page_sources CONFIGURE_DEPENDS
        "${page_source_dir}/src/*" "${page_source_dir}/scripts/*" "${LUMAVEIL_JUCE_DIR}/modules/juce_gui_extra/native/javascript/*")
    list(APPEND page_sources "${page_packages}")
    foreach(file index.html package.json tsconfig.json vite.config.ts)
        list(APPEND page_sources "${page_source_dir}/${file}")
    endforeach()
    add_custom_command(OUTPUT "${page_archive}"
        COMMAND "${CMAKE_COMMAND}" -E env "LUMAVEIL_JUCE_DIR=${LUMAVEIL_JUCE_DIR}"
            "LUMAVEIL_PAGE_GENERATED_DIR=${page_work_dir}/generated"
            "${LUMAVEIL_NPM}" run --silent build -- --outDir "${page_dist_dir}" --emptyOutDir --logLevel warn
        COMMAND "${CMAKE_COMMAND}" -DPAGE_DIR=${page_dist_dir} -DARCHIVE=${page_archive} -P "${zip_page}"
        WORKING_DIRECTORY "${page_source_dir}"
        BYPRODUCTS "${page_dist_dir}/index.html"
        DEPENDS ${page_sources} "${zip_page}"
        COMMENT "Building the page"
        VERBATIM)
else()
    if(NOT LUMAVEIL_NPM)
        set(page_missing "no Node.js/npm on this machine")
    else()
        set(page_missing "the page's packages are not installed, which scripts/setup does with npm ci in plugins/lumaveil/webui")
    endif()
    message(STATUS "LUMAVEIL: ${page_missing}; the editor will show only its built-in page")
    add_custom_command(OUTPUT "${page_archive}"
        COMMAND "${CMAKE_COMMAND}" -E rm -f "${page_archive}"
        COMMAND "${CMAKE_COMMAND}" -E touch "${page_archive}"
        COMMENT "No page build: ${page_missing}; the editor will show only its built-in page"
        VERBATIM)
endif()

# The tests of the page need to know whether, and where, it was built.
set(LUMAVEIL_PAGE_BUILT ${page_built_here} CACHE INTERNAL "Whether the build makes the page from webui/")
set(LUMAVEIL_PAGE_BUILD_DIR "${page_work_dir}/dist" CACHE INTERNAL "Where the build puts the page")

juce_add_binary_data(lumaveil_page_archive
    NAMESPACE LumaveilPage
    HEADER_NAME LumaveilPageArchive.h
    SOURCES "${page_archive}")

# The editor's asset server reads the archive.
target_link_libraries(lumaveil_processor PRIVATE lumaveil_page_archive)
target_link_libraries(Lumaveil PRIVATE lumaveil_page_archive)
