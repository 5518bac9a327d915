# zorvex_pack_stage(STAGE ZIP): packs every file under STAGE into ZIP, files only (no folder
# entries), in a fixed order, and removes the stage. Included by the zip scripts beside it.
function(zorvex_pack_stage stage zip)
    file(GLOB_RECURSE members RELATIVE ${stage} ${stage}/*)
    list(SORT members)
    file(REMOVE ${zip})
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip -- ${members}
        WORKING_DIRECTORY ${stage}
        COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE ${stage})
    message(STATUS "Wrote ${zip}")
endfunction()

# zorvex_copy_binary(FILE DESTINATION_FOLDER): the file without its debug information when
# STRIP names the MinGW strip, else as it is.
function(zorvex_copy_binary file destination)
    get_filename_component(name ${file} NAME)
    if(STRIP)
        execute_process(
            COMMAND ${STRIP} --strip-debug -o ${destination}/${name} ${file}
            COMMAND_ERROR_IS_FATAL ANY)
    else()
        file(COPY ${file} DESTINATION ${destination})
    endif()
endfunction()
