# The three builds (native, Windows, web) hand each other what they make as CMake packages: each
# writes NAMEConfig.cmake into its own folder, and a build that needs it calls
# find_package(NAME CONFIG), with NAME_DIR from its preset. So a build learns where the other's
# files are from that build itself, and says so when the other is not configured.
#   ZorvexNative:  the game folder with the icon set, the tables, the example zorvex.ini
#   ZorvexWindows: the Windows programs and modules, the host's names, the unmarked host
#   ZorvexWeb:     Zorvex Studio's page

# zorvex_write_package(NAME KEY VALUE [KEY VALUE ...]): NAMEConfig.cmake, which sets NAME_KEY to
# VALUE (generator expressions allowed) for each pair.
function(zorvex_write_package name)
    set(text "# Written by cmake/build_package.cmake: what ${PROJECT_BINARY_DIR} makes.\n")
    while(ARGN)
        list(POP_FRONT ARGN key value)
        string(APPEND text "set(${name}_${key} \"${value}\")\n")
    endwhile()
    file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/${name}Config.cmake CONTENT "${text}")
endfunction()

# zorvex_find_package(NAME WHAT KEY ...): finds the package NAME; without it, each NAME_KEY names
# the missing package, so that what uses it fails and says so, and the configure says to run WHAT
# first. (A macro: the package's variables are the caller's.)
macro(zorvex_find_package name what)
    find_package(${name} CONFIG QUIET)
    if(NOT ${name}_FOUND)
        message(STATUS "${name} not found: ${what}, then configure this build again; "
            "what uses it fails until then")
        foreach(key ${ARGN})
            set(${name}_${key} ${name}-NOTFOUND)
        endforeach()
    endif()
endmacro()

# zorvex_require_package(NAME WHAT): finds the package NAME, or stops the configure saying to run
# WHAT first.
macro(zorvex_require_package name what)
    find_package(${name} CONFIG QUIET)
    if(NOT ${name}_FOUND)
        message(FATAL_ERROR "${name} not found (${name}_DIR names the build folder that holds "
            "${name}Config.cmake): ${what} first")
    endif()
endmacro()
