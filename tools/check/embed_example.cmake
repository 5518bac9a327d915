# Writes OUTPUT, a C++ file that holds EXAMPLE (the example zorvex.ini the build wrote from the key
# table) as the bytes the check compares a player's copy with.
file(READ ${EXAMPLE} example_hex HEX)
string(REGEX REPLACE "(..)" "'\\\\x\\1'," example_bytes "${example_hex}")
file(CONFIGURE OUTPUT ${OUTPUT} CONTENT
    "// Made by tools/check/embed_example.cmake from the build's zorvex-example.ini.\n#include \"tools/check/example_ini.h\"\n\nnamespace zcheck {\n\nconst char shippedExampleIni[] = {${example_bytes}0};\n\n}  // namespace zcheck\n")
