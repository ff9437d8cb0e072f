// The character model's component types, registered for the scene reader.
#include "cosmetics/character_data.h"

ENGINE_DEFINE_COMPONENT(CC_ColorCollection)
ENGINE_DEFINE_COMPONENT(CC_Item)
ENGINE_DEFINE_COMPONENT(CharacterData)
ENGINE_DEFINE_COMPONENT(CharacterRoom)
