# The authored room trees of data/rooms and the program that writes them there.
add_library(quorvia_room_trees STATIC ${PROJECT_SOURCE_DIR}/tools/room_trees/authored_trees.cpp)
quorvia_code_options(quorvia_room_trees)
target_link_libraries(quorvia_room_trees PUBLIC quorvia_game)

add_executable(quorvia-room-trees ${PROJECT_SOURCE_DIR}/tools/room_trees/main.cpp)
quorvia_code_options(quorvia-room-trees)
target_link_libraries(quorvia-room-trees PRIVATE quorvia_room_trees)
