# The chest reveal's animation file written from data/cosmetics/chest_anims.json, and the program
# that writes it.
add_library(quorvia_chest_anims STATIC ${PROJECT_SOURCE_DIR}/tools/chest_anims/chest_anims.cpp)
quorvia_code_options(quorvia_chest_anims)
target_link_libraries(quorvia_chest_anims PUBLIC quorvia_game)

add_executable(quorvia-chest-anims ${PROJECT_SOURCE_DIR}/tools/chest_anims/main.cpp)
quorvia_code_options(quorvia-chest-anims)
target_link_libraries(quorvia-chest-anims PRIVATE quorvia_chest_anims)
