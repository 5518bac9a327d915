# The web build (preset "web", Emscripten's em++): Zorvex Studio, build/web/zorvex-studio.html.
# The plug-in's own sources in both builds, the stand-in host and game of sim/ with a painter on
# an HTML canvas (sim/paint/raster_canvas.cpp), and the preview's own code, linked into one WebAssembly
# program per build; the page runs the preview's entry in a fresh instance of it for each redraw.
# tools/studio/build_page.py inlines both programs, the page's scripts and styles, the icons
# with their credit and the tables the native `zorvex-preview --describe` printed (zorvex.ini's
# keys, the icon files, the sheet's sizes, the scene's defaults) into the one HTML file. Included
# from the root CMakeLists.txt.

# Emscripten's C++ library lacks the floating-point to_chars and from_chars: every source gets
# them first. C++ exceptions as WebAssembly's own, which the preview's errors are thrown as.
set(ZORVEX_WEB_COMPILE_OPTIONS -fwasm-exceptions
    "SHELL:-include ${PROJECT_SOURCE_DIR}/cmake/web_charconv.h")
add_compile_options(${ZORVEX_WEB_COMPILE_OPTIONS})

# The native build's game folder holds the icon set the page carries.
set(ZORVEX_NATIVE_GAME_DIR ${PROJECT_SOURCE_DIR}/build/native/game CACHE PATH
    "Game folder of the native build, with the icon set")

include(sim/paint/raster.cmake)

# The stand-in host and game, and the preview's code, once for both programs.
add_library(studio-host STATIC
    ${PROJECT_SOURCE_DIR}/sim/host/trace.cpp
    ${PROJECT_SOURCE_DIR}/sim/host/host_events.cpp
    ${PROJECT_SOURCE_DIR}/sim/host/host_services.cpp
    ${PROJECT_SOURCE_DIR}/sim/host/host_lock_posix.cpp
    ${PROJECT_SOURCE_DIR}/sim/host/host_members.cpp
    ${PROJECT_SOURCE_DIR}/sim/game/game_objects.cpp
    ${PROJECT_SOURCE_DIR}/sim/game/fixed_memory.cpp
    ${PROJECT_SOURCE_DIR}/sim/game/fixed_memory_web.cpp
    ${PROJECT_SOURCE_DIR}/sim/host/texture_source.cpp
    ${PROJECT_SOURCE_DIR}/sim/host/texture_source_raster.cpp
    ${PROJECT_SOURCE_DIR}/sim/host/host_drawing_raster.cpp
    ${PROJECT_SOURCE_DIR}/tools/preview/main.cpp
    ${PROJECT_SOURCE_DIR}/tools/preview/options.cpp
    ${PROJECT_SOURCE_DIR}/tools/preview/describe.cpp
    ${PROJECT_SOURCE_DIR}/tools/preview/platform_web.cpp
    ${PROJECT_SOURCE_DIR}/tools/preview/sheet_sizes.cpp
    ${PROJECT_SOURCE_DIR}/tools/preview/layout_report.cpp
    ${PROJECT_SOURCE_DIR}/tools/preview/panel_crop.cpp
    ${PROJECT_SOURCE_DIR}/tools/preview/sheet.cpp
    ${PROJECT_SOURCE_DIR}/tools/preview/sheet_layout.cpp)
target_include_directories(studio-host PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_definitions(studio-host PRIVATE ZORVEX_RENDER_THREAD=0)
target_link_libraries(studio-host PUBLIC zorvex-raster)

# zorvex_add_studio_program(NAME PLUGIN FACTORY [CLOCK]): NAME.js and NAME.wasm, the preview with
# the plug-in PLUGIN (its file name, zorvex.sf or zorvex-lite.sf) linked in; NAME.js defines the
# Emscripten module factory FACTORY.
function(zorvex_add_studio_program name plugin factory)
    cmake_parse_arguments(STUDIO "CLOCK" "" "" ${ARGN})
    add_library(${name}-plugin STATIC ${ZORVEX_PLUGIN_SOURCES})
    zorvex_plugin_compile_options(${name}-plugin)
    if(STUDIO_CLOCK)
        target_compile_definitions(${name}-plugin PRIVATE ZORVEX_CLOCK)
    endif()
    add_executable(${name} ${PROJECT_SOURCE_DIR}/sim/loader/plugin_loader.cpp
        ${PROJECT_SOURCE_DIR}/sim/loader/plugin_loader_web.cpp
        ${PROJECT_SOURCE_DIR}/sim/loader/plugin_config_posix.cpp
        ${PROJECT_SOURCE_DIR}/tools/studio/ini_reader.cpp)
    target_compile_definitions(${name} PRIVATE ZORVEX_LINKED_PLUGIN="${plugin}")
    target_link_libraries(${name} PRIVATE studio-host ${name}-plugin)
    # The fixed game addresses (0x58DB60, 0xB7CDB4) lie below the data at 16 MiB. The page
    # calls the preview's main itself, in a fresh instance for each run, and reads zorvex.ini
    # texts with the plug-in's reader (tools/studio/ini_reader.cpp) in one instance it keeps.
    target_link_options(${name} PRIVATE
        -fwasm-exceptions
        -sENVIRONMENT=web
        -sMODULARIZE=1
        -sEXPORT_NAME=${factory}
        -sINVOKE_RUN=0
        -sEXIT_RUNTIME=0
        -sFORCE_FILESYSTEM=1
        -sEXPORTED_FUNCTIONS=_main,_zorvexReadIni,_malloc,_free
        -sEXPORTED_RUNTIME_METHODS=FS,callMain,UTF8ToString
        -sGLOBAL_BASE=16777216
        -sINITIAL_MEMORY=67108864
        -sALLOW_MEMORY_GROWTH=1
        -sDYNAMIC_EXECUTION=0
        --js-library ${PROJECT_SOURCE_DIR}/sim/paint/raster_canvas.js)
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS
        ${PROJECT_SOURCE_DIR}/sim/paint/raster_canvas.js)
endfunction()

zorvex_add_studio_program(zorvex-studio-full zorvex.sf ZorvexStudioFull CLOCK)
zorvex_add_studio_program(zorvex-studio-lite zorvex-lite.sf ZorvexStudioLite)

# The page: one HTML file with everything inlined.
set(studio_dir ${PROJECT_SOURCE_DIR}/tools/studio)
file(GLOB studio_sources CONFIGURE_DEPENDS ${studio_dir}/*.js ${studio_dir}/*.css
    ${studio_dir}/*.html)
set(ZORVEX_STUDIO_PAGE ${PROJECT_BINARY_DIR}/zorvex-studio.html)
add_custom_command(OUTPUT ${ZORVEX_STUDIO_PAGE}
    COMMAND python3 ${studio_dir}/build_page.py
        --page ${studio_dir}
        --program full=$<TARGET_FILE:zorvex-studio-full>
        --program lite=$<TARGET_FILE:zorvex-studio-lite>
        --icons ${ZORVEX_NATIVE_GAME_DIR}/SAMPFUNCS/weapons_icons
        --tables ${ZORVEX_NATIVE_GAME_DIR}/../zorvex-tables.json
        --version ${PROJECT_VERSION}
        --out ${ZORVEX_STUDIO_PAGE}
    DEPENDS zorvex-studio-full zorvex-studio-lite ${studio_sources} ${studio_dir}/build_page.py
        ${ZORVEX_NATIVE_GAME_DIR}/SAMPFUNCS/weapons_icons/star.png
        ${ZORVEX_NATIVE_GAME_DIR}/../zorvex-tables.json
    COMMENT "Inlining Zorvex Studio into zorvex-studio.html")
add_custom_target(studio-page ALL DEPENDS ${ZORVEX_STUDIO_PAGE})
