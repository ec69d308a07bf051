# corvane_embed_data(<out.cpp> <symbol> <file>...): writes a source file that defines
# `std::string_view <symbol>(std::string_view name)`, returning the text of the named data
# file (its file name without directory) compiled into the program.
function(corvane_embed_data out symbol)
    set(deps ${ARGN})
    string(REPLACE ";" "|" joined "${deps}")
    add_custom_command(
        OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DSYMBOL=${symbol} "-DFILES=${joined}"
                -P ${CMAKE_SOURCE_DIR}/cmake/WriteEmbedded.cmake
        DEPENDS ${deps} ${CMAKE_SOURCE_DIR}/cmake/WriteEmbedded.cmake
        COMMENT "Embedding data files into ${symbol}"
        VERBATIM)
endfunction()
