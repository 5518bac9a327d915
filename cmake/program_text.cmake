# zorvex_add_program_text(TARGET NAME VALUE): defines `extern const char NAME[]`, the text VALUE
# (generator expressions allowed), in a source of its own that only TARGET compiles. So one source
# serves programs that differ by a name or a path, and is compiled once for all of them.
function(zorvex_add_program_text target name value)
    set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}-${name}.cpp)
    file(GENERATE OUTPUT ${source} CONTENT
        "// Written by the build (cmake/program_text.cmake) for ${target}.
extern const char ${name}[];
const char ${name}[] = \"${value}\";
")
    target_sources(${target} PRIVATE ${source})
endfunction()
