#pragma once
// The authored room trees, written against the themes' room collections: template indices into
// the collection's `segs`, slot indices into each template's `slots`, room slot indices into the
// flat room-slot list of the size that the tree's difficulty chooses. The match server hands out
// those of data/rooms; data/test-rooms holds trees made to try out one puzzle, which it never
// reads. The room-trees program writes them; a test checks that the files agree and that every
// tree fits its theme.
#include <string>
#include <vector>

#include "room/room_tree.h"

struct AuthoredTree {
  std::string folder;  // below data: "rooms" or "test-rooms"
  std::string file;    // below the folder: "[Tutorial/]<theme>/<difficulty>/<name>.tree"
  RoomTree tree;
};

std::vector<AuthoredTree> authoredRoomTrees();
