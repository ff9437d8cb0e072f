#include "backend/save/player_data.h"

std::unique_ptr<PlayerData> PlayerData::instance;
