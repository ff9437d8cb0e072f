#pragma once
// The duel a cast starts between the two players. While one runs the room keeps its record, and
// the door does not let the player out.
struct BattleshipGame {};
