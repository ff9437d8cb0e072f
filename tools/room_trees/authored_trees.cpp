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

// No quest graph yet: the office trees hold no puzzles to hang quests on. `maxPoints` is what the
// room gives: 4 per pickup (hints and powerups give none), 2 per put (the door's key included), 8
// per puzzle, and the exit's 2.
RoomTree tree(std::vector<std::optional<TreeRootNode>> roomSegs, std::uint16_t maxPoints) {
  RoomTree tree;
  tree.roomSegs = std::move(roomSegs);
  tree.questLayers.emplace();
  tree.maxPoints = maxPoints;
  tree.puzzles.emplace();
  tree.questIds.emplace();
  return tree;
}

// Each office: the key in the desk's drawer and the magnifier picked up, the key put in the door.
constexpr std::uint16_t OFFICE_POINTS = 2 * 4 + 2 + 2;

// DetectiveOffice templates: 0 Wall3, 1 Wall2, 2 Wall1, 3 Picture, 4 Door, 5 Desk, 6 Cabinet,
// 7 Drawer, 8 KeyBox, 9 Magnifier, 10 Papers, 11 Clue. Every wall shelf, the cabinet's inside
// and a drawer's inside take the small segments (8 to 11); the desk's three slots take drawers.
enum : std::uint16_t { Wall3, Wall2, Wall1, Picture, Door, Desk, Cabinet, Drawer, KeyBox, Magnifier, Papers, Clue };
// The puzzles and their boards.
enum : std::uint16_t {
  ArrowLock = 12, ArrowCode, CombLock, CombCode, SeqLock, SeqCode, ConnButtons, PatternCode, Maze, KnightMove4x4,
  KnightMove5x5, KnightMove6x6, FillGrid4x4, FillGrid5x5, SlidePuzzle, TileSwap, TileRot, TileSlide, ColorConn5x5,
  ColorConn6x6, ColorConn7x7
};

// A small pickup per powerup, after the study's, in the powerups' order. Trees hold the Dream and
// the Earthquake, the set the build swaps to the match's own (Squid and Daze, or Freeze and Fire).
enum : std::uint16_t { DreamPowerup = 47, EarthquakePowerup = 55 };
// The puzzles added after the powerups: the block-sliding puzzle and the colour chains.
enum : std::uint16_t { Unblock = 56, Dots };
// The laser-and-mirror puzzle, after the colour chains.
enum : std::uint16_t { Laser = 58 };

// Size 0 (difficulty below 4): 0 door, 1 Left, 2 LeftA, 3 LeftB, 4 Middle, 5 Right, 6 High.
RoomTree officeSmall() {
  return tree({at(0, Door), at(4, Desk, {in(0, Drawer, {in(0, KeyBox)})}),
               at(1, Wall3, {in(0, Papers), in(1, DreamPowerup), in(2, EarthquakePowerup)}),
               at(5, Cabinet, {in(0, Magnifier)}), at(6, Picture)},
              OFFICE_POINTS);
}

// Size 1 (difficulty 4 to 6): 0 door, 1 Left, 2 LeftA, 3 LeftB, 4 Middle, 5 Right, 6 RightA,
// 7 RightB, 8 High, 9 HighRight.
RoomTree officeMedium() {
  return tree({at(0, Door), at(1, Wall3, {in(0, Papers), in(1, DreamPowerup), in(2, Clue)}),
               at(4, Wall2, {in(0, EarthquakePowerup), in(1, Magnifier)}),
               at(6, Desk, {in(0, Drawer, {in(0, KeyBox)})}), at(7, Cabinet), at(9, Picture)},
              OFFICE_POINTS);
}

// Size 2 (difficulty 7 and up): 0 door, 1 FarLeft, 2 Left, 3 LeftA, 4 LeftA1, 5 LeftA2, 6 LeftB,
// 7 Middle, 8 Right, 9 RightA, 10 RightB, 11 FarRight, 12 HighLeft, 13 High, 14 HighRight.
RoomTree officeLarge() {
  return tree({at(0, Door), at(1, Wall2, {in(0, Papers)}), at(4, Wall1, {in(0, Clue)}),
               at(6, Cabinet, {in(0, Magnifier)}), at(7, Desk, {in(0, Drawer, {in(0, KeyBox)}), in(1, Drawer)}),
               at(8, Wall3, {in(0, DreamPowerup), in(1, EarthquakePowerup)}), at(13, Picture)},
              OFFICE_POINTS);
}

// The tutorial's own templates, after the puzzles and hints: the sideboard's one camera area
// holds a book gap, a clutter of poofs, the powerup box with the Dream case and a drawer with a
// notebook; the key lies on the wall's shelf, found after the sideboard.
enum : std::uint16_t { Sideboard = 33, PowerupBox, DreamCase, TutorialDrawer, Notebook, KeyCase, Clutter, BookGap };

// The study and its pickups, after the tutorial's templates.
enum : std::uint16_t { Study = 41, GemBoxA, GemBoxB, RotPieceBox, StudyKey };

// Size 0: the study in the left slot, played by touches from start to door. Its camera areas go
// two deep (the study's three-camera rail, then the tile-swap's area and the box, whose view is
// its inside through a link); a drawer gives the first of the two gem parts and a pair of chained
// sheets the second; the gem on its pedestal (a place that hops) gives the door key; the tile-rotation
// puzzle in the box waits for its piece; the combination lock has its own area, its digit board
// is a hint item on the wall above it. Slots: 0 gem A, 1 gem B, 2 rotation piece, 3 key, 4 the
// tile-swap, 5 the tile-rotation, 6 the lock, 7 the hint. A wall on the right holds the powerups.
RoomTree officeStudy() {
  // Four pickups of 4, two puts of 2, three puzzles of 8 and the exit's 2; a hint gives none.
  RoomTree t = tree({at(0, Door), at(1, Study,
                                      {in(0, GemBoxA), in(1, GemBoxB), in(2, RotPieceBox), in(3, StudyKey),
                                       in(4, TileSwap), in(5, TileRot), in(6, CombLock), in(7, CombCode)}),
                     at(5, Wall2, {in(0, DreamPowerup), in(1, EarthquakePowerup)})},
                    4 * 4 + 2 * 2 + 3 * 8 + 2);
  t.puzzles->push_back(CompactPuzzleWithDiff{"TileSwap", 3});
  t.puzzles->push_back(CompactPuzzleWithDiff{"TileRot", 3});
  t.puzzles->push_back(CompactPuzzleWithDiff{"CombLock", 3});
  return t;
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

RoomTree officeTutorial() {
  return tree({at(0, Door),
               at(4, Sideboard,
                  {in(0, BookGap), in(1, Clutter), in(2, PowerupBox, {in(0, DreamCase)}),
                   in(3, TutorialDrawer, {in(0, Notebook)})}),
               at(1, Wall3, {in(0, KeyCase), in(1, Papers)})},
              // A stand-in: a single-player walk stops at the tutorial's powerup throw, having no
              // opponent to duel, and no book in the room fits its book gap.
              30);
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
      {"test-rooms", "DetectiveOffice/laser.tree", puzzleRoom(Laser, "Reflection", 8)},
  };
}
