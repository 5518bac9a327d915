# The stand-in host's Cairo raster (native builds only). Included from the root CMakeLists.txt.
find_package(PkgConfig REQUIRED)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo fontconfig)

add_library(zorvex-raster STATIC ${CMAKE_CURRENT_LIST_DIR}/raster.cpp)
target_include_directories(zorvex-raster PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(zorvex-raster PUBLIC PkgConfig::CAIRO)
target_compile_features(zorvex-raster PUBLIC cxx_std_17)
set_target_properties(zorvex-raster PROPERTIES POSITION_INDEPENDENT_CODE ON)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(zorvex-raster PRIVATE -Wall -Wextra)
endif()
