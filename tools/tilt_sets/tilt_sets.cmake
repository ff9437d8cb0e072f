# The tilt boards' authoring command, `quorvia tilt-sets` (the tests run its printer on a few seeds).
add_library(quorvia_tilt_sets STATIC ${PROJECT_SOURCE_DIR}/tools/tilt_sets/tilt_sets_command.cpp)
quorvia_code_options(quorvia_tilt_sets)
target_link_libraries(quorvia_tilt_sets PUBLIC quorvia_game CLI11::CLI11)
target_link_libraries(quorvia PRIVATE quorvia_tilt_sets)
