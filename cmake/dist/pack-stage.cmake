# The zip scripts' shared steps: a fresh stage with the icons, binaries copied into it, the stage
# packed. Included by the zip scripts beside it.

# zorvex_new_stage(ZIP ICON_DIR ICONS_AT): a fresh, empty stage for ZIP (ZIP.stage, set as
# `stage` in the caller) with the icons of ICON_DIR (its PNG files) copied into its folder
# ICONS_AT, and ZIP's folder made. Stops when ICON_DIR holds no icons.
function(zorvex_new_stage zip icon_dir icons_at)
    file(GLOB icons ${icon_dir}/*.png)
    if(NOT icons)
        message(FATAL_ERROR "no icons in ${icon_dir}: run `make native` first")
    endif()
    get_filename_component(zip_dir ${zip} DIRECTORY)
    file(REMOVE_RECURSE ${zip}.stage)
    file(MAKE_DIRECTORY ${zip}.stage/${icons_at} ${zip_dir})
    file(COPY ${icons} DESTINATION ${zip}.stage/${icons_at})
    set(stage ${zip}.stage PARENT_SCOPE)
endfunction()

# zorvex_icon_credits(ICON_DIR): the icon set's credit, ICON_DIR's CREDITS.txt, as
# ZORVEX_ICON_CREDITS in the caller, for the texts that carry it.
function(zorvex_icon_credits icon_dir)
    if(NOT EXISTS ${icon_dir}/CREDITS.txt)
        message(FATAL_ERROR "no ${icon_dir}/CREDITS.txt: run `make native` first")
    endif()
    file(READ ${icon_dir}/CREDITS.txt credits)
    set(ZORVEX_ICON_CREDITS ${credits} PARENT_SCOPE)
endfunction()

# zorvex_pack_stage(STAGE ZIP): packs every file under STAGE into ZIP, files only (no folder
# entries), the same bytes from every clone (pack_zip.py: a fixed order, permissions and time),
# and removes the stage.
function(zorvex_pack_stage stage zip)
    find_program(ZORVEX_PYTHON python3 REQUIRED)
    get_filename_component(source ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../.. ABSOLUTE)
    execute_process(
        COMMAND ${ZORVEX_PYTHON} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/pack_zip.py ${stage} ${zip}
            --source ${source}
        COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE ${stage})
    message(STATUS "Wrote ${zip}")
endfunction()

# zorvex_copy_binary(FILE DESTINATION_FOLDER): the file without its debug information when
# STRIP names the MinGW strip, else as it is. Where the linker wrote no time into the PE header,
# strip writes the current one (or SOURCE_DATE_EPOCH's): it is given 0, the linker's.
function(zorvex_copy_binary file destination)
    get_filename_component(name ${file} NAME)
    if(STRIP)
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0
                ${STRIP} --strip-debug -o ${destination}/${name} ${file}
            COMMAND_ERROR_IS_FATAL ANY)
    else()
        file(COPY ${file} DESTINATION ${destination})
    endif()
endfunction()
