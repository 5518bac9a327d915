# Makes the release zip. Run with cmake -P and:
#   ZIP           the zip to write
#   PLUGIN_DIR    the folder holding zorvex.sf and zorvex-lite.sf
#   ICON_DIR      the folder of placeholder icons (the native build's game folder's
#                 SAMPFUNCS/weapons_icons)
#   INSTALL_TEXT  the install text's template
#   VERSION       the release version
#   STRIP         optional: the MinGW strip, to leave the debug information out of the zip
# The zip holds INSTALL.txt, SAMPFUNCS/zorvex.sf, SAMPFUNCS/zorvex-lite.sf and
# SAMPFUNCS/weapons_icons/*.png, and nothing else.
cmake_minimum_required(VERSION 3.25)

foreach(input ZIP PLUGIN_DIR ICON_DIR INSTALL_TEXT VERSION)
    if(NOT DEFINED ${input})
        message(FATAL_ERROR "make-zip.cmake needs -D${input}=...")
    endif()
endforeach()
foreach(plugin zorvex.sf zorvex-lite.sf)
    if(NOT EXISTS ${PLUGIN_DIR}/${plugin})
        message(FATAL_ERROR "no ${PLUGIN_DIR}/${plugin}: run `make windows` first")
    endif()
endforeach()
file(GLOB icons ${ICON_DIR}/*.png)
if(NOT icons)
    message(FATAL_ERROR "no placeholder icons in ${ICON_DIR}: run `make native` first")
endif()

get_filename_component(zip_dir ${ZIP} DIRECTORY)
set(stage ${ZIP}.stage)
file(REMOVE_RECURSE ${stage})
file(MAKE_DIRECTORY ${stage}/SAMPFUNCS/weapons_icons ${zip_dir})

include(${CMAKE_CURRENT_LIST_DIR}/pack-stage.cmake)
foreach(plugin zorvex.sf zorvex-lite.sf)
    zorvex_copy_binary(${PLUGIN_DIR}/${plugin} ${stage}/SAMPFUNCS)
endforeach()
file(COPY ${icons} DESTINATION ${stage}/SAMPFUNCS/weapons_icons)
set(ZORVEX_VERSION ${VERSION})
configure_file(${INSTALL_TEXT} ${stage}/INSTALL.txt @ONLY NEWLINE_STYLE CRLF)
zorvex_pack_stage(${stage} ${ZIP})
