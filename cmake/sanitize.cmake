# ZORVEX_SANITIZE: every native target (the plug-ins, the stand-in, the tools and the tests) built
# with AddressSanitizer and UndefinedBehaviorSanitizer. ZORVEX_TSAN: the same with
# ThreadSanitizer, for the threaded host's tests. The presets "sanitize" and "tsan" set the flags,
# for compiling and for every link (CMAKE_CXX_FLAGS, CMAKE_<kind>_LINKER_FLAGS). Any report ends
# the process with an error, so a single finding fails the test that caused it. The plug-ins are
# loaded with dlopen into executables that are themselves linked with the sanitizer, so the
# runtime is there first.
option(ZORVEX_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(ZORVEX_TSAN "Build with ThreadSanitizer" OFF)

if(ZORVEX_SANITIZE AND ZORVEX_TSAN)
    message(FATAL_ERROR "ZORVEX_SANITIZE and ZORVEX_TSAN are separate builds")
endif()

if((ZORVEX_SANITIZE OR ZORVEX_TSAN) AND NOT WIN32)
    if(ZORVEX_TSAN)
        set(sanitizer -fsanitize=thread)
    else()
        set(sanitizer -fsanitize=address,undefined)
    endif()
    if(NOT CMAKE_CXX_FLAGS MATCHES "${sanitizer}")
        message(FATAL_ERROR "The sanitizer builds take their flags from their presets: "
            "cmake --preset sanitize, or cmake --preset tsan")
    endif()

    # The runtime's defaults, built into each executable (so ctest, the build's own tool runs and
    # a hand-run binary all behave alike): stack traces for UBSan findings, the leak
    # suppressions for the third-party libraries below, and ThreadSanitizer's stop at the first
    # report.
    add_library(zorvex-sanitizer-defaults OBJECT ${CMAKE_CURRENT_LIST_DIR}/sanitizer_defaults.cpp)

    # Adds the defaults to every executable of the build, once all directories are read.
    function(zorvex_add_sanitizer_defaults directory)
        get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
        foreach(target IN LISTS targets)
            get_target_property(type ${target} TYPE)
            if(type STREQUAL "EXECUTABLE")
                target_sources(${target} PRIVATE $<TARGET_OBJECTS:zorvex-sanitizer-defaults>)
            endif()
        endforeach()
        get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
        foreach(subdirectory IN LISTS subdirectories)
            zorvex_add_sanitizer_defaults(${subdirectory})
        endforeach()
    endfunction()
    cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR}
        CALL zorvex_add_sanitizer_defaults ${CMAKE_SOURCE_DIR})
endif()
