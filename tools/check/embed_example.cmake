# Writes example_ini.cpp: the player zip's zorvex-example.ini as the bytes zorvex-check compares
# a player's copy with. Run with cmake -P and:
#   IN   the example the build wrote from its template and the key table
#   OUT  the source file to write
cmake_minimum_required(VERSION 3.25)

if(NOT EXISTS ${IN})
    message(FATAL_ERROR "no ${IN}: the native build writes it (make native)")
endif()
file(READ ${IN} hex HEX)
string(REGEX REPLACE "(..)" "'\\\\x\\1'," bytes "${hex}")
file(CONFIGURE OUTPUT ${OUT} CONTENT
    "// Made by tools/check/embed_example.cmake from the built zorvex-example.ini.
#include \"tools/check/example_ini.h\"

namespace zcheck {

const char shippedExampleIni[] = {${bytes}0};

}  // namespace zcheck
" @ONLY)
