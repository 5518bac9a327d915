# The web build (preset "web", Emscripten's em++): Zorvex Studio, build/web/zorvex-studio.html.
# The plug-in's code for both builds, the stand-in host and game of sim/ with a painter on an
# HTML canvas (sim/paint/raster_canvas.cpp), the preview's own code and Studio's
# (tools/studio/), linked into one WebAssembly program per build; the page runs a request in a
# fresh instance of it for each redraw, and Play one instance for a whole scene.
# tools/studio/build_page.py inlines both programs, the page's scripts and styles, the icons with
# their credit and the tables the native `zorvex-preview --describe` printed (zorvex.ini's keys,
# the icon files, the sheet's sizes, the scene's fields) into the one HTML file. Included from
# the root CMakeLists.txt.

# The preset "web" sets the flags of every source (CMAKE_CXX_FLAGS): C++ exceptions as
# WebAssembly's own, which the preview's errors are thrown as, and cmake/web_charconv.h first,
# since Emscripten's C++ library lacks the floating-point to_chars and from_chars.
if(NOT CMAKE_CXX_FLAGS MATCHES "-fwasm-exceptions")
    message(FATAL_ERROR "The web build takes its flags from its preset: cmake --preset web")
endif()

# The native build's icon set and tables, which the page carries (cmake/build_package.cmake).
zorvex_require_package(ZorvexNative "make native")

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
    # The loader, which names the plug-in, is the one source each program compiles itself; an
    # object library, so that it links after the plug-in's code, as the programs always have.
    add_library(${name}-loader OBJECT ${STANDIN_LINKED_LOADER_SOURCE})
    target_compile_definitions(${name}-loader PRIVATE ZORVEX_LINKED_PLUGIN="${plugin}")
    target_link_libraries(${name}-loader PUBLIC standin-loader)
    add_executable(${name})
    target_link_libraries(${name} PRIVATE zorvex-studio-code zorvex-preview-code zorvex-plugin-code
        ${code} ${name}-loader standin-linked-clock)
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
        --icons ${ZorvexNative_ICON_DIR}
        --tables ${ZorvexNative_TABLES}
        --themes ${PROJECT_SOURCE_DIR}/docs/themes
        --version ${PROJECT_VERSION}
        --out ${ZORVEX_STUDIO_PAGE}
    DEPENDS zorvex-studio-full zorvex-studio-lite ${studio_sources} ${studio_themes}
        ${studio_dir}/build_page.py ${ZorvexNative_ICON_SET} ${ZorvexNative_TABLES}
    COMMENT "Inlining Zorvex Studio into zorvex-studio.html")
add_custom_target(studio-page ALL DEPENDS ${ZORVEX_STUDIO_PAGE})
# What the Windows build's release and the native build's tests take from this one.
zorvex_write_package(ZorvexWeb STUDIO_PAGE ${ZORVEX_STUDIO_PAGE})
