# The laser puzzle's level generator as the `quorvia laser-levels` command.
add_library(quorvia_laser_levels STATIC ${PROJECT_SOURCE_DIR}/tools/laser_levels/laser_levels.cpp)
quorvia_code_options(quorvia_laser_levels)
target_link_libraries(quorvia_laser_levels PUBLIC quorvia_game CLI11::CLI11)
target_link_libraries(quorvia PRIVATE quorvia_laser_levels)
