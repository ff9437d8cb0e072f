#include "tools/room_trees/authored_trees.h"

#include <cstdint>
#include <optional>
#include <utility>

namespace {

using Children = std::vector<std::optional<TreeNode>>;

TreeNode in(std::uint8_t slot, std::uint16_t seg, Children children = {}) {
  TreeNode node;
  node.segId = seg;
  node.parentSlotId = slot;
  if (!children.empty()) node.children = std::move(children);
  return node;
}

TreeRootNode at(std::uint8_t roomSlot, std::uint16_t seg, Children children = {}) {
  TreeRootNode node;
  node.roomSlotId = roomSlot;
  node.segId = seg;
  if (!children.empty()) node.children = std::move(children);
  return node;
}

// A stand-in tree: no quest graph. `maxPoints` is what the room gives: 4 per pickup (hints and
// powerups give none), 2 per put (the door's key included), 8 per puzzle, and the exit's 2.
RoomTree tree(std::vector<std::optional<TreeRootNode>> roomSegs, std::uint16_t maxPoints) {
  RoomTree tree;
  tree.roomSegs = std::move(roomSegs);
  tree.questLayers.emplace();
  tree.maxPoints = maxPoints;
  tree.puzzles.emplace();
  tree.questIds.emplace();
  return tree;
}

// One node of a room's quest graph: where its content lies (an index into the tree's roomSegs),
// the nodes it needs (flat indices), its points and expected seconds, and its powerup.
struct Quest {
  std::uint8_t roomSeg;
  std::vector<std::uint8_t> needs;
  std::uint8_t points;
  std::uint8_t time;
  std::uint8_t powerup = NO_POWERUP;
  static constexpr std::uint8_t NO_POWERUP = 255;
};

// Points and seconds of the quest nodes: a puzzle earns 8, a pickup 4 in 3 s (a powerup or a
// hint none), a put 2 in 1 s.
constexpr std::uint8_t PUZZLE = 8, PICKUP = 4, PUT = 2, PICKUP_TIME = 3, PUT_TIME = 1;

// A room as the generator writes it: its quest graph in layers (each node's `requiredForCount`
// counted from the nodes that need it), its puzzles with their difficulties, its quest ids, and
// `maxPoints` the quest's points plus the door's 4 (the key's put and the exit).
RoomTree questRoom(std::vector<std::optional<TreeRootNode>> roomSegs, const std::vector<std::vector<Quest>>& layers,
                   std::vector<CompactPuzzleWithDiff> puzzles, std::vector<std::string> questIds) {
  RoomTree t;
  t.roomSegs = std::move(roomSegs);
  t.questLayers.emplace();
  unsigned points = 4;
  for (const std::vector<Quest>& layer : layers) {
    std::vector<std::optional<CompactQuestNode>>& nodes = t.questLayers->emplace_back().emplace();
    for (const Quest& q : layer) {
      CompactQuestNode node;
      node.roomSegId = q.roomSeg;
      if (!q.needs.empty()) node.requiredQuests = q.needs;
      node.points = q.points;
      node.time = q.time;
      node.powerup = q.powerup;
      nodes.push_back(node);
      points += q.points;
    }
  }
  std::vector<CompactQuestNode*> flat;
  for (std::optional<std::vector<std::optional<CompactQuestNode>>>& layer : *t.questLayers) {
    for (std::optional<CompactQuestNode>& node : *layer) flat.push_back(&*node);
  }
  for (const CompactQuestNode* node : flat) {
    if (!node->requiredQuests) continue;
    for (std::uint8_t needed : *node->requiredQuests) ++flat.at(needed)->requiredForCount;
  }
  t.maxPoints = static_cast<std::uint16_t>(points);
  t.puzzles.emplace();
  for (CompactPuzzleWithDiff& p : puzzles) t.puzzles->push_back(std::move(p));
  t.questIds = std::move(questIds);
  return t;
}

// DetectiveOffice templates. The room segments the generator fills free room slots with come
// first: the walls (0 Wall3, 1 Wall2, 2 Wall1, 3 Picture), then the other decorations; the powerup
// box's cases of the trees' powerup set follow. Every template after them counts from kContent, so
// templates added to that front block move them all at once.
enum : std::uint16_t { Wall3, Wall2, Wall1, Picture };
constexpr std::uint16_t kDecorations = 17;   // curtain, shelves, map, window, ... inkwell
// The six small decorations, last of them, each with two prints of the quest "Print" on its front.
enum : std::uint16_t { Vase = Picture + kDecorations - 5, Globe, Typewriter, Radio, Bust, Inkwell };
constexpr std::uint16_t kPowerupCases = 3;   // the Earthquake's, the Shield's and the Quest's
constexpr std::uint16_t kContent = Picture + 1 + kDecorations + kPowerupCases;

// kContent + 0 Door, 1 Desk, 2 Cabinet, 3 Drawer, 4 KeyBox, 5 Magnifier, 6 Papers, 7 Clue. Every
// wall shelf, the cabinet's inside and a drawer's inside take the small segments; the desk's three
// slots take drawers.
enum : std::uint16_t { Door = kContent, Desk, Cabinet, Drawer, KeyBox, Magnifier, Papers, Clue };
// The puzzles and their boards.
enum : std::uint16_t {
  ArrowLock = kContent + 8, ArrowCode, CombLock, CombCode, SeqLock, SeqCode, ConnButtons, PatternCode, Maze,
  KnightMove4x4, KnightMove5x5, KnightMove6x6, FillGrid4x4, FillGrid5x5, SlidePuzzle, TileSwap, TileRot, TileSlide,
  ColorConn5x5, ColorConn6x6, ColorConn7x7
};

// A small pickup per powerup, after the study's, in the powerups' order. Trees hold the Dream and
// the Earthquake, the set the build swaps to the match's own (Squid and Daze, or Freeze and Fire).
enum : std::uint16_t { DreamPowerup = kContent + 43, EarthquakePowerup = kContent + 51 };
// The puzzles added after the powerups: the block-sliding puzzle and the colour chains.
enum : std::uint16_t { Unblock = kContent + 52, Dots };
// The tilt puzzle, after the colour chains.
enum : std::uint16_t { Tilt = kContent + 54 };
// The tetromino puzzle, after the tilt puzzle.
enum : std::uint16_t { TetrominoPuzzle = kContent + 55 };
// The laser-and-mirror puzzle, after the tetromino puzzle.
enum : std::uint16_t { Laser = kContent + 56 };
// The arithmetic grid and the small segment that gives its number tile, after the laser puzzle.
enum : std::uint16_t { MathSwapPuzzle = Laser + 1, NumberTileBox };
// After the arithmetic grid: the ring-rotation, memory and repeat-the-sequence puzzles and the ring
// piece's pickup.
enum : std::uint16_t { DiskRotPuzzle = NumberTileBox + 1, MemoryPuzzle, SimonPuzzle, RingPieceBox };
// The jigsaw and the gem circles, after the room segments the generator places (Bureau, Bookcase,
// Chest, Crate, Stool, Basket, Tray, Casket), which follow the ring piece's pickup.
constexpr std::uint16_t kRoomSegments = 8;
enum : std::uint16_t { JigsawPuzzle = RingPieceBox + 1 + kRoomSegments, CircleRotPuzzle };

// The tutorial's own templates, after the puzzles and hints: the sideboard's one camera area
// holds a book gap, a clutter of poofs, the powerup box with the Dream case and a drawer with a
// notebook; the key lies on the wall's shelf, found after the sideboard.
enum : std::uint16_t {
  Sideboard = kContent + 29, PowerupBox, DreamCase, TutorialDrawer, Notebook, KeyCase, Clutter, BookGap
};

// The study and its pickups, after the tutorial's templates.
enum : std::uint16_t { Study = kContent + 37, GemBoxA, GemBoxB, RotPieceBox, StudyKey };

// The offices the match server hands out. Their puzzles stand in camera-area slots (a drawer's
// inside, the cabinet's, the study's), the door's key and the hints on wall shelves; the Dream and
// the Earthquake are the powerup set's places. The drawers open one after another, so a drawer's
// puzzle needs the one before it. The quest's fingerprint poofs (quest "Print") lie on the clues
// and on the fronts of the walls and decorations, at least five in the open room.
constexpr std::uint8_t DREAM = 0, EARTHQUAKE = 1;  // in the powerup set the trees are written with
const std::vector<std::string> OFFICE_QUESTS{"Print"};

// Size 0: the study in the left slot, played by touches from start to door. Its camera areas go
// two deep (the study's three-camera rail, then the tile-swap's area and the box, whose view is
// its inside through a link); a drawer gives the first of the two gem parts and a pair of chained
// sheets the second; the gem on its pedestal (a place that hops) gives the door key; the tile-rotation
// puzzle in the box waits for its piece; the combination lock has its own area, its digit board
// is a hint item on the wall above it. Slots: 0 gem A, 1 gem B, 2 rotation piece, 3 key, 4 the
// tile-swap, 5 the tile-rotation, 6 the lock, 7 the hint. A wall on the right holds the powerups;
// the quest's prints are on it, on the picture above the middle and on a vase on the floor.
RoomTree officeStudy() {
  // Four pickups of 4, two puts of 2, three puzzles of 8 and the exit's 2; a hint gives none.
  RoomTree t = tree({at(0, Door), at(1, Study,
                                      {in(0, GemBoxA), in(1, GemBoxB), in(2, RotPieceBox), in(3, StudyKey),
                                       in(4, TileSwap), in(5, TileRot), in(6, CombLock), in(7, CombCode)}),
                     at(5, Wall2, {in(0, DreamPowerup), in(1, EarthquakePowerup)}), at(6, Picture), at(7, Vase)},
                    4 * 4 + 2 * 2 + 3 * 8 + 2);
  t.questIds = OFFICE_QUESTS;
  t.puzzles->push_back(CompactPuzzleWithDiff{"TileSwap", 3});
  t.puzzles->push_back(CompactPuzzleWithDiff{"TileRot", 3});
  t.puzzles->push_back(CompactPuzzleWithDiff{"CombLock", 3});
  return t;
}


// Size 0 (difficulty below 4): 0 door, 1 Left, 2 LeftA, 3 LeftB, 4 Middle, 5 Right, 6 High, 7-12
// the floor's small slots. Three puzzles in the desk's drawers, the key on the wall, a clue in the
// cabinet, a vase and a globe on the floor.
RoomTree officeSmall() {
  return questRoom({at(0, Door),
                    at(4, Desk, {in(0, Drawer, {in(0, Maze)}), in(1, Drawer, {in(0, FillGrid4x4)}),
                                 in(2, Drawer, {in(0, ColorConn5x5)})}),
                    at(1, Wall3, {in(0, KeyBox), in(1, DreamPowerup), in(2, EarthquakePowerup)}),
                    at(5, Cabinet, {in(0, Clue)}), at(6, Picture), at(7, Vase), at(8, Globe)},
                   {{{1, {}, PUZZLE, 40}, {2, {}, PICKUP, PICKUP_TIME}, {2, {}, 0, PICKUP_TIME, DREAM},
                     {2, {}, 0, PICKUP_TIME, EARTHQUAKE}},
                    {{1, {0}, PUZZLE, 45}},
                    {{1, {4}, PUZZLE, 50}}},
                   {{"Maze", 2}, {"FillGrid", 3}, {"ColorConn5", 3}}, OFFICE_QUESTS);
}

// Size 1 (difficulty 4 to 6): 0 door, 1 Left, 2 LeftA, 3 LeftB, 4 Middle, 5 Right, 6 RightA,
// 7 RightB, 8 High, 9 HighRight, 10-15 the floor's small slots. Three puzzles in the drawers (the
// button lock's pattern on the wall), one in the cabinet, a typewriter and a radio on the floor.
RoomTree officeMedium() {
  return questRoom({at(0, Door), at(1, Wall3, {in(0, PatternCode), in(1, DreamPowerup), in(2, Clue)}),
                    at(4, Wall2, {in(0, EarthquakePowerup), in(1, KeyBox)}),
                    at(6, Desk, {in(0, Drawer, {in(0, KnightMove4x4)}), in(1, Drawer, {in(0, ConnButtons)}),
                                 in(2, Drawer, {in(0, TileSlide)})}),
                    at(7, Cabinet, {in(0, ColorConn6x6)}), at(9, Picture), at(10, Typewriter), at(15, Radio)},
                   {{{3, {}, PUZZLE, 45}, {4, {}, PUZZLE, 60}, {2, {}, PICKUP, PICKUP_TIME},
                     {1, {}, 0, PICKUP_TIME, DREAM}, {2, {}, 0, PICKUP_TIME, EARTHQUAKE}},
                    // The button lock's node holds its pattern's pickup (a hint: no points).
                    {{3, {0}, PUZZLE, 50 + PICKUP_TIME}},
                    {{3, {5}, PUZZLE, 70}}},
                   {{"KnightMove", 5}, {"ConnButtons", 5}, {"TileSlide", 6}, {"ColorConn6", 5}}, OFFICE_QUESTS);
}

// Size 2 (difficulty 7 and up): 0 door, 1 FarLeft, 2 Left, 3 LeftA, 4 LeftA1, 5 LeftA2, 6 LeftB,
// 7 Middle, 8 Right, 9 RightA, 10 RightB, 11 FarRight, 12 HighLeft, 13 High, 14 HighRight, 15-20
// the floor's small slots. The study with its three puzzles (its gem put gives the door's key), two
// in the drawers, one in the cabinet, a bust and an inkwell on the floor.
RoomTree officeLarge() {
  return questRoom({at(0, Door), at(1, Wall2, {in(0, Clue), in(1, Clue)}),
                    at(2, Study,
                       {in(0, GemBoxA), in(1, GemBoxB), in(2, RotPieceBox), in(3, StudyKey), in(4, TileSwap),
                        in(5, TileRot), in(6, CombLock), in(7, CombCode)}),
                    at(7, Desk, {in(0, Drawer, {in(0, Unblock)}), in(1, Drawer, {in(0, ColorConn7x7)})}),
                    at(8, Wall3, {in(0, DreamPowerup), in(1, EarthquakePowerup), in(2, Clue)}),
                    at(11, Cabinet, {in(0, SlidePuzzle)}), at(13, Picture), at(15, Bust), at(20, Inkwell)},
                   {// The gem's two parts, the rotation piece, the swap, the lock (with its board) and
                    // the drawer's and the cabinet's puzzles.
                    {{2, {}, PICKUP, PICKUP_TIME}, {2, {}, PICKUP, PICKUP_TIME}, {2, {}, PICKUP, PICKUP_TIME},
                     {2, {}, PUZZLE, 40}, {2, {}, PUZZLE, 30 + PICKUP_TIME}, {3, {}, PUZZLE, 80},
                     {5, {}, PUZZLE, 80}, {4, {}, 0, PICKUP_TIME, DREAM}, {4, {}, 0, PICKUP_TIME, EARTHQUAKE}},
                    // The tile-rotation with its piece, the gem's put with the key it gives, the
                    // second drawer's puzzle.
                    {{2, {2}, PUZZLE, 50}, {2, {0, 1}, PUT + PICKUP, PUT_TIME + PICKUP_TIME}, {3, {5}, PUZZLE, 80}}},
                   {{"TileSwap", 4}, {"TileRot", 5}, {"CombLock", 3}, {"UnblockPuzzle", 8}, {"ColorConn7", 6},
                    {"SlidePuzzle", 8}},
                   OFFICE_QUESTS);
}

// A test room for the tile-swap alone: the puzzle in the study's swap area, the door's key in the
// desk's drawer. The key and the puzzle give 4 and 8, the key's put 2, the exit 2.
RoomTree tileSwapRoom() {
  RoomTree t = tree({at(0, Door), at(1, Study, {in(4, TileSwap)}), at(4, Desk, {in(0, Drawer, {in(0, KeyBox)})})},
                    4 + 8 + 2 + 2);
  t.puzzles->push_back(CompactPuzzleWithDiff{"TileSwap", 2});
  return t;
}

// A test room for one puzzle, as the tile-swap's: the puzzle in the study's swap area (its lock's
// board in the study's hint slot), the door's key in the desk's drawer. The key and the puzzle give
// 4 and 8, the key's put 2, the exit 2; a board looked at gives none.
RoomTree puzzleRoom(std::uint16_t puzzle, const char* id, std::uint8_t difficulty, std::optional<std::uint16_t> board = {}) {
  Children study{in(4, puzzle)};
  if (board) study.push_back(in(7, *board));
  RoomTree t = tree({at(0, Door), at(1, Study, std::move(study)), at(4, Desk, {in(0, Drawer, {in(0, KeyBox)})})},
                    4 + 8 + 2 + 2);
  t.puzzles->push_back(CompactPuzzleWithDiff{id, difficulty});
  return t;
}

// A test room for the arithmetic grid: the grid in the study's swap area waits for the number tile
// on the study's piece slot, the door's key lies in the desk's drawer. Two pickups of 4, the key's
// put of 2, the puzzle's 8 and the exit's 2.
RoomTree arithmeticRoom() {
  RoomTree t = tree({at(0, Door), at(1, Study, {in(2, NumberTileBox), in(4, MathSwapPuzzle)}),
                     at(4, Desk, {in(0, Drawer, {in(0, KeyBox)})})},
                    2 * 4 + 2 + 8 + 2);
  t.puzzles->push_back(CompactPuzzleWithDiff{"MathSwap", 9});
  return t;
}

// A test room for the three small games: in the study the ring-rotation in the swap area, the
// memory board in the box and the repeat-the-sequence in the lock's area, the ring piece the rings
// wait for in the study's piece slot, the door's key in the desk's drawer. Two pickups of 4, the
// key's put of 2 (the piece's put into its puzzle gives none), three puzzles of 8 and the exit's 2.
RoomTree gamesRoom() {
  RoomTree t = tree({at(0, Door),
                     at(1, Study, {in(2, RingPieceBox), in(4, DiskRotPuzzle), in(5, MemoryPuzzle), in(6, SimonPuzzle)}),
                     at(4, Desk, {in(0, Drawer, {in(0, KeyBox)})})},
                    2 * 4 + 2 + 3 * 8 + 2);
  t.puzzles->push_back(CompactPuzzleWithDiff{"DiskRot", 2});
  t.puzzles->push_back(CompactPuzzleWithDiff{"Memory", 5});
  t.puzzles->push_back(CompactPuzzleWithDiff{"Simon", 4});
  return t;
}

// A test room for the two drag puzzles: the jigsaw in the study's swap area, the gem circles in
// the lock's area, the door's key in the desk's drawer. The key's pickup of 4 and put of 2, two
// puzzles of 8 and the exit's 2.
RoomTree dragsRoom() {
  RoomTree t = tree({at(0, Door), at(1, Study, {in(4, JigsawPuzzle), in(6, CircleRotPuzzle)}),
                     at(4, Desk, {in(0, Drawer, {in(0, KeyBox)})})},
                    4 + 2 + 2 * 8 + 2);
  t.puzzles->push_back(CompactPuzzleWithDiff{"Jigsaw", 3});
  t.puzzles->push_back(CompactPuzzleWithDiff{"CircleRot", 0});
  return t;
}

// The quest's prints are on the wall, on the picture above the sideboard and on a vase.
RoomTree officeTutorial() {
  RoomTree t = tree({at(0, Door),
                     at(4, Sideboard,
                        {in(0, BookGap), in(1, Clutter), in(2, PowerupBox, {in(0, DreamCase)}),
                         in(3, TutorialDrawer, {in(0, Notebook)})}),
                     at(1, Wall3, {in(0, KeyCase), in(1, Papers)}), at(6, Picture), at(7, Vase)},
                    // A stand-in: a single-player walk stops at the tutorial's powerup throw, having
                    // no opponent to duel, and no book in the room fits its book gap.
                    30);
  t.questIds = OFFICE_QUESTS;
  return t;
}

}  // namespace

std::vector<AuthoredTree> authoredRoomTrees() {
  return {
      {"rooms", "DetectiveOffice/2/office.tree", officeSmall()},
      {"rooms", "DetectiveOffice/5/office.tree", officeMedium()},
      {"rooms", "DetectiveOffice/8/office.tree", officeLarge()},
      {"rooms", "DetectiveOffice/2/study.tree", officeStudy()},
      {"rooms", "Tutorial/DetectiveOffice/1/tutorial.tree", officeTutorial()},
      {"test-rooms", "DetectiveOffice/2/tile-swap.tree", tileSwapRoom()},
      {"test-rooms", "DetectiveOffice/2/arrow-lock.tree", puzzleRoom(ArrowLock, "ArrowLock", 0, ArrowCode)},
      {"test-rooms", "DetectiveOffice/2/seq-lock.tree", puzzleRoom(SeqLock, "SeqLock", 0, SeqCode)},
      {"test-rooms", "DetectiveOffice/2/conn-buttons.tree", puzzleRoom(ConnButtons, "ConnButtons", 5, PatternCode)},
      {"test-rooms", "DetectiveOffice/2/maze.tree", puzzleRoom(Maze, "Maze", 2)},
      {"test-rooms", "DetectiveOffice/2/knight-move.tree", puzzleRoom(KnightMove4x4, "KnightMove", 4)},
      {"test-rooms", "DetectiveOffice/2/fill-grid.tree", puzzleRoom(FillGrid4x4, "FillGrid", 3)},
      {"test-rooms", "DetectiveOffice/2/slide-puzzle.tree", puzzleRoom(SlidePuzzle, "SlidePuzzle", 6)},
      {"test-rooms", "DetectiveOffice/2/tile-slide.tree", puzzleRoom(TileSlide, "TileSlide", 5)},
      {"test-rooms", "DetectiveOffice/2/color-conn-5.tree", puzzleRoom(ColorConn5x5, "ColorConn5", 3)},
      {"test-rooms", "DetectiveOffice/2/color-conn-6.tree", puzzleRoom(ColorConn6x6, "ColorConn6", 5)},
      {"test-rooms", "DetectiveOffice/2/color-conn-7.tree", puzzleRoom(ColorConn7x7, "ColorConn7", 6)},
      {"test-rooms", "DetectiveOffice/2/unblock.tree", puzzleRoom(Unblock, "UnblockPuzzle", 6)},
      {"test-rooms", "DetectiveOffice/dots.tree", puzzleRoom(Dots, "Dots", 4)},
      {"test-rooms", "DetectiveOffice/tilt.tree", puzzleRoom(Tilt, "MultiMove", 8)},
      {"test-rooms", "DetectiveOffice/tetromino.tree", puzzleRoom(TetrominoPuzzle, "Tetromino", 7)},
      {"test-rooms", "DetectiveOffice/laser.tree", puzzleRoom(Laser, "Reflection", 8)},
      {"test-rooms", "DetectiveOffice/arithmetic.tree", arithmeticRoom()},
      {"test-rooms", "DetectiveOffice/games.tree", gamesRoom()},
      {"test-rooms", "DetectiveOffice/drags.tree", dragsRoom()},
  };
}
