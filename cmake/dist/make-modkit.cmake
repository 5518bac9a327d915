# Makes the modder kit, a preview of the HUD for Windows. Run with cmake -P and:
#   ZIP           the zip to write
#   WINDOWS_BIN   the Windows build's bin folder: zorvex-preview.exe, the stand-in host
#                 (SAMPFUNCS.asi and its core zorvex-standin.dll) and the two plug-ins
#   ICON_DIR      the folder of icons and their CREDITS.txt (the native build's game folder's
#                 SAMPFUNCS/weapons_icons)
#   README_TEXT   the kit's README template
#   STUDIO_PAGE   Zorvex Studio's page (make web), zorvex-studio.html
#   VERSION       the release version
#   STRIP         optional: the MinGW strip, to leave the debug information out of the zip
# The zip holds one folder, zorvex-preview/, with the programs, zorvex-studio.html, README.txt and
# SAMPFUNCS/weapons_icons/*.png (the icons laid out as in a game folder, where the preview looks
# for them by default; README.txt carries their credit), and nothing else.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/pack-stage.cmake)

foreach(input ZIP WINDOWS_BIN ICON_DIR README_TEXT STUDIO_PAGE VERSION)
    if(NOT DEFINED ${input})
        message(FATAL_ERROR "make-modkit.cmake needs -D${input}=...")
    endif()
endforeach()
# g++ builds these with their debug information; lld-link writes SAMPFUNCS.asi without any.
set(gxx_programs zorvex-preview.exe zorvex-standin.dll zorvex.sf zorvex-lite.sf)
foreach(program ${gxx_programs} SAMPFUNCS.asi)
    if(NOT EXISTS ${WINDOWS_BIN}/${program})
        message(FATAL_ERROR "no ${WINDOWS_BIN}/${program}: run `make windows` first")
    endif()
endforeach()
if(NOT EXISTS ${STUDIO_PAGE})
    message(FATAL_ERROR "no ${STUDIO_PAGE}: run `make web` first")
endif()

zorvex_new_stage(${ZIP} ${ICON_DIR} zorvex-preview/SAMPFUNCS/weapons_icons)
set(kit ${stage}/zorvex-preview)
foreach(program ${gxx_programs})
    zorvex_copy_binary(${WINDOWS_BIN}/${program} ${kit})
endforeach()
file(COPY ${WINDOWS_BIN}/SAMPFUNCS.asi ${STUDIO_PAGE} DESTINATION ${kit})
set(ZORVEX_VERSION ${VERSION})
zorvex_icon_credits(${ICON_DIR})
configure_file(${README_TEXT} ${kit}/README.txt @ONLY NEWLINE_STYLE CRLF)
zorvex_pack_stage(${stage} ${ZIP})
