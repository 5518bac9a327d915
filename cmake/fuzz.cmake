# ZORVEX_FUZZ: the libFuzzer targets in fuzz/ (clang only; fuzz/CMakeLists.txt makes them).
# Everything native is built with AddressSanitizer, UndefinedBehaviorSanitizer and libFuzzer's
# coverage counters, the plug-ins included, so the fuzzer is guided by the plug-in's own branches;
# only the fuzz targets link libFuzzer itself. The ordinary tests are not part of this build.
#
# The preset "fuzz" sets the flags (CMAKE_CXX_FLAGS, CMAKE_<kind>_LINKER_FLAGS). Every input loads
# a fresh copy of the plug-in where the last one was (fuzz_target.cpp says why). Left to the
# kernel, a copy goes into the first gap that fits, and the sanitizers now and then map memory of
# their own into the gap the last copy has just left. So the plug-in is linked to a preferred
# address of its own, far from everything else (the module link's -Ttext-segment), which the
# dynamic linker asks for when the program that loads it is not position-independent (the
# executable link's -no-pie). That program sits above the fixed game memory (0x58D000, 0xB7C000).
option(ZORVEX_FUZZ "Build the libFuzzer targets (clang)" OFF)

if(ZORVEX_FUZZ AND NOT WIN32)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "ZORVEX_FUZZ needs clang (the fuzz preset sets it)")
    endif()
    if(NOT CMAKE_CXX_FLAGS MATCHES "fuzzer-no-link")
        message(FATAL_ERROR "The fuzz build takes its flags from its preset: cmake --preset fuzz")
    endif()
    set(BUILD_TESTING OFF CACHE BOOL "The ordinary tests are not built with the fuzz targets" FORCE)
endif()
