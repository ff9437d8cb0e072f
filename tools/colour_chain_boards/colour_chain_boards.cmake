# The tool that makes the colour-chain board table; the `quorvia colour-chain-boards` command runs it.
add_library(quorvia_colour_chain_boards STATIC ${PROJECT_SOURCE_DIR}/tools/colour_chain_boards/colour_chain_boards.cpp)
quorvia_code_options(quorvia_colour_chain_boards)
target_link_libraries(quorvia_colour_chain_boards PUBLIC quorvia_game)
