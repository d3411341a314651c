# Installs the plug-ins and lumaveil-render where Linux hosts and shells look for them:
#   cmake --install build                               the system folders under the prefix (/usr/local by
#                                                       default): lib/vst3, lib/lv2 and bin
#   cmake --install build --prefix ~ --component user   the user's own ~/.vst3, ~/.lv2 and ~/.local/bin
set(LUMAVEIL_VST3_INSTALL_DIR "lib/vst3" CACHE STRING "Folder of the VST3 bundle in a system install")
set(LUMAVEIL_LV2_INSTALL_DIR "lib/lv2" CACHE STRING "Folder of the LV2 bundle in a system install")

function(lumaveil_install vst3_dir lv2_dir bin_dir)
    install(DIRECTORY "$<GENEX_EVAL:$<TARGET_PROPERTY:Lumaveil_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>"
        DESTINATION "${vst3_dir}" USE_SOURCE_PERMISSIONS ${ARGN})
    install(DIRECTORY "$<GENEX_EVAL:$<TARGET_PROPERTY:Lumaveil_LV2,JUCE_PLUGIN_ARTEFACT_FILE>>"
        DESTINATION "${lv2_dir}" USE_SOURCE_PERMISSIONS ${ARGN})
    install(TARGETS lumaveil-render RUNTIME DESTINATION "${bin_dir}" ${ARGN})
endfunction()

lumaveil_install("${LUMAVEIL_VST3_INSTALL_DIR}" "${LUMAVEIL_LV2_INSTALL_DIR}" bin COMPONENT system)
lumaveil_install(.vst3 .lv2 .local/bin COMPONENT user EXCLUDE_FROM_ALL)
