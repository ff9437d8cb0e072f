#pragma once
// Every puzzle kind that theme scenes and puzzle templates name. A kind is registered by its
// header, and a static library links a puzzle's code only when something refers to it; the room's
// components, its puzzle wiring and the game's host include this file, so a scene naming any kind
// loads wherever a room is linked.
#include "puzzles/grid/color_conn.h"
#include "puzzles/grid/dots.h"
#include "puzzles/grid/fill_grid.h"
#include "puzzles/grid/knight_move.h"
#include "puzzles/grid/maze.h"
#include "puzzles/grid/multi_move.h"
#include "puzzles/picture/arrow_lock.h"
#include "puzzles/picture/circle_rot.h"
#include "puzzles/picture/comb_lock.h"
#include "puzzles/picture/conn_buttons.h"
#include "puzzles/picture/math_swap.h"
#include "puzzles/picture/disk_rot.h"
#include "puzzles/picture/jigsaw.h"
#include "puzzles/picture/memory.h"
#include "puzzles/picture/seq_lock.h"
#include "puzzles/picture/simon.h"
#include "puzzles/picture/slide_puzzle.h"
#include "puzzles/picture/tile_rot.h"
#include "puzzles/picture/tile_slide.h"
#include "puzzles/picture/tile_swap.h"
#include "puzzles/place/tetromino.h"
#include "puzzles/place/unblock_puzzle.h"
#include "puzzles/place/reflection.h"
