# The web build (preset "web", Emscripten's em++): Zorvex Studio, build/web/zorvex-studio.html.
# The plug-in's code for both builds, the stand-in host and game of sim/ with a painter on an
# HTML canvas (sim/paint/raster_canvas.cpp), the preview's own code and Studio's
# (tools/studio/), linked into one WebAssembly program per build; the page runs a request in a
# fresh instance of it for each redraw, and Play one instance for a whole scene.
# tools/studio/build_page.py inlines both programs, the page's scripts and styles, the icons with
# their credit and the tables the native `zorvex-preview --describe` printed (zorvex.ini's keys,
# the icon files, the sheet's sizes, the scene's fields) into the one HTML file. Included from
# the root CMakeLists.txt.

# Emscripten's C++ library lacks the floating-point to_chars and from_chars: every source gets
# them first. C++ exceptions as WebAssembly's own, which the preview's errors are thrown as.
set(ZORVEX_WEB_COMPILE_OPTIONS -fwasm-exceptions
    "SHELL:-include ${PROJECT_SOURCE_DIR}/cmake/web_charconv.h")
add_compile_options(${ZORVEX_WEB_COMPILE_OPTIONS})

# The native build's game folder holds the icon set the page carries.
set(ZORVEX_NATIVE_GAME_DIR ${PROJECT_SOURCE_DIR}/build/native/game CACHE PATH
    "Game folder of the native build, with the icon set")

include(sim/paint/raster.cmake)
# The stand-in host and game, the plug-in's code and the preview's, once for both programs.
add_subdirectory(sim)
zorvex_add_plugin_code()
add_subdirectory(tools/preview)
add_subdirectory(tools/studio)

# zorvex_add_studio_program(NAME PLUGIN FACTORY CODE): NAME.js and NAME.wasm, the preview with the
# plug-in PLUGIN (its file name, zorvex.sf or zorvex-lite.sf) linked in, zorvex-plugin-code with
# CODE (zorvex-clock-code or zorvex-lite-code); NAME.js defines the Emscripten module factory
# FACTORY.
function(zorvex_add_studio_program name plugin factory code)
    add_executable(${name} ${STANDIN_LINKED_LOADER_SOURCES})
    target_compile_definitions(${name} PRIVATE ZORVEX_LINKED_PLUGIN="${plugin}")
    target_link_libraries(${name} PRIVATE zorvex-studio-code zorvex-preview-code
        zorvex-plugin-code ${code})
    # The fixed game addresses (0x58DB60, 0xB7CDB4) lie below the data at 16 MiB. The page
    # runs each redraw's request in a fresh instance (tools/studio/request_web.cpp; the tests
    # call the preview's main there too), and reads zorvex.ini texts with the plug-in's reader
    # (tools/studio/ini_reader.cpp) in one instance it keeps; Play starts the plug-in once in an
    # instance of its own and steps it frame by frame (tools/studio/play_web.cpp).
    target_link_options(${name} PRIVATE
        -fwasm-exceptions
        -sENVIRONMENT=web
        -sMODULARIZE=1
        -sEXPORT_NAME=${factory}
        -sINVOKE_RUN=0
        -sEXIT_RUNTIME=0
        -sFORCE_FILESYSTEM=1
        -sEXPORTED_FUNCTIONS=_main,_zorvexRun,_zorvexReadIni,_malloc,_free,_zorvexPlayStart,_zorvexPlayStep,_zorvexPlayOutput
        -sEXPORTED_RUNTIME_METHODS=FS,callMain,UTF8ToString,ccall
        -sGLOBAL_BASE=16777216
        -sINITIAL_MEMORY=67108864
        -sALLOW_MEMORY_GROWTH=1
        -sDYNAMIC_EXECUTION=0
        # The plug-in's monotonic clock is the stand-in's (sim/loader/clock_import_web.cpp).
        -Wl,--wrap=clock_gettime
        --js-library ${PROJECT_SOURCE_DIR}/sim/paint/raster_canvas.js)
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS
        ${PROJECT_SOURCE_DIR}/sim/paint/raster_canvas.js)
endfunction()

zorvex_add_studio_program(zorvex-studio-full zorvex.sf ZorvexStudioFull zorvex-clock-code)
zorvex_add_studio_program(zorvex-studio-lite zorvex-lite.sf ZorvexStudioLite zorvex-lite-code)

# The page: one HTML file with everything inlined.
set(studio_dir ${PROJECT_SOURCE_DIR}/tools/studio)
file(GLOB studio_sources CONFIGURE_DEPENDS ${studio_dir}/*.js ${studio_dir}/*.css
    ${studio_dir}/*.html)
# The presets of its menu: the example themes.
file(GLOB studio_themes CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/themes/*.ini)
set(ZORVEX_STUDIO_PAGE ${PROJECT_BINARY_DIR}/zorvex-studio.html)
add_custom_command(OUTPUT ${ZORVEX_STUDIO_PAGE}
    COMMAND python3 ${studio_dir}/build_page.py
        --page ${studio_dir}
        --program full=$<TARGET_FILE:zorvex-studio-full>
        --program lite=$<TARGET_FILE:zorvex-studio-lite>
        --icons ${ZORVEX_NATIVE_GAME_DIR}/SAMPFUNCS/weapons_icons
        --tables ${ZORVEX_NATIVE_GAME_DIR}/../zorvex-tables.json
        --themes ${PROJECT_SOURCE_DIR}/docs/themes
        --version ${PROJECT_VERSION}
        --out ${ZORVEX_STUDIO_PAGE}
    DEPENDS zorvex-studio-full zorvex-studio-lite ${studio_sources} ${studio_themes}
        ${studio_dir}/build_page.py
        ${ZORVEX_NATIVE_GAME_DIR}/SAMPFUNCS/weapons_icons/star.png
        ${ZORVEX_NATIVE_GAME_DIR}/../zorvex-tables.json
    COMMENT "Inlining Zorvex Studio into zorvex-studio.html")
add_custom_target(studio-page ALL DEPENDS ${ZORVEX_STUDIO_PAGE})
