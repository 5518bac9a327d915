# The plug-in: the same sources make both deliverables; the clock build adds the clock line, which
# only the file in ZORVEX_CLOCK_SOURCES tells apart.
# zorvex.ini's reader, the file's bytes and the settings they give: the plug-in, zorvex-check and
# the fuzz target link it.
set(ZORVEX_SETTINGS_SOURCES
    ${PROJECT_SOURCE_DIR}/settings/config.cpp
    ${PROJECT_SOURCE_DIR}/settings/config_bytes.cpp
    ${PROJECT_SOURCE_DIR}/settings/config_keys.cpp
    ${PROJECT_SOURCE_DIR}/settings/utf16.cpp)
# The rest of the plug-in but the clock's file.
set(ZORVEX_PLUGIN_SOURCES
    ${PROJECT_SOURCE_DIR}/shell/plugin.cpp
    ${PROJECT_SOURCE_DIR}/host/host_api.cpp
    ${PROJECT_SOURCE_DIR}/host/game_state.cpp
    ${PROJECT_SOURCE_DIR}/settings/config_file.cpp
    ${PROJECT_SOURCE_DIR}/hud/theme_handover.cpp
    ${PROJECT_SOURCE_DIR}/hud/canvas.cpp
    ${PROJECT_SOURCE_DIR}/hud/layout.cpp
    ${PROJECT_SOURCE_DIR}/hud/fonts.cpp
    ${PROJECT_SOURCE_DIR}/hud/icons.cpp
    ${PROJECT_SOURCE_DIR}/hud/icon_file_stamp.cpp
    ${PROJECT_SOURCE_DIR}/hud/print.cpp
    ${PROJECT_SOURCE_DIR}/hud/motion.cpp
    ${PROJECT_SOURCE_DIR}/hud/motion_clock.cpp
    ${PROJECT_SOURCE_DIR}/hud/bars.cpp
    ${PROJECT_SOURCE_DIR}/hud/status_lines.cpp
    ${PROJECT_SOURCE_DIR}/hud/panel_elements.cpp
    ${PROJECT_SOURCE_DIR}/hud/frame.cpp)
# The one file that reads ZORVEX_CLOCK: the clock text and the clock line.
set(ZORVEX_CLOCK_SOURCES ${PROJECT_SOURCE_DIR}/hud/clock_line.cpp)

# Compile options every build of the plug-in code shares.
function(zorvex_plugin_compile_options target)
    set_target_properties(${target} PROPERTIES
        CXX_STANDARD 17
        CXX_EXTENSIONS OFF
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
    # The arithmetic must round the same on every target: no fused multiply-add.
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -ffp-contract=off)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT WIN32)
        # Without unique symbols the module unloads, and a new load starts fresh.
        target_compile_options(${target} PRIVATE -fno-gnu-unique)
    endif()
    if(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 4)
        # SSE, not x87 extended precision, so that the scaled pixels and the single-precision
        # bars round as on x86-64. The host's threads may enter with the stack aligned to 4 bytes
        # only, so functions that need more realign it themselves.
        target_compile_options(${target} PRIVATE -msse2 -mfpmath=sse -mincoming-stack-boundary=2)
    endif()
endfunction()

# The plug-in's code as libraries, once in a build, for both modules, the tests and Studio's
# programs:
# - zorvex-settings: zorvex.ini's reader;
# - zorvex-settings-description: what tools alone learn of the keys (settings/config_description.cpp);
# - zorvex-plugin-code: the code both deliverables share, compiled once;
# - zorvex-clock-code and zorvex-lite-code: the clock's file with the clock line and without.
# A whole plug-in is zorvex-plugin-code with one of the last two.
function(zorvex_add_plugin_code)
    add_library(zorvex-settings STATIC ${ZORVEX_SETTINGS_SOURCES})
    add_library(zorvex-settings-description STATIC
        ${PROJECT_SOURCE_DIR}/settings/config_description.cpp)
    target_link_libraries(zorvex-settings-description PUBLIC zorvex-settings)
    add_library(zorvex-plugin-code OBJECT ${ZORVEX_PLUGIN_SOURCES})
    target_link_libraries(zorvex-plugin-code PUBLIC zorvex-settings)
    add_library(zorvex-clock-code OBJECT ${ZORVEX_CLOCK_SOURCES})
    target_compile_definitions(zorvex-clock-code PRIVATE ZORVEX_CLOCK)
    add_library(zorvex-lite-code OBJECT ${ZORVEX_CLOCK_SOURCES})
    foreach(code zorvex-settings zorvex-settings-description zorvex-plugin-code zorvex-clock-code
            zorvex-lite-code)
        zorvex_plugin_compile_options(${code})
        # Linked into the modules.
        set_target_properties(${code} PROPERTIES POSITION_INDEPENDENT_CODE ON)
        target_include_directories(${code} INTERFACE ${PROJECT_SOURCE_DIR})
    endforeach()
endfunction()

# zorvex_add_plugin(NAME CODE): the module NAME, zorvex-plugin-code with CODE (zorvex-clock-code
# or zorvex-lite-code).
function(zorvex_add_plugin name code)
    add_library(${name} MODULE)
    target_link_libraries(${name} PRIVATE zorvex-plugin-code ${code})
    set_target_properties(${name} PROPERTIES PREFIX "")
    if(WIN32)
        # The host loads plug-ins by their .sf extension. The plug-in exports nothing: DllMain is
        # its entry, and it makes itself known through initPlugin.
        set_target_properties(${name} PROPERTIES SUFFIX .sf)
        target_link_options(${name} PRIVATE -Wl,--exclude-all-symbols)
        # The host's import library: the g++ names the code refers to, bound to the host's
        # Microsoft-decorated exports (cmake/msvc_host.cmake).
        add_dependencies(${name} host-names)
        target_link_libraries(${name} PRIVATE ${ZORVEX_HOST_IMPORT_LIBRARY})
    else()
        target_link_libraries(${name} PRIVATE standin-host)
    endif()
endfunction()
