// The touch rules of the connect-the-colours puzzle on small hand-made boards, with a sink that
// records every recolouring and sound in order.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "puzzles/grid/color_conn_play.h"

namespace {

constexpr int kSide = 5;
const std::string kLetters = "RGYBPKN.";

// Layouts are 5 x 5 rows: an upper-case letter an endpoint of that colour, lower case a tile of
// that colour's path, '.' an Empty tile.
std::string compact(std::string layout) {
  std::erase(layout, ' ');
  return layout;
}

CC_TileColor colorOf(char letter) {
  return static_cast<CC_TileColor>(kLetters.find(static_cast<char>(std::toupper(letter))));
}

char letterOf(const CC_Tile& tile) {
  const char letter = kLetters[static_cast<std::size_t>(tile.color)];
  return tile.isPoint || letter == '.' ? letter : static_cast<char>(std::tolower(letter));
}

// Writes "<tile><letter>" for a recolouring ("!" after it when instant) and "~<spacing>" for a
// sound, space separated.
class RecordingSink : public ColorConnSink {
 public:
  void setOtherSideTileColor(CC_Tile& tile, CC_TileColor color, bool instant) override {
    add(std::to_string(tile.id) + kLetters[static_cast<std::size_t>(color)] + (instant ? "!" : ""));
  }
  void playOpenClose(float spacing) override { add(spacing == 0.0f ? "~0" : "~" + std::to_string(spacing).substr(0, 3)); }

  std::string log;

 private:
  void add(const std::string& entry) { log += (log.empty() ? "" : " ") + entry; }
};

struct Game {
  std::vector<CC_Tile> board;
  ColorConnPlay play;
  RecordingSink sink;

  // Endpoints from the layout; colours without endpoints are not in play, so solved.
  explicit Game(const std::string& layout) {
    const std::string cells = compact(layout);
    play.rowCount = play.colCount = kSide;
    play.solved.fill(true);
    for (int id = 0; id < kSide * kSide; ++id) {
      CC_Tile tile;
      tile.id = id;
      tile.color = CC_TileColor::Empty;
      if (cells[static_cast<std::size_t>(id)] != '.') {
        tile.isPoint = true;
        tile.color = colorOf(cells[static_cast<std::size_t>(id)]);
        play.solved[static_cast<std::size_t>(tile.color)] = false;
      }
      board.push_back(tile);
    }
  }

  // "d<id>" down, "m<id>" move, "u" up, "i" interrupt.
  void run(const std::vector<std::string>& script) {
    for (const std::string& step : script) {
      const int tile = step.size() > 1 ? std::stoi(step.substr(1)) : ColorConnPlay::NO_TILE;
      switch (step[0]) {
        case 'd': play.touchDown(board, tile, sink); break;
        case 'm': play.touchMove(board, tile, sink); break;
        case 'u': play.touchUp(board, sink); break;
        case 'i': play.touchInterrupt(board, sink); break;
        default: FAIL() << step;
      }
    }
  }

  std::string layout() const {
    std::string out;
    for (const CC_Tile& tile : board) {
      if (!out.empty() && tile.id % kSide == 0) out += ' ';
      out += letterOf(tile);
    }
    return out;
  }

  // The colours connected, as letters.
  std::string solvedLetters(const std::string& inPlay) const {
    std::string out;
    for (char letter : inPlay) {
      if (play.solved[static_cast<std::size_t>(colorOf(letter))]) out += letter;
    }
    return out;
  }
};

struct DragCase {
  const char* name;
  const char* layout;
  std::vector<std::string> script;
  const char* after;
  const char* solved;  // the colours in play that are connected
  int head;            // lastDragTile after the script
  const char* log;     // the sink's record of the whole script; null: not checked
};

TEST(ColorConnPlay, Drags) {
  const DragCase cases[] = {
      {"a straight move colours each cell in order, a sound each", "R...R ..... ..... ..... .....",
       {"d0", "m3"}, "RrrrR ..... ..... ..... .....", "", 3, "1R ~0 2R ~0 3R ~0"},
      {"a column move takes every cell between", "..R.. ..... ..... ..... ..R..",
       {"d2", "m17"}, "..R.. ..r.. ..r.. ..r.. ..R..", "", 17, "7R ~0 12R ~0 17R ~0"},
      {"the partner solves the colour and the path stops there", "..R.R ..... ..... ..... .....",
       {"d2", "m4"}, "..RrR ..... ..... ..... .....", "R", 4, nullptr},
      {"a move off the row and column cuts the path", "R...R ..... ..... ..... .....",
       {"d0", "m2", "m8"}, "R...R ..... ..... ..... .....", "", -1, "1R ~0 2R ~0 1. ~0.1 2. ~0.1"},
      {"back onto the start endpoint cuts and ends", "R...R ..... ..... ..... .....",
       {"d0", "m2", "m0"}, "R...R ..... ..... ..... .....", "", -1, "1R ~0 2R ~0 2. 1. ~0.1"},
      {"a foreign endpoint cuts and ends", "R.G.R ..... ..... ..... ..G..",
       {"d0", "m3"}, "R.G.R ..... ..... ..... ..G..", "", -1, "1R ~0 1. ~0.1"},
      {"crossing a path cuts it and the crossed tile takes the dragged colour",
       "..G.. ..... R...R ..... ..G..", {"d2", "m22", "d10", "m13"},
       "..G.. ..... RrrrR ..... ..G..", "", 13, nullptr},
      {"moving back empties what lies beyond", "R...R ..... ..... ..... .....",
       {"d0", "m3", "m1"}, "Rr..R ..... ..... ..... .....", "", 1, "1R ~0 2R ~0 3R ~0 3. 2."},
      {"past its end the path keeps a crossed colour although that colour is cut",
       "...G. R.R.. ...g. ...G. .....", {"d3", "m18", "d5", "m9"},
       "...G. RrRg. ..... ...G. .....", "R", 7, nullptr},
      {"a release beside the partner connects", "R...R ..... ..... ..... .....",
       {"d0", "m3", "u"}, "RrrrR ..... ..... ..... .....", "R", -1, nullptr},
      {"a release elsewhere cuts", "R...R ..... ..... ..... .....",
       {"d0", "m2", "u"}, "R...R ..... ..... ..... .....", "", -1, nullptr},
      {"a tap on an endpoint beside its partner connects", "RR... ..... ..... ..... .....",
       {"d0", "u"}, "RR... ..... ..... ..... .....", "R", -1, ""},
      {"the end of a row is no neighbour of the next row's start", "....R R.... ..... ..... .....",
       {"d4", "u"}, "....R R.... ..... ..... .....", "", -1, nullptr},
      {"a connected endpoint touched clears its path first", "R...R ..... ..... ..... .....",
       {"d0", "m3", "u", "d4"}, "R...R ..... ..... ..... .....", "", 4, nullptr},
      {"an interrupt cuts", "R...R ..... ..... ..... .....",
       {"d0", "m2", "i"}, "R...R ..... ..... ..... .....", "", -1, nullptr},
      {"down on a plain tile and moves without a drag do nothing", "R...R ..... ..... ..... .....",
       {"d1", "m2", "u", "i"}, "R...R ..... ..... ..... .....", "", -1, ""},
  };
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Paths laid in the layout's lower case ("g") are drawn by the script first: the layout
    // only places endpoints.
    std::string endpoints = c.layout;
    for (char& cell : endpoints) {
      if (std::islower(static_cast<unsigned char>(cell))) cell = '.';
    }
    Game game(endpoints);
    game.run(c.script);
    EXPECT_EQ(game.layout(), c.after);
    std::string inPlay;
    for (char cell : endpoints) {
      if (std::isupper(static_cast<unsigned char>(cell)) && inPlay.find(cell) == std::string::npos) inPlay += cell;
    }
    EXPECT_EQ(game.solvedLetters(inPlay), c.solved);
    EXPECT_EQ(game.play.lastDragTile, c.head);
    if (c.log) {
      EXPECT_EQ(game.sink.log, c.log);
    }
  }
}

TEST(ColorConnPlay, CrossingCutsTheOtherColourAndPlacesFollowThePath) {
  Game game("..G.. ..... R...R ..... ..G..");
  game.run({"d2", "m22"});
  ASSERT_EQ(game.solvedLetters("G"), "G");
  game.sink.log.clear();
  game.run({"d10", "m12"});
  // Green's other tiles go first, sparing the crossed one, which then turns red.
  EXPECT_EQ(game.sink.log, "11R ~0 7. ~0.1 17. ~0.1 12R ~0");
  EXPECT_EQ(game.solvedLetters("G"), "");
  EXPECT_EQ(game.board[7].order, -1);
  EXPECT_EQ(game.board[11].order, 1);
  EXPECT_EQ(game.board[12].order, 2);
}

TEST(ColorConnPlay, FinishedNeedsEveryColourAndNoEmptyTile) {
  Game game("RRGG. ..... ..... ..... .....");
  game.run({"d0", "u", "d2", "u"});
  EXPECT_TRUE(game.play.allSolved());
  EXPECT_FALSE(game.play.isFinished(game.board));
  for (CC_Tile& tile : game.board) {
    if (tile.color == CC_TileColor::Empty) tile.color = CC_TileColor::Green;
  }
  EXPECT_TRUE(game.play.isFinished(game.board));
}

TEST(ColorConnPlay, EmptyFacesRockOnlyWhenAskedAndStepAlongTheShorterWay) {
  struct Case {
    bool rocking;
    float time;
    int index;
    float target;
  };
  // t = time x 1.3 + index x 0.73, bounced between 0 and 1.5; above 0.75 the face tips up.
  const Case cases[] = {
      {false, 1.0f / 1.3f, 0, -90.0f}, {true, 0.0f, 0, -105.0f},       {true, 1.0f / 1.3f, 0, -75.0f},
      {true, 0.0f, 1, -105.0f},        {true, 0.0f, 2, -75.0f},        {true, 2.0f / 1.3f, 0, -75.0f},
      {true, 2.8f / 1.3f, 0, -105.0f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ColorConnPlay::emptyFaceTarget(c.rocking, c.time, c.index), c.target) << c.time << " " << c.index;
  }
  EXPECT_NEAR(ColorConnPlay::stepEmptyFace(-90.0f, -75.0f), -88.95f, 1e-4f);
  // 270 is -90: the step goes 15 degrees' way, not 345.
  EXPECT_NEAR(ColorConnPlay::stepEmptyFace(270.0f, -75.0f), 271.05f, 1e-3f);
  EXPECT_NEAR(ColorConnPlay::stepEmptyFace(270.0f, -105.0f), 268.95f, 1e-3f);
}

}  // namespace
