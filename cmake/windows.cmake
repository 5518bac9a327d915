# The Windows build (configured with cmake/mingw-i686.cmake, preset "windows"): the plug-ins
# zorvex.sf and zorvex-lite.sf, the stand-in host SAMPFUNCS.asi they import from (in Microsoft's
# C++ ABI, cmake/msvc_host.cmake) and its core zorvex-standin.dll, the loader zorvex-preview.exe,
# the programs the Wine load tests and the Wine bench run, and the release zip (target dist).
# Included from the root CMakeLists.txt.

# Every module needs only system DLLs (the plug-ins SAMPFUNCS.asi too): the C and C++ runtimes
# are linked in.
foreach(kind EXE SHARED MODULE)
    string(APPEND CMAKE_${kind}_LINKER_FLAGS " -static-libgcc -static-libstdc++ -static")
endforeach()
# Static libgcc would export its unwinder's names from a DLL; only what the code marks is
# exported.
string(APPEND CMAKE_SHARED_LINKER_FLAGS " -Wl,--exclude-all-symbols")

# The same bytes from every clone and build folder: no link time in the PE header, and no path
# of the clone or the build folder in the code or its debug information (__FILE__ included).
foreach(kind EXE SHARED MODULE)
    string(APPEND CMAKE_${kind}_LINKER_FLAGS " -Wl,--no-insert-timestamp")
endforeach()
# GCC takes the last matching map first, so the build folder (inside the clone) is named as such.
string(APPEND CMAKE_CXX_FLAGS
    " -ffile-prefix-map=${PROJECT_SOURCE_DIR}=." " -ffile-prefix-map=${PROJECT_BINARY_DIR}=build")

include(cmake/version_resource.cmake)
include(sim/paint/raster.cmake)
add_subdirectory(sim)
include(cmake/msvc_host.cmake)
zorvex_add_plugin_code()
zorvex_add_plugin(zorvex zorvex-clock-code)
zorvex_add_plugin(zorvex-lite zorvex-lite-code)
zorvex_add_version_resource(zorvex "Zorvex HUD with clock")
zorvex_add_version_resource(zorvex-lite "Zorvex HUD without clock")

# The native build's files (cmake/build_package.cmake): its game folder with the icon set, which
# the Windows preview reads through Wine's drive Z: (the Unix root) and the release carries, and
# the example zorvex.ini. Zorvex Studio's page comes from the web build.
zorvex_require_package(ZorvexNative "make native")
set(ZORVEX_EXAMPLE_INI ${ZorvexNative_EXAMPLE_INI})
zorvex_find_package(ZorvexWeb "make web" STUDIO_PAGE)

# A program that loads plug-ins. Its image sits at 0x400000, without relocations so that it
# cannot be moved, and carries two sections over the fixed game addresses
# (sim/game/game_image_win32.cpp). Wine maps such an image with the gaps between its sections; a
# Windows loader need not.
function(zorvex_add_loader_program name)
    add_executable(${name} ${ARGN})
    target_link_libraries(${name} PRIVATE standin-game-image standin-loader)
    # The linker gives a PE image's debug sections addresses after its others, where they grow
    # into 0x58D000 and 0xB7C000, which the game's sections hold: Wine refuses such an image. The
    # loader programs carry no debug sections.
    target_link_options(${name} PRIVATE
        -Wl,--strip-debug
        -Wl,--image-base=0x400000
        -Wl,--disable-dynamicbase
        -Wl,--disable-reloc-section
        -Wl,--section-start=.zgm58d=0x58D000
        -Wl,--section-start=.zgmb7c=0xB7C000)
    add_dependencies(${name} zorvex zorvex-lite)
endfunction()

# The loader, zorvex-preview.exe.
add_subdirectory(tools/preview)
# The install check, zorvex-check.exe.
add_subdirectory(tools/check)

# The programs the Wine tests and the Wine bench run (tests/wine/, bench/), and the fuzz target's
# scenarios, which the first replay.
add_subdirectory(fuzz)
add_subdirectory(tests/wine)
add_subdirectory(bench)

# What the native build's tests of this one take from it (cmake/build_package.cmake).
zorvex_write_package(ZorvexWindows
    BIN_DIR ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
    HOST_NAMES_TABLE ${ZORVEX_HOST_NAMES_DIR}/host-names.md
    UNMARKED_HOST ${ZORVEX_UNMARKED_HOST_DLL})

# The release: dist/zorvex-VERSION.zip for players, with the two plug-ins and the install check
# without their debug information, the icons the native build draws and the texts;
# dist/zorvex-modkit-VERSION.zip for modders, the preview in one folder (cmake/dist/), Zorvex
# Studio's page in it too; the page on its own, dist/zorvex-studio-VERSION.html; and
# dist/SHA256SUMS, their checksums. They are the same bytes from every clone.
set(ZORVEX_DIST_ZIP ${PROJECT_SOURCE_DIR}/dist/zorvex-${PROJECT_VERSION}.zip)
set(ZORVEX_MODKIT_ZIP ${PROJECT_SOURCE_DIR}/dist/zorvex-modkit-${PROJECT_VERSION}.zip)
set(ZORVEX_DIST_STUDIO ${PROJECT_SOURCE_DIR}/dist/zorvex-studio-${PROJECT_VERSION}.html)
# Every file of the release that dist/SHA256SUMS lists; a new download joins this list.
set(ZORVEX_DIST_FILES ${ZORVEX_DIST_ZIP} ${ZORVEX_MODKIT_ZIP} ${ZORVEX_DIST_STUDIO})
set(ZORVEX_DIST_SUMS ${PROJECT_SOURCE_DIR}/dist/SHA256SUMS)
add_custom_target(dist
    COMMAND ${CMAKE_COMMAND}
        -DZIP=${ZORVEX_DIST_ZIP}
        -DWINDOWS_BIN=$<TARGET_FILE_DIR:zorvex>
        -DICON_DIR=${ZorvexNative_ICON_DIR}
        -DINSTALL_TEXT=${PROJECT_SOURCE_DIR}/cmake/dist/zorvex-install.txt
        -DEXAMPLE_INI=${ZorvexNative_EXAMPLE_INI}
        -DVERSION=${PROJECT_VERSION}
        -DSTRIP=${CMAKE_STRIP}
        -P ${PROJECT_SOURCE_DIR}/cmake/dist/make-zip.cmake
    COMMAND ${CMAKE_COMMAND}
        -DZIP=${ZORVEX_MODKIT_ZIP}
        -DWINDOWS_BIN=$<TARGET_FILE_DIR:zorvex-preview>
        -DICON_DIR=${ZorvexNative_ICON_DIR}
        -DREADME_TEXT=${PROJECT_SOURCE_DIR}/cmake/dist/MODKIT-README.txt
        -DSTUDIO_PAGE=${ZorvexWeb_STUDIO_PAGE}
        -DVERSION=${PROJECT_VERSION}
        -DSTRIP=${CMAKE_STRIP}
        -P ${PROJECT_SOURCE_DIR}/cmake/dist/make-modkit.cmake
    COMMAND ${CMAKE_COMMAND} -E copy ${ZorvexWeb_STUDIO_PAGE} ${ZORVEX_DIST_STUDIO}
    COMMAND ${CMAKE_COMMAND} -E echo "-- Wrote ${ZORVEX_DIST_STUDIO}"
    COMMAND ${CMAKE_COMMAND}
        -DSUMS=${ZORVEX_DIST_SUMS}
        "-DFILES=${ZORVEX_DIST_FILES}"
        -P ${PROJECT_SOURCE_DIR}/cmake/dist/write-sums.cmake
    DEPENDS zorvex zorvex-lite zorvex-check zorvex-preview standin-host sampfuncs-asi
    COMMENT "Packing the zips, copying Zorvex Studio's page, and their SHA256SUMS into dist/"
    VERBATIM)
