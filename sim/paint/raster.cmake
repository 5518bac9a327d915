# The stand-in host's picture: the Cairo painter natively, the GDI+ painter on Windows, the canvas
# painter in the web build, over the parts they share. Included from the root CMakeLists.txt,
# cmake/windows.cmake and cmake/web.cmake.
set(ZORVEX_RASTER_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/raster_shared.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_runs.cpp)
if(EMSCRIPTEN)
    # An HTML canvas, through sim/paint/raster_canvas.js, which the programs link as a library.
    add_library(zorvex-raster STATIC ${ZORVEX_RASTER_SOURCES}
        ${CMAKE_CURRENT_LIST_DIR}/raster_canvas.cpp)
elseif(WIN32)
    add_library(zorvex-raster STATIC ${ZORVEX_RASTER_SOURCES}
        ${CMAKE_CURRENT_LIST_DIR}/raster_gdiplus.cpp)
    # gdiplus.dll is a system DLL on every Windows and in Wine; shlwapi makes the memory streams
    # GDI+ decodes from and encodes to.
    target_link_libraries(zorvex-raster PUBLIC gdiplus shlwapi)
else()
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo fontconfig)
    add_library(zorvex-raster STATIC ${ZORVEX_RASTER_SOURCES}
        ${CMAKE_CURRENT_LIST_DIR}/raster_cairo.cpp)
    target_link_libraries(zorvex-raster PUBLIC PkgConfig::CAIRO)
    set_target_properties(zorvex-raster PROPERTIES POSITION_INDEPENDENT_CODE ON)
endif()
target_include_directories(zorvex-raster PUBLIC ${CMAKE_CURRENT_LIST_DIR}/../..)
target_compile_features(zorvex-raster PUBLIC cxx_std_17)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(zorvex-raster PRIVATE -Wall -Wextra)
endif()
