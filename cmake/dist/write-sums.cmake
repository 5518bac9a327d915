# Writes the release's checksums in `sha256sum` format, one line per file: its SHA-256 in hex,
# two spaces, its name, so that `sha256sum --check SHA256SUMS` in the folder verifies them.
# Run with cmake -P and:
#   SUMS   the file to write, in the folder that holds the files
#   FILES  the files to list, in order (a ;-list of paths in that folder)
cmake_minimum_required(VERSION 3.25)

foreach(input SUMS FILES)
    if(NOT DEFINED ${input})
        message(FATAL_ERROR "write-sums.cmake needs -D${input}=...")
    endif()
endforeach()
set(lines "")
foreach(file IN LISTS FILES)
    if(NOT EXISTS ${file})
        message(FATAL_ERROR "write-sums.cmake: no ${file} to list")
    endif()
    file(SHA256 ${file} sum)
    get_filename_component(name ${file} NAME)
    string(APPEND lines "${sum}  ${name}\n")
endforeach()
file(WRITE ${SUMS} "${lines}")
message(STATUS "Wrote ${SUMS}")
