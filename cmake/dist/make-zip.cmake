# Makes the release zip. Run with cmake -P and:
#   ZIP           the zip to write
#   PLUGIN_DIR    the folder holding zorvex.sf and zorvex-lite.sf
#   ICON_DIR      the folder of placeholder icons (the native build's game folder's
#                 SAMPFUNCS/weapons_icons)
#   INSTALL_TEXT  the install text's template
#   VERSION       the release version
#   STRIP         optional: the MinGW strip, to leave the debug information out of the zip
# The zip unpacks into a game folder as one install: zorvex-install.txt, SAMPFUNCS/zorvex.sf,
# SAMPFUNCS/weapons_icons/*.png, SAMPFUNCS/zorvex-example.ini (every setting at its default,
# commented out: it changes nothing until the player copies it to zorvex.ini), and
# zorvex-lite/zorvex-lite.sf outside SAMPFUNCS, where the host does not load it until the player
# moves it in; nothing else. The texts a player opens get Windows line ends.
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

include(${CMAKE_CURRENT_LIST_DIR}/pack-stage.cmake)
zorvex_new_stage(${ZIP} ${ICON_DIR} SAMPFUNCS/weapons_icons)
file(MAKE_DIRECTORY ${stage}/zorvex-lite)
zorvex_copy_binary(${PLUGIN_DIR}/zorvex.sf ${stage}/SAMPFUNCS)
zorvex_copy_binary(${PLUGIN_DIR}/zorvex-lite.sf ${stage}/zorvex-lite)
set(ZORVEX_VERSION ${VERSION})
configure_file(${INSTALL_TEXT} ${stage}/zorvex-install.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${CMAKE_CURRENT_LIST_DIR}/zorvex-example.ini ${stage}/SAMPFUNCS/zorvex-example.ini
    @ONLY NEWLINE_STYLE CRLF)
# The install check, zorvex-check.exe, joins the top level here once the Windows build makes it;
# the install text already names it in its second step.
zorvex_pack_stage(${stage} ${ZIP})
