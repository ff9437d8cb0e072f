#pragma once
// The room trees that the match server hands out (data/rooms), authored here against the themes'
// room collections: template indices into the collection's `segs`, slot indices into each
// template's `slots`, room slot indices into the flat room-slot list of the size that the tree's
// difficulty chooses. The room-trees program writes them; a test checks that the files agree and
// that every tree fits its theme.
#include <string>
#include <vector>

#include "room/room_tree.h"

struct AuthoredTree {
  std::string file;  // below data/rooms: "[Tutorial/]<theme>/<difficulty>/<name>.tree"
  RoomTree tree;
};

std::vector<AuthoredTree> authoredRoomTrees();
