# The puzzle templates of data/templates/Puzzles and the program that writes them there.
add_library(quorvia_puzzle_templates STATIC ${PROJECT_SOURCE_DIR}/tools/puzzle_templates/puzzle_templates.cpp)
quorvia_code_options(quorvia_puzzle_templates)
target_link_libraries(quorvia_puzzle_templates PUBLIC quorvia_game)

add_executable(quorvia-puzzle-templates ${PROJECT_SOURCE_DIR}/tools/puzzle_templates/main.cpp)
quorvia_code_options(quorvia-puzzle-templates)
target_link_libraries(quorvia-puzzle-templates PRIVATE quorvia_puzzle_templates)
