# The Windows version resource (file properties: product, description, version) of the shipped
# files and of the stand-in host, from cmake/version.rc.in and the project() version as written
# there. Compiled by windres; nothing in it depends on the time or on the build's path.
# Included from cmake/windows.cmake.

# The four numbers of the fixed part: the version's own, then zeros.
string(REPLACE "." ";" zorvex_rc_parts "${PROJECT_VERSION}")
list(APPEND zorvex_rc_parts 0 0 0)
list(SUBLIST zorvex_rc_parts 0 4 zorvex_rc_parts)
string(REPLACE ";" "," ZORVEX_RC_NUMBERS "${zorvex_rc_parts}")
set(ZORVEX_RC_VERSION ${PROJECT_VERSION})
set(ZORVEX_RC_TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/version.rc.in)

# zorvex_version_resource(OUTPUT FORMAT FILE DESCRIPTION PRODUCT): OUTPUT, a COFF object to link
# into a MinGW target (FORMAT coff) or a .res for lld-link (FORMAT res), for the file named FILE.
function(zorvex_version_resource output format file description product)
    set(ZORVEX_RC_FILE ${file})
    set(ZORVEX_RC_DESCRIPTION ${description})
    set(ZORVEX_RC_PRODUCT ${product})
    get_filename_component(ZORVEX_RC_NAME ${file} NAME_WE)
    get_filename_component(extension ${file} EXT)
    # VFT_APP for a program, VFT_DLL for every other module.
    if(extension STREQUAL ".exe")
        set(ZORVEX_RC_TYPE 1)
    else()
        set(ZORVEX_RC_TYPE 2)
    endif()
    set(rc ${output}.rc)
    configure_file(${ZORVEX_RC_TEMPLATE} ${rc} @ONLY)
    add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_RC_COMPILER} --input-format=rc --output-format=${format} -i ${rc}
            -o ${output}
        DEPENDS ${rc}
        COMMENT "Compiling the version resource of ${file}"
        VERBATIM)
endfunction()

# zorvex_add_version_resource(TARGET DESCRIPTION): the shipped files' resource, product "Zorvex",
# linked into the MinGW target TARGET.
function(zorvex_add_version_resource target description)
    get_target_property(suffix ${target} SUFFIX)
    if(NOT suffix)
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "EXECUTABLE")
            set(suffix .exe)
        else()
            set(suffix .dll)
        endif()
    endif()
    set(object ${CMAKE_CURRENT_BINARY_DIR}/version-resources/${target}.res.obj)
    zorvex_version_resource(${object} coff ${target}${suffix} "${description}" Zorvex)
    target_sources(${target} PRIVATE ${object})
endfunction()
