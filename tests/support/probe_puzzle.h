#pragma once
// The probe puzzle: the smallest puzzle that keeps rules and glue apart, for the tests of the
// room's side of the puzzle contract.
//
// ProbeBoard is the rules: n buttons to press in a secret order drawn by `levelGenerator` through
// the given RandomRange only (one shuffle draw per button); a wrong press starts the order again.
// No objects, no touches. ProbePuzzle is the glue: its children "button0" ... are Interaction
// touch targets; a TouchDown presses the button of its first hit (with the room's "lockButton"
// sound); `update` sets `finished` from
// the board's win test when the event is Update. It records every event it gets, so a test sees
// what the room delivered.
#include <string>
#include <vector>

#include "engine/object/builder.h"
#include "room/room_content.h"

struct ProbeBoard {
  std::vector<int> order;  // the buttons in the order they must be pressed
  int pressed = 0;         // how many of `order` are pressed so far

  void levelGenerator(const RandomRange& randomRange, int buttons);
  // True when the press was the next of the order; a wrong one starts again.
  bool press(int button);
  bool isSolved() const { return !order.empty() && pressed == static_cast<int>(order.size()); }
  // The presses that solve the board from its start.
  std::vector<int> solve() const { return order; }
};

class ProbePuzzle : public SegScriptable {
 public:
  struct Received {
    ScriptableEvent e;
    std::vector<engine::RaycastHit> hits;
    bool withInput;
  };

  std::vector<engine::Ref<engine::GameObject>> buttons;
  ProbeBoard board;                // play state, not scene data
  std::vector<Received> received;  // every event, oldest first
  int initCount = 0;
  // Every probe's init, oldest first: its object's name, and "<-" and the board it copies.
  static inline std::vector<std::string> initLog;

  template <class V>
  void fields(V& v) {
    SegScriptable::fields(v);
    v("buttons", buttons);
  }

  void import(const ScriptableImportInfo& info) override;
  void init(ScriptableInitInfo& info) override;
  void update(ScriptableUpdateInfo& info) override;
  void reset() override { board.pressed = 0; }
  void DEBUG_Solve() override;

  // The events of one kind received so far.
  int count(ScriptableEvent e) const;
};
ENGINE_DECLARE_COMPONENT(ProbePuzzle)

// A probe puzzle on a root of its own with its Segment, `buttons` boxes of 0.1 spaced 0.2 along x
// from the root, imported: its buttons collected and made Interaction touch targets.
ProbePuzzle* buildProbePuzzle(const std::string& name, int buttons, engine::Transform* parent = nullptr);
