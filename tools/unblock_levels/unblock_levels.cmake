# The block-sliding level table's authoring tool, the `quorvia unblock-levels` command (the tests
# run its generator on small plans).
add_library(quorvia_unblock_levels STATIC ${PROJECT_SOURCE_DIR}/tools/unblock_levels/unblock_levels_tool.cpp
  ${PROJECT_SOURCE_DIR}/tools/unblock_levels/unblock_levels_command.cpp)
quorvia_code_options(quorvia_unblock_levels)
target_link_libraries(quorvia_unblock_levels PUBLIC quorvia_game CLI11::CLI11)
target_link_libraries(quorvia PRIVATE quorvia_unblock_levels)
