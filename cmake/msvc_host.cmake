# The host framework's side of the Windows build, in Microsoft's C++ ABI. Included from
# cmake/windows.cmake after the stand-in's core (sim/).
# - The names: tools/host-names/host_names.py derives, from host/host.h, each declaration's g++
#   name and its Microsoft decoration, and makes the plug-ins' import library (target
#   host-names; in build/windows/host-names/).
# - SAMPFUNCS.asi: sim/host/host_members.cpp and sim/msvc/, compiled by clang for
#   i686-pc-windows-msvc without a C++ runtime and linked by lld-link; it exports exactly the
#   derived names and forwards every call to the core's zorvex-standin.dll (target
#   sampfuncs-asi). Its version resource marks it as the stand-in; a second link without the
#   mark, in unmarked-host/, serves the install check's tests as a good host.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
foreach(tool clang++ lld-link llvm-nm llvm-undname c++filt ${ZORVEX_MINGW_TRIPLE}-dlltool)
    string(MAKE_C_IDENTIFIER "ZORVEX_TOOL_${tool}" variable)
    find_program(${variable} ${tool})
    if(NOT ${variable})
        message(FATAL_ERROR "${tool} not found: scripts/install-deps.sh installs it")
    endif()
    set(${tool} ${${variable}})
endforeach()
find_library(ZORVEX_MINGW_KERNEL32 kernel32 REQUIRED)
find_library(ZORVEX_MINGW_MSVCRT msvcrt REQUIRED)

set(ZORVEX_HOST_NAMES_DIR ${PROJECT_BINARY_DIR}/host-names)
set(ZORVEX_HOST_IMPORT_LIBRARY ${ZORVEX_HOST_NAMES_DIR}/libsampfuncs.a)
set(host_exports_def ${ZORVEX_HOST_NAMES_DIR}/sampfuncs-exports.def)
add_custom_command(
    OUTPUT ${ZORVEX_HOST_IMPORT_LIBRARY} ${host_exports_def}
        ${ZORVEX_HOST_NAMES_DIR}/sampfuncs-imports.def ${ZORVEX_HOST_NAMES_DIR}/host-names.md
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tools/host-names/host_names.py derive
        --source-dir ${PROJECT_SOURCE_DIR} --out-dir ${ZORVEX_HOST_NAMES_DIR}
        --gxx ${CMAKE_CXX_COMPILER} --clang ${clang++} --nm ${llvm-nm} --cxxfilt ${c++filt}
        --undname ${llvm-undname} --dlltool ${${ZORVEX_MINGW_TRIPLE}-dlltool}
    DEPENDS
        ${PROJECT_SOURCE_DIR}/host/host.h
        ${PROJECT_SOURCE_DIR}/sim/msvc/msvc_runtime.h
        ${PROJECT_SOURCE_DIR}/tools/host-names/references.cpp
        ${PROJECT_SOURCE_DIR}/tools/host-names/host_names.py
    COMMENT "Deriving the host's names from host/host.h"
    VERBATIM)
add_custom_target(host-names DEPENDS ${ZORVEX_HOST_IMPORT_LIBRARY})

set(msvc_flags --target=i686-pc-windows-msvc -std=c++17 -O2 -ffreestanding -nostdlibinc
    -fno-exceptions -fno-rtti -Wall -Wextra -Werror -DZORVEX_MSVC_HOST -I${PROJECT_SOURCE_DIR}
    -ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -mno-incremental-linker-compatible)
set(msvc_objects)
# -mno-incremental-linker-compatible: no time in the objects' headers.
# clang names anonymous namespaces in Microsoft's ABI after a hash of the source's path as given
# on the command line, and that order of names reaches the link: the path is given from the build
# folder, the same in every clone.
foreach(source sim/host/host_members.cpp sim/msvc/msvc_runtime.cpp)
    get_filename_component(stem ${source} NAME_WE)
    set(object ${CMAKE_CURRENT_BINARY_DIR}/msvc-host/${stem}.obj)
    file(RELATIVE_PATH source_from_build ${CMAKE_CURRENT_BINARY_DIR}
        ${PROJECT_SOURCE_DIR}/${source})
    add_custom_command(OUTPUT ${object}
        COMMAND ${clang++} ${msvc_flags} -MD -MF ${object}.d -c ${source_from_build} -o ${object}
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
        DEPENDS ${PROJECT_SOURCE_DIR}/${source}
        DEPFILE ${object}.d
        COMMENT "Compiling ${source} in Microsoft's C++ ABI"
        VERBATIM)
    list(APPEND msvc_objects ${object})
endforeach()

set(ZORVEX_HOST_DLL ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/SAMPFUNCS.asi)
# Its version resource marks it as the preview's stand-in, which zorvex-check refuses as a game's
# host. The tests that need a good host take a second link of the same objects without the mark,
# in a folder of its own, which nothing ships (ZORVEX_UNMARKED_HOST_DLL).
set(host_resource ${CMAKE_CURRENT_BINARY_DIR}/msvc-host/SAMPFUNCS.res)
zorvex_version_resource(${host_resource} res SAMPFUNCS.asi
    "Zorvex preview stand-in host, not SAMPFUNCS" "Zorvex preview stand-in")
# lld-link's order of the imported DLLs follows the paths its inputs are given by (the same files
# at other paths link to other bytes): each input inside the build is given by its path from the
# build folder, the same in every clone.
set(host_objects_from_build)
foreach(object ${msvc_objects})
    file(RELATIVE_PATH from_build ${CMAKE_CURRENT_BINARY_DIR} ${object})
    list(APPEND host_objects_from_build ${from_build})
endforeach()
file(RELATIVE_PATH host_exports_def_from_build ${CMAKE_CURRENT_BINARY_DIR} ${host_exports_def})
file(RELATIVE_PATH host_resource_from_build ${CMAKE_CURRENT_BINARY_DIR} ${host_resource})
file(RELATIVE_PATH host_dll_from_build ${CMAKE_CURRENT_BINARY_DIR} ${ZORVEX_HOST_DLL})
set(host_link ${lld-link} /nologo /dll /machine:x86 /safeseh:no /nodefaultlib /Brepro
    /entry:_DllMainCRTStartup /def:${host_exports_def_from_build})
set(host_inputs ${host_objects_from_build}
    $<PATH:RELATIVE_PATH,$<TARGET_LINKER_FILE:standin-host>,${CMAKE_CURRENT_BINARY_DIR}>
    ${ZORVEX_MINGW_KERNEL32} ${ZORVEX_MINGW_MSVCRT})
add_custom_command(OUTPUT ${ZORVEX_HOST_DLL}
    COMMAND ${host_link} /out:${host_dll_from_build} /implib:msvc-host/SAMPFUNCS.lib ${host_inputs}
        ${host_resource_from_build}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DEPENDS ${msvc_objects} ${host_exports_def} standin-host ${host_resource}
    COMMENT "Linking SAMPFUNCS.asi (lld-link)"
    VERBATIM)
set(ZORVEX_UNMARKED_HOST_DLL ${CMAKE_CURRENT_BINARY_DIR}/unmarked-host/SAMPFUNCS.asi)
add_custom_command(OUTPUT ${ZORVEX_UNMARKED_HOST_DLL}
    COMMAND ${host_link} /out:unmarked-host/SAMPFUNCS.asi /implib:unmarked-host/SAMPFUNCS.lib
        ${host_inputs}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DEPENDS ${msvc_objects} ${host_exports_def} standin-host
    COMMENT "Linking the unmarked SAMPFUNCS.asi for the install check's tests (lld-link)"
    VERBATIM)
add_custom_target(sampfuncs-asi ALL DEPENDS ${ZORVEX_HOST_DLL} ${ZORVEX_UNMARKED_HOST_DLL})
# A program that loads plug-ins finds the host beside it.
add_dependencies(standin-loader sampfuncs-asi)
