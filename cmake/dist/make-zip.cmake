# Makes the release zip. Run with cmake -P and:
#   ZIP           the zip to write
#   WINDOWS_BIN   the Windows build's bin folder: zorvex.sf, zorvex-lite.sf, zorvex-check.exe
#   ICON_DIR      the folder of icons and their CREDITS.txt (the native build's game folder's
#                 SAMPFUNCS/weapons_icons)
#   INSTALL_TEXT  the install text's template
#   EXAMPLE_INI   the example zorvex.ini, which the native build writes from the key table
#   VERSION       the release version
#   STRIP         optional: the MinGW strip, to leave the debug information out of the zip
# The zip unpacks into a game folder as one install: zorvex-install.txt, zorvex-check.exe (at the
# top level, which checks the folder that holds it), SAMPFUNCS/zorvex.sf,
# SAMPFUNCS/weapons_icons/*.png with the art's credit CREDITS.txt beside them (the install text
# carries it too), SAMPFUNCS/zorvex-example.ini (every setting at its default,
# commented out: it changes nothing until the player copies it to zorvex.ini), and
# zorvex-lite/zorvex-lite.sf outside SAMPFUNCS, where the host does not load it until the player
# moves it in; nothing else. The texts a player opens get Windows line ends.
cmake_minimum_required(VERSION 3.25)

foreach(input ZIP WINDOWS_BIN ICON_DIR INSTALL_TEXT EXAMPLE_INI VERSION)
    if(NOT DEFINED ${input})
        message(FATAL_ERROR "make-zip.cmake needs -D${input}=...")
    endif()
endforeach()
foreach(program zorvex.sf zorvex-lite.sf zorvex-check.exe)
    if(NOT EXISTS ${WINDOWS_BIN}/${program})
        message(FATAL_ERROR "no ${WINDOWS_BIN}/${program}: run `make windows` first")
    endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/pack-stage.cmake)
zorvex_new_stage(${ZIP} ${ICON_DIR} SAMPFUNCS/weapons_icons)
file(MAKE_DIRECTORY ${stage}/zorvex-lite)
zorvex_copy_binary(${WINDOWS_BIN}/zorvex-check.exe ${stage})
zorvex_copy_binary(${WINDOWS_BIN}/zorvex.sf ${stage}/SAMPFUNCS)
zorvex_copy_binary(${WINDOWS_BIN}/zorvex-lite.sf ${stage}/zorvex-lite)
set(ZORVEX_VERSION ${VERSION})
zorvex_icon_credits(${ICON_DIR})
configure_file(${INSTALL_TEXT} ${stage}/zorvex-install.txt @ONLY NEWLINE_STYLE CRLF)
string(REPLACE "\n" "\r\n" credits "${ZORVEX_ICON_CREDITS}")
file(WRITE ${stage}/SAMPFUNCS/weapons_icons/CREDITS.txt "${credits}")
if(NOT EXISTS ${EXAMPLE_INI})
    message(FATAL_ERROR "no ${EXAMPLE_INI}: run `make native` first")
endif()
configure_file(${EXAMPLE_INI} ${stage}/SAMPFUNCS/zorvex-example.ini @ONLY NEWLINE_STYLE CRLF)
zorvex_pack_stage(${stage} ${ZIP})
