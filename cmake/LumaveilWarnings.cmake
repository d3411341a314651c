# Compiler warnings for the project's own code: the framework's recommended set, on every target that compiles it.
#
# Every library, tool, test and benchmark builds on lumaveil_juce, which passes lumaveil_warnings on to its
# consumers (and not to its own compile of the framework's modules); the plug-in, which compiles the project's
# sources beside its own copy of the modules, takes them for those sources through lumaveil_warn_own_sources.
# The framework's headers, and the SDKs it carries, are system headers: their warnings are not the project's.
#
# With LUMAVEIL_WARNINGS_AS_ERRORS (as CI builds) a warning fails the build. It is off by default, so that the new
# warnings of a newer compiler do not stop a user's build.
option(LUMAVEIL_WARNINGS_AS_ERRORS "Fail the build on a warning in the project's own code" OFF)

add_library(lumaveil_warnings INTERFACE)
target_link_libraries(lumaveil_warnings INTERFACE juce::juce_recommended_warning_flags)
if(LUMAVEIL_WARNINGS_AS_ERRORS)
    target_compile_options(lumaveil_warnings INTERFACE $<IF:$<CXX_COMPILER_ID:MSVC>,/WX,-Werror>)
endif()

# juce_core's directory is the one of every module; the two SDKs have directories of their own.
set(LUMAVEIL_JUCE_HEADER_DIRS)
foreach(headers juce_core juce_vst3_headers juce_lilv_headers)
    get_target_property(dirs ${headers} INTERFACE_INCLUDE_DIRECTORIES)
    set_property(TARGET ${headers} APPEND PROPERTY INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${dirs})
    list(APPEND LUMAVEIL_JUCE_HEADER_DIRS ${dirs})
endforeach()

# Gives the project's warnings to these sources where <target> compiles them.
function(lumaveil_warn_own_sources target)
    set_property(SOURCE ${ARGN} APPEND PROPERTY COMPILE_OPTIONS
        $<$<STREQUAL:$<TARGET_PROPERTY:NAME>,${target}>:$<TARGET_PROPERTY:lumaveil_warnings,INTERFACE_COMPILE_OPTIONS>>)
endfunction()
