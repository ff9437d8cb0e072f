# The character model written from data/cosmetics/catalogue.json into every file that holds one,
# and the program that writes it there.
add_library(quorvia_character_models STATIC ${PROJECT_SOURCE_DIR}/tools/character_models/character_models.cpp
  ${PROJECT_SOURCE_DIR}/tools/character_models/customise_parts.cpp)
quorvia_code_options(quorvia_character_models)
target_link_libraries(quorvia_character_models PUBLIC quorvia_game)

add_executable(quorvia-character-models ${PROJECT_SOURCE_DIR}/tools/character_models/main.cpp)
quorvia_code_options(quorvia-character-models)
target_link_libraries(quorvia-character-models PRIVATE quorvia_character_models)
