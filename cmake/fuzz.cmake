# ZORVEX_FUZZ: the libFuzzer targets in fuzz/ (clang only). Everything native is built with
# AddressSanitizer, UndefinedBehaviorSanitizer and libFuzzer's coverage counters, the plug-ins
# included, so the fuzzer is guided by the plug-in's own branches; only the fuzz targets link
# libFuzzer itself. The ordinary tests are not part of this build.
option(ZORVEX_FUZZ "Build the libFuzzer targets (clang)" OFF)

if(ZORVEX_FUZZ AND NOT WIN32)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "ZORVEX_FUZZ needs clang (the fuzz preset sets it)")
    endif()
    set(ZORVEX_FUZZ_FLAGS -fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all
        -fno-omit-frame-pointer)
    add_compile_options(${ZORVEX_FUZZ_FLAGS})
    add_link_options(-fsanitize=address,undefined)
    set(BUILD_TESTING OFF CACHE BOOL "The ordinary tests are not built with the fuzz targets" FORCE)
    add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/../fuzz ${PROJECT_BINARY_DIR}/fuzz)
endif()
