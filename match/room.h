#pragma once
// The room controller: the component of every room scene that runs one match from the scene's
// start to the match-end scene. One class spread over files by concern; every match/room_*.cpp:
//
//   room_components.cpp   the room's scene components (the room, the door's locks, every puzzle kind)
//   room_generation.cpp   the generation context: initGen, its lookup tables and lookups
//   room_build.cpp        the room built from the match's tree and seed
//   room_test_rooms.cpp   the debug test rooms around one puzzle or one segment, and the quest
//                         graph's printer
//   room_placement.cpp    segments put into room slots and segment slots, their camera areas,
//                         the free room slots
//   room_puzzle_wiring.cpp  new segment copies, puzzle initialisation, the picture pool
//   room_puzzles.cpp      the puzzle contract's side of the room: event dispatch, the frame's
//                         Update pass, progress points
//   room_pieces.cpp       enablement of room pieces
//   room_piece_runtime.cpp  finishing and unfinishing pieces, switchable animations, poofs, and
//                         the frame's poof and piece-animation steps
//   room_anim_drag.cpp    the finger's drags of room animations and their coasts
//   room_lookups.cpp      item heaps and the collection's display copies of items
//   room_item_icons.cpp   an item model rendered into a texture
//   room_inventory.cpp    the inventory: slots, pickups, removals, hint zooms
//   room_item_flights.cpp icons flying between room and inventory, insertions, put-item hints
//   room_door.cpp         the door's locks
//   room_door_locks.cpp   lighting and stowing the locks, and the penalty puzzle they put up
//   room_input.cpp        input blocks and the input step: touches, then the UI dispatch
//   room_touch.cpp        the gesture: fingers down, moving and lifting, the hit query, validity
//   room_touch_click.cpp  a click on the touch targets under the finger
//   room_buttons.cpp      the HUD buttons and the back key, powerup taps
//   room_camera.cpp       the zoom stack, camera moves, camera-area plans and links, the zoom pose
//   room_camera_drag.cpp  rail drags and their run-outs, the pinch, scroll hints, the screen shake
//   room_hud.cpp          the room's screens at its start, the HUD layout, score panel, messages
//   room_startup.cpp      the start-up sequence and the room's own records
//   room_frame.cpp        the frame's step table, overlay fades, countdown, HUD glides, the avatar
//   room_effects.cpp      the frame's effects step: the duel, the opponent-won scene, the shake,
//                         messages and the debug text
//   room_conditions.cpp   the local player's conditions: made, started, stepped and ended; the
//                         earthquake
//   room_opponent.cpp     the opponent's avatar, look and name, the mirror of its PLAYER_DATA and
//                         its casts
//   room_duel.cpp         the duel of every cast: its panel, picks, moves, result and queue
//   room_network.cpp      the match-server exchange, packets, connection blocks, a lost connection
//   room_end.cpp          the end of a match: the door, a forfeit, a lost connection, the result
//   room_audio.cpp        music, footsteps, mixer fades and filters, sand bursts
//   room_lifecycle.cpp    pause, focus, quit, unload and the debug reload
//   room_tutorial.cpp     the first match's tutorial: its steps, what each lets the player do
//   room_digest.cpp       the digest of a built room (room_digest.h)
//   room_digest_run.cpp   a room built from a scene, a tree file and a hand-over, and its digest
//   room_walker.cpp       the room walker: a single-player room played by touches (room_walker.h)
//   room_walker_adapters.cpp  the walker's puzzle adapters: a rules board's solving moves as touches
//
// The generator's stages are operations of the room as well, in generator/room_<stage>.cpp:
//   room_stats.cpp        the room's puzzles within the time budget, its pickups and empty slots
//   room_quest_nodes.cpp  the quest's producers: put places and puzzles, nested, sharing items
//   room_quest_tree.cpp   the producers linked backwards from the door key, with the powerups
//   room_paths.cpp        the segment paths from each content id's segments up to room segments
//   room_path_merge.cpp   a segment path merged into a path group
//   room_compartment_fit.cpp  compartments fitted to room slots, placed, and the room filled
//   room_tree_writer.cpp  the room tree written from the built room
//   room_generate.cpp     the driver: a whole run, ending in a build from the written tree
#include <array>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "backend/analytics.h"
#include "engine/object/component.h"
#include "engine/object/component_type.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "framework/effects/blur_effect.h"
#include "framework/tween/autoplayer.h"
#include "framework/touch/touch_records.h"
#include "framework/touch/touch_target_hits.h"
#include "generator/puzzle_counts.h"
#include "generator/quest_node.h"
#include "generator/room_stats.h"
#include "generator/compartment.h"
#include "generator/quest_node_display.h"
#include "generator/segment_fill.h"
#include "generator/segment_paths_group.h"
#include "match/door_lock.h"
#include "match/player.h"
#include "match/powerup_records.h"
#include "match/room_state.h"
#include "match/seg_anim_drag.h"
#include "match/tutorial_step.h"
#include "room/collection_check.h"
#include "room/generation.h"
#include "room/input_block.h"
#include "room/room_content.h"
#include "room/room_params.h"
#include "ui/hud_records.h"
// The components of the HUD that every room scene holds, registered wherever the room is.
#include "ui/screens/gameplay_ui.h"
#include "ui/screens/player_frame_prefab_ui.h"

// A puzzle's difficulty and the range it is initialised for.
struct PuzzleDifficulties {
  int difficulty{};
  int min{};
  int max{};
  bool operator==(const PuzzleDifficulties&) const = default;
};

struct NetPacket;
struct BattleshipGame;

struct CameraPose {
  engine::Vector3 position;
  engine::Quaternion rotation;
};

class Room : public engine::Component {
 public:
  using CamMoveAction = ::CamMoveAction;
  using CamMoveActionType = ::CamMoveActionType;
  static constexpr int SCRIPTABLE_PROGRESS_POINTS = 8;

  std::unique_ptr<Generation> gen;  // while a room is built, else null
  static inline RoomParams roomParams;
  RoomCollection roomCollection;  // scene data
  engine::Ref<RoomShared> shared;  // scene data
  int seed{};           // the seed in use
  int roomDataIndex{};  // the chosen room size
  Player player;
  AnalyticLevelData analyticData;
  // The placed segments in placement order; the frame's Update pass walks it last to first.
  std::vector<engine::Ref<Segment>> segList;
  engine::Ref<Segment> doorSeg;
  std::shared_ptr<ModalScriptable> modalScriptable;  // the open penalty puzzle, or null
  std::shared_ptr<BattleshipGame> battleshipGame;     // the running duel, or null
  engine::Ref<SegScriptable> unfinishedModalScriptable;  // a penalty puzzle closed unsolved
  // The current gesture, or null; its first touch is the `input` puzzles see.
  std::unique_ptr<TouchInteraction> touchInteraction;
  engine::Ref<SegScriptable> scriptableInteractedWith;  // the puzzle holding the finger
  // The one record every event hands a puzzle, refilled each time.
  ScriptableUpdateInfo scriptableUpdateInfo;
  // The room's picture pool, plain and bordered, ordered by grade; puzzles take pictures out.
  TextureList svgTextures;
  TextureList svgTexturesBorder;
  std::vector<engine::Ref<SegAnimation>> autoplaySegAnims;
  // HUD state (room_hud.cpp).
  ToggleUI toggleUI;
  Score score;
  Message message;
  engine::Ref<PlayerFramePrefabUI> playerFrame;
  engine::Ref<PlayerFramePrefabUI> enemyFrame;
  // Animations the room plays forward to their end, one step per frame.
  std::vector<engine::Ref<SegAnimation>> playingSegAnims;
  // The finger's drag of an animation, and the coasts after release (room_anim_drag.cpp).
  std::optional<SegAnimDrag> segAnimDrag;
  std::vector<SegAnimDragStop> segAnimDragStopList;
  // A running poof: the object that vanishes, its particles once made, the delay before them
  // (negative: at once).
  struct Poof {
    engine::Ref<engine::GameObject> originalGO;
    engine::Ref<engine::GameObject> particlesGO;
    std::vector<engine::Ref<engine::ParticleSystem>> pss;
    float delayTimer{};
  };
  std::vector<Poof> poofs;
  // Each placed room segment with the room slot it stands in, in placement order.
  struct RoomSegEntry {
    engine::Ref<RoomSlot> roomSlot;
    engine::Ref<Segment> seg;
  };
  std::vector<RoomSegEntry> roomSegList;
  // The depth of the walkable floor point nearest the player's camera, less 0.2: no opponent's
  // avatar stands deeper.
  float maxDepthDistance{};
  // The roots static batching combined; the engine draws no batches, so combining only records.
  std::vector<engine::Ref<engine::GameObject>> staticBatchedRoots;
  // What the build fills besides (room_build.cpp).
  std::vector<engine::Ref<Segment>> activeSegList;  // the placed room segments, by descending world x
  // Per quest id of the tree, in its order, the placed quest poofs of that quest.
  std::vector<std::vector<engine::Ref<SegPoof>>> questPoofs;
  PID itemKeyID;  // the heap the door key completes, or None
  std::vector<engine::Ref<AnimatedTransform>> autoplayRoomAnims;
  std::vector<engine::Ref<engine::GameObject>> moveCameras;  // the room rail's ends, right then left
  engine::Ref<TouchTarget> exitTT;
  engine::Ref<engine::GameObject> exitCamTransform;
  // Templates kept (inactive) for the penalty puzzles the door's locks put up.
  std::vector<engine::Ref<Segment>> penaltyPuzzleSegProps;
  std::vector<PID> testPowerupIds;  // a debug list
  // Told of every draw of the build's generator (min, max, result), and of every randomPercent
  // (its result); empty in the game.
  std::function<void(int min, int max, int result)> drawObserver;
  std::function<void(double result)> percentObserver;

  template <class V>
  void fields(V& v) {
    v("roomCollection", roomCollection);
    v("shared", shared);
    v("egyptianTempleRefs", egyptianTempleRefs);
  }

  // Draws of the build, from the generation context's generator. Without a context (a caller
  // that kept the binding past the build) a draw is a logged error that gives the low end and
  // touches nothing.
  int randomRange(int min, int max);
  double randomPercent();
  static std::vector<int> createArrayIndices(int count);
  int nextRandomIndex(std::vector<int>& indices);
  // `randomRange` as the binding handed to puzzles and the generator.
  RandomRange randomRangeBinding();

  // The build (room_build.cpp).
  // Builds the room of `roomParams`: a match's tree is checked first and a tree that does not fit
  // builds nothing ("Room tree rejected: " and why) and gives false, so the start-up ends the match.
  bool genRoom();
  // Empties what a build fills: free room slots, placed segments, key, pictures, heap counts.
  void resetRoom();
  // Places every segment of the tree with its powerups swapped to `powerups`, wires and
  // initialises the puzzles, counts the heaps, finds the door key and hides a share of the poofs.
  void instantiateFromRoomTree(const RoomTree& tree, const std::vector<PID>& powerups,
                               const std::vector<PID>& precomputePowerups, const std::vector<PID>& ownedPowerups,
                               bool isTutorial);
  // Hides a random share of the poofs of every placed segment (all of them in a tutorial segment
  // holding a pickup in or below it), drawing from `randomRange`, and logs and counts the rest.
  void hideRandomPoofs(const RandomRange& randomRange, bool isTutorial);
  // The powerup set of the match, by its selectedColor; and the set trees are generated with.
  static const std::vector<PID>& powerupSet(int selectedColor);
  static const std::vector<PID>& precomputePowerupSet();

  // The debug test rooms (room_test_rooms.cpp), built by genRoom after initGen for the procedures
  // ScriptableTesting and SegTesting. They keep the generation context, so puzzles initialised
  // later still draw from the seeded generator. A template, puzzle id or hint that cannot be
  // placed is logged ("Test room: ...") and the room stays empty from there on.
  // The puzzle with the id in the middle room slot that fits its chain, ready to play: no items
  // missing, or its hint item placed and active.
  void scriptableTestingProcedure(const PID& scriptableId);
  // The template with the name, its chain and every slot below filled (from the engine's global
  // random), its put items and the items of its puzzles in the inventory, its puzzles set up.
  void segTestingProcedure(const PName& pname);
  // Places the template with a chain of templates that can hold it, drawn slot by slot up to a
  // room segment, in the middle fitting room slot (center) or a drawn one. The placed room
  // segment, or null (logged, nothing placed) when no slot or room slot fits.
  Segment* createPartialSegTreeFor(Segment* seg, bool center);
  static constexpr int PARTIAL_SEG_TREE_PASSES = 99;
  // Walks down from `top` by passes over its slots (each pass scanning the slot indices upward and
  // moving into every assigned segment it meets, the scan going on in that segment's slots) until
  // a segment with the pname, for at most PARTIAL_SEG_TREE_PASSES passes: the segment reached.
  static Segment* walkDownPartialSegTree(Segment* top, const PName& pname);
  // resetRoom, then instantiateFromRoomTree; `genParams` is not read. Nothing in the game calls it.
  void generateRoom(const RoomGenParams& genParams, const RoomTree& roomTree, const std::vector<PID>& powerups,
                    const std::vector<PID>& precomputePowerups, const std::vector<PID>& ownedPowerups,
                    bool isTutorial);
  // Logs the tree's quest graph, layer by layer, one line per node; a tree whose indices do not
  // fit the collection is logged as rejected and nothing is printed.
  void debugPrintRoomTreeQuest(const RoomTree& tree) const;

  // Makes the generation context of a build: tables, seed, room size (logged as "Room size: n")
  // and the size's root objects switched. A match (procedure Room) refuses the seed -1, which
  // would give each player a clock seed of their own: no context then, an error, and false, so
  // that the start-up ends the match.
  bool initGen();
  // The first problem of the hand-over that a build from a tree cannot start with (no tree, a
  // tree that does not fit the collection, the seed -1), or nothing.
  std::optional<std::string> checkRoomParams() const;

  // The generator (generator/room_*.cpp), drawing from the generation context like a build.
  // The first stage: the room's puzzles within the budget of `genParams`, one per category, and
  // its item pickups and empty slots (the count maps of a batch count only when both are given).
  // Broken statistics or collection data is logged and gives nothing, which ends the run.
  std::optional<RoomStats> createRoomStats(const RoomGenParams& genParams, const PuzzleStats& puzzleStats,
                                           const PuzzleCounts* puzzleCounts, const PuzzleCounts* maxPuzzleCounts);
  // The quest's nodes (generator/quest_node_builders.h): the tutorial's, which empties
  // `roomStats`; a random test quest; the producers of a regular room, whose puzzles `stats`
  // lists and which shuffles them there. Broken collection data is logged and gives no list.
  std::optional<QuestNodeList> createTutorialQuestNodes(const ItemHeap& reqKey);
  std::optional<QuestNodeList> createRandomQuestNodes(const ItemHeap& reqKey, const RoomStats& stats);
  std::optional<QuestNodeList> createQuestNodes(RoomStats& stats, const ItemHeap& reqKey);
  // The producers linked into the quest with the room's powerups (generator/quest_node_tree.h);
  // no list when they cannot all be attached.
  std::optional<QuestNodeList> createQuestNodesTree(const QuestNodeList& questNodes, const ItemHeap& reqKey,
                                                    const std::vector<PID>& powerups);
  // A quest node's description for debug views, each line beginning with `linePrefix`.
  static std::string getQuestNodeString(const QuestNode& node, const std::string& linePrefix);
  RoomStats roomStats;  // the generator run's statistics
  // The segment paths of the collection's content ids into the context's six path tables (the
  // ids of `filter` only, when one is given), replacing earlier ones. Broken collection data (an
  // id twice in one table, a cycle in the fitting slots) is logged and gives false.
  bool precomputePaths(const std::optional<std::unordered_set<PID>>& filter, bool isTutorial);
  // For each segment with slots, the pickup-holding segments that fit them, once per fitting
  // slot. No stage calls it.
  engine::OrderedMap<const Segment*, std::vector<engine::Ref<Segment>>> getAllPickupHolderSegments() const;
  // Adds the path to the group when it fits there (generator/room_path_merge.cpp); `dirty` tells
  // whether the group changed, which a refused merge can also do. `allowedNestedSegs` (or null)
  // lists the segments that may be nested into an enabler slot below a main path.
  bool tryToMergePathIntoGroup(SegmentPathsGroup& group, const std::shared_ptr<SegmentPath>& path,
                               const GeneratingId& generatingId, bool overlapMustBeEnabler, int enablerIndex,
                               const std::unordered_set<const Segment*>* allowedNestedSegs, bool isTutorial,
                               bool& dirty);
  // The pool segments that fit the slot (a new list).
  std::vector<engine::Ref<Segment>> getSegsForSlot(const SegSlot& slot) const;
  // The quest nodes split into compartments and ordered along the room (generator/compartment.h);
  // a content id without a path table entry is logged and gives no list.
  std::optional<CompartmentList> createCompartmentsFromQuestNodes(const QuestNodeList& questNodes, bool tutorial);
  // Drops the groups of `genCompartments` that leave an enabler link of a quest room segment empty.
  void filterRoomSegsWithUnusedEnablers();
  CompartmentList genCompartments;  // the generator run's compartments, in room order
  // The door segment placed and filled (generator/segment_fill.h): its tree's last put item's
  // heap, or null; nothing, with the error logged, for broken collection data.
  std::optional<const ItemHeap*> putDoorSeg(RoomSlot* roomSlotDoor);
  // Every placed room segment filled, then a dummy room segment in every free room slot.
  bool fillEmptySlotsWithDummy(UsedNames& usedRoomSegs);
  // `genCompartments` fitted to the room slots, placed with their quest nodes set up, and the rest
  // of the room filled (generator/compartment_fit.h); false, with the reason logged, when no fit or
  // no fill is found or the data is broken.
  bool instantiateCompartments(const QuestNodeList& questNodes, const std::vector<PID>& powerups,
                               const std::vector<PID>& ownedPowerups, bool isTutorial, bool ignoreDummies);
  // A whole generator run (generator/room_generate.cpp): the room reset, the door and its key, the
  // quest, its paths and compartments, the room filled and written as a tree, then the room built
  // once more from that tree, which stays in the scene. Nothing, with the stage's reason logged,
  // when a stage fails; `powerups` must hold Shield, and no two templates may share a pname.
  std::optional<RoomTree> generateRoomTree(RoomSlot* doorSlot, const RoomGenParams& genParams,
                                           const PuzzleStats& puzzleStats, const PuzzleCounts* puzzleCounts,
                                           const PuzzleCounts* maxPuzzleCounts, const std::vector<PID>& powerups,
                                           const std::vector<PID>& ownedPowerups, bool isTutorial, bool randomRoom);

  // The room's screens when it starts: binds GameplayUI (a no-op once its component woke),
  // MessageUI, TopUI, CountdownUI and the spotlight's own material, makes the message record,
  // takes the two score frames, makes the layout record with the markers' positions and the
  // score panel opened, and the score record; a tutorial match then binds TutorialUI. The
  // room's UI delegates are registered around it by its start.
  void startScreens(bool tutorial);
  // Reads the layout positions from GameplayUI's markers into `toggleUI`.
  void updateUIPositions();
  // Sets (apply) or clears score flags and re-targets the score panel; SCORE_HIDDEN moves it at
  // once.
  void toggleScoreUI(std::uint32_t flag, bool apply);
  // min(screen width / reference width, screen height / reference height) of the HUD canvas.
  float getScreenScaleFactor() const;
  // Queues a text for the message line.
  void messageDisplay(const std::string& text);
  // One frame of the message line: each text grows in, stays, then pulses into the next queued
  // text or shrinks and fades out.
  void messageUpdate();
  // The back and reset buttons and every slot stop being drawn.
  void hideUIForExitAnimation();
  engine::Vector2 getCanvasRefResolution() const;
  void toggleBackButton(bool isOpen);
  // Shine off; opening labels it "undo" for the Dots puzzle, else "reset".
  void toggleResetButton(bool isOpen, SegScriptable* scriptable);
  // Logs the four switches, then moves the reload button, score panel and the two bars.
  void toggleMainGameplayUI(bool reloadButton, bool scoreElements, bool inventoryItems, bool inventoryPowerups);
  void toggleGameUIForCountdown(bool enabled);
  void setMissingItemAlphas(float t);
  // The points of either player; a change of the lead queues the frames' swap.
  void decreaseProgressPoints(int amount, bool lastKey, const std::string& DEBUG_pieceName);
  void increaseEnemyProgressPoints(int amount, bool lastKey);
  void decreaseEnemyProgressPoints(int amount, bool lastKey);
  void queueIconSwap();
  // The swap of the first queued lead change: 0.35 s tweens in one group whose end runs the next.
  void iconSwapStep();
  // The key, the Shield and the first other condition of that player, at the frame's places 1-3.
  void updateConditionIcons(bool forPlayer);

  // Copies of the tables' lists; empty for unknown ids or without a context.
  std::vector<engine::Ref<Segment>> getSegsWithId(const PID& id) const;
  std::vector<engine::Ref<Segment>> getSegsWithScriptable(const PID& id) const;
  std::vector<engine::Ref<Segment>> getSegsWithPutItem(const PID& id) const;
  std::vector<engine::Ref<Segment>> getSegsWithPickupItem(const PID& id) const;
  // The slots whose fitSegId is the segment's id (for a room segment, those fitting "").
  std::vector<engine::Ref<SegSlot>> getSlotsFor(const Segment& seg) const;
  // The first pool segment with the name, or null.
  Segment* getSegWithPName(const PName& pname) const;
  Segment* DEBUG_getSegWithName(const std::string& name) const;
  static Segment* DEBUG_getSegWithName(const std::vector<engine::Ref<Segment>>& segSearch,
                                       const std::string& name);
  // The ids whose level is above 0, in the map's order.
  static std::vector<PID> ownedPowerupsFromLevel(const engine::OrderedMap<PID, int>& levels);
  static int calculateRoomHash(const RoomTree& roomTree);

  // Puzzles (room_puzzles.cpp).
  // Delivers one event: fills the update record, calls the puzzle's `update` and, when that
  // finished a puzzle that was open, `segPieceFinished` once. A puzzle the room never initialised
  // gets nothing.
  void scriptableDispatchEvent(SegScriptable* scriptable, ScriptableEvent scriptableEvent,
                               const std::vector<engine::RaycastHit>& hits);
  // Marks the piece finished and lets the room react (room_piece_runtime.cpp): a puzzle's reward
  // (a door lock removed for the penalty puzzle, else the progress points and the analytics
  // record, then the hint item carried for it removed), a slot's poof, its camera area finished
  // when all inside is done, its actions on other pieces, the camera moved to its goTo area, and
  // the slot of a completed segment finished. A piece already finished changes nothing.
  void segPieceFinished(SegPiece* piece);
  static bool isSegPieceFinished(const SegPiece* piece, bool includeDoesNotFinish);
  // The frame's Update pass: every open puzzle of `segList`, last segment first, with no hits.
  void updateSegScriptables();
  void increaseProgressPoints(int amount, bool lastKey, const std::string& DEBUG_pieceName);

  // Wiring (room_puzzle_wiring.cpp).
  // A new segment copy: its puzzle gets an empty missingItems list and a DEBUG_ScriptableSolve
  // target, its put item hides until an item is put there, its autoplaying animations are listed.
  void initSegShared(Segment* copy);
  // The build's seeded draws while a room is being built, else the engine's global random.
  RandomRange scriptableRandomRange();
  void initScriptable(SegScriptable* s, int difficulty, int minDifficulty, int maxDifficulty, SegScriptable* copyOf);
  // The same with the caller's record (its random source, range and copyOf): stores the
  // difficulty, hands over the picture pool when the puzzle needs a picture, calls `init`, marks
  // the puzzle initialised and shows its picture on the items it is missing.
  void initScriptable(SegScriptable* s, int difficulty, ScriptableInitInfo& info);
  // The statistics' range of the puzzle id, or (id, 0, 0).
  PuzzleDifficultyRange getPuzzleDiffRange(const PID& id) const;
  // -1 asks for the match's difficulty; the range is the statistics' narrowed by the puzzle's own.
  PuzzleDifficulties getPuzzleDifficulties(const SegScriptable& s, int difficulty) const;
  // Links the puzzle with its hint boards and initialises the board in the room, the zoomed copy
  // (showing the board's secret) and then the puzzle.
  void connectAndInitScriptableAndHint(SegScriptable* s, int difficulty, int min, int max, SegScriptable* hintOnScene,
                                       SegScriptable* itemZoomHint);
  // The same for a hint carried on a pick-up item: a copy of the item's zoom display object gets
  // the zoomed board, is rendered into the inventory's ItemZoom and destroyed at once. Without a
  // display object (or a board on the item) the error names the item and the copy is skipped.
  void initScriptableWithHintItem(SegScriptable* s, int difficulty, int min, int max, SegItem* segItem);
  // Refills the picture pool from the shared pictures, by ascending grade (equal grades in scene
  // order).
  void resetSvgTextures();
  // The parts list itself of the puzzle's item heap; without one, the room's empty list (refilled
  // empty on every call: never keep or fill it).
  std::vector<PID>& getScriptablePutItemIds(const PID& id);
  std::vector<PID>& getScriptablePutItemIds(const SegScriptable& s);
  // The puzzle hints then the interaction hints whose board has the id.
  std::vector<ScriptableHint> getScriptableHintsFor(const PID& id) const;
  std::vector<ScriptableHint> getScriptableHintsFor(const SegScriptable& s) const;
  // The door key's heap: the door segment's put item's, else the first of the segments in its
  // slots, depth-first; null (an error) when the door leads to none.
  const ItemHeap* getDoorSegHeap() const;
  // A data check for the authoring tools: one log line per statistics id the collection lacks.
  void validatePuzzleStatsIds() const;

  // Lookups (room_lookups.cpp); null or None when nothing matches.
  const ItemHeap* getItemHeap(const PID& id) const;
  static const ItemHeap* getItemHeap(const std::vector<ItemHeap>& heaps, const PID& id);
  PID getItemHeapId(const PID& id) const;
  SnapshotItem* getSnapshotItem(const PID& id) const;
  SnapshotZoomItem* getSnapshotZoomItem(const PID& id) const;

  // Renders a copy of the object alone on the item layer through a temporary orthographic
  // camera into a new texture (room_item_icons.cpp). `grayscaleFactor` has no effect.
  std::shared_ptr<engine::RenderTexture> renderTextureForItem(engine::GameObject* itemGO, int width, int height,
                                                              float grayscaleFactor, float orthographicSize);

  // Inventory (room_inventory.cpp).
  static bool isItemIdPowerup(const PID& id);
  static std::shared_ptr<Powerup> createPowerup(const PID& id);
  // The first part index holding None (else the length); true when there is one.
  static bool getItemPartsFreeIndex(const RawItem& item, int& index);
  bool doesInventoryHasSpaceFor(const PID& id) const;
  // Puts the id into the inventory: a powerup slot, a free part of the first incomplete slot of
  // its heap, or a new item slot. The slot that took it.
  std::shared_ptr<Item> addItem(const PID& id);
  // The room item leaves the room for its slot: a flight, points for a non-powerup, a sound.
  void pickupSegItem(SegItem* segItem);
  // The slot leaves its row (shrinking away unless destroyImmediate); the others are re-laid.
  void removeFromInventory(const std::shared_ptr<Item>& item, bool destroyImmediate);
  void removeHintItemFor(const SegScriptable* scriptable);
  std::shared_ptr<Item> getInventoryItemWithId(const PID& id) const;
  std::shared_ptr<ItemZoom> getItemZoom(const PID& id) const;
  bool isInventoryItemZoomed(std::shared_ptr<Item>& item) const;
  static SegItem* getItemWithId(const std::vector<engine::Ref<SegItem>>& segItems, const PID& id);
  // Slot coordinates compared with a tolerance of 0.1.
  static bool slotPosGreaterEqualThan(float greater, float smaller);
  static bool slotPosSmallerEqualThan(float smaller, float greater);
  // Frame step: the zoomed hint picture fades and grows in, or out.
  void updateItemHintZoom();

  // Flights and put-item hints (room_item_flights.cpp).
  BezeirAnim createBezeirAnim(const engine::Vector2& startPos, const engine::Vector2& endPos) const;
  // The flight's position and its progress t in [0, 1]; a flight of no length is at 1.
  static std::pair<engine::Vector2, float> updateBezeirAnim(const BezeirAnim& bezeir);
  static engine::Vector2 calcBezeirPos(const BezeirPositions& pos, float t);
  static engine::Vector2 perpCW(const engine::Vector2& v) { return {v.y, -v.x}; }
  static engine::Vector2 perpCCW(const engine::Vector2& v) { return {-v.y, v.x}; }
  void itemLandAndPickupAnimate(Item& slot);
  void itemMoveAnimation(Item& slot);
  void itemInserted(SegItem* segItem);
  // Frame step: the put target's own put animation plays; at its end the item is inserted.
  void updateInsertingItem();
  std::vector<PutItemHint> putItemHints;
  engine::Ref<SegItem> insertingItem;  // a put target playing its own put animation, or null

  // HUD buttons (room_buttons.cpp): the click handler of every HUD button and the back key; the
  // button-down handler does nothing.
  void gameButtonDown(engine::Button* button);
  void gameButtonClick(engine::Button* button);
  // True once per back press, for the back key's stand-in button.
  bool isAndroidBackButton(const engine::Button* button);
  // A tap on a held powerup slot while there is an opponent: a Shield applied, a refusal while
  // the opponent carries a condition, else a cast, after which the slot waits for the relay.
  void powerupTap(const std::shared_ptr<Item>& slot);
  // A cast the server has not relayed within CAST_PENDING_TIMEOUT frees its slot (a warning).
  void updateCastsPending();
  static constexpr float CAST_PENDING_TIMEOUT = 5.0f;

  // Conditions (room_conditions.cpp).
  CorvelSoundRef powerupSoundtrack;  // the music of a running condition
  std::weak_ptr<Condition> powerupSoundtrackCondition;  // the condition that started it
  CorvelSoundRef squidCleaning;  // the wiping of the ink
  // Puts the powerup's condition on the local player (a test list may swap it first) and starts
  // what its kind starts.
  void addConditionToPlayer(const Powerup& powerup);
  // The condition a powerup makes, or null: for Pickpocket and Bugs, which act at once, and for
  // an id that names no powerup (an error).
  std::shared_ptr<Condition> addCondition(const Powerup& powerup);
  // The frame step: the running condition advances.
  void updatePlayerConditions();
  // The first condition other than a Shield, in the order they came; none while a duel runs.
  std::shared_ptr<Condition> runningCondition() const;
  // Ends the condition with its kind's clean-up; null does nothing.
  void removeCondition(std::shared_ptr<Condition> condition);
  // True in the tutorial's HighlightedPowerup step, which it moves on.
  bool canThrowPowerup(const Powerup& powerup);
  // A condition whose task covers the screen (Freeze, Dream, Squid) is held.
  bool gameplayUICovered() const;
  // The HUD opens unless such a condition is held.
  void showGameplayUIUnlessCovered();
  // What every application of a kind starts: block, HUD, start sound, music and filter, then the
  // kind's own task.
  void startConditionEffects(const Powerup& powerup, const std::shared_ptr<Condition>& condition);
  // The places of each kind's own task, which the powerup tasks fill.
  void startConditionTask(const Powerup& powerup, const std::shared_ptr<Condition>& condition);
  void stepConditionTask(const std::shared_ptr<Condition>& condition);
  void endConditionTask(const std::shared_ptr<Condition>& condition);
  // The soundtrack's high-pass (true) or low-pass filter moves to the condition's cut-off, or back.
  void startFilterTween(bool highpass);
  void filterBack(bool highpass);

  // ---- The powerup tasks: Freeze, Dream and Squid (powerup_overlays.cpp), Fire and Quest
  // (powerup_fire_quest.cpp), Daze and Earthquake (powerup_daze_quake.cpp), Pickpocket and Bugs
  // (powerup_pickpocket_bugs.cpp). Every draw is the engine's global random: only this room
  // changes. ----
  // The room's fire objects, one per fire position, made by the first Fire and kept.
  std::optional<std::vector<engine::Ref<engine::GameObject>>> powerupFires;
  std::vector<std::shared_ptr<ItemButterfly>> itemButterflies;
  // The earthquake whose shake runs (its finish ends this one), and one whose start waits for the
  // running shake and camera move to end.
  std::weak_ptr<Condition> earthquakeShaking;
  bool earthquakeStartWaiting = false;
  void startFreeze(Condition& freeze);
  void stepFreeze(const std::shared_ptr<Condition>& freeze);
  void startDream(Condition& dream);
  void setNewDreamCircle(Condition& dream);
  void stepDream(Condition& dream);
  // The taps on the ice and on the dream circle (HUD buttons).
  void freezeIceClick();
  void dreamCircleClick();
  void addDreamCorrectNotification(Condition& dream);
  void addDreamFailNotification(Condition& dream);
  void clearDreamNotifications(Condition& dream);
  // The ink laid out afresh; a room whose start-up made no splats makes them first.
  void startSquid();
  // A finger on the ink: the splats under it lose ink for this frame.
  void wipeSquidInk(const ExTouch& touch);
  void squidCleaningSoundStop();
  std::vector<engine::Vector3> getPositionsOfRoomSlots(float offsetZ) const;
  void startFire(const std::shared_ptr<Condition>& fire);
  void activateNextFire(Condition& fire);
  void extinguishFire(engine::GameObject* tapped);
  void stepFire(const std::shared_ptr<Condition>& fire);
  void startQuest(const std::shared_ptr<Condition>& quest);
  void renderQuestItem(SegPoof* item);
  // How far along z the quest camera (vertical field of view in degrees) stands from a poof whose
  // renderer bounds are `bounds` at rotation `rotation`, to take it in whole.
  static float questItemDistance(const engine::Bounds& bounds, const engine::Quaternion& rotation, float fov);
  void stepQuest(const std::shared_ptr<Condition>& quest);
  // A tap on a poof the running Quest seeks: hidden, its picture flies to the panel. False for any
  // other poof.
  bool questPoofTapped(SegPoof& poof);
  void startDaze();
  void stepDaze(const std::shared_ptr<Condition>& daze);
  void startEarthquake(const std::shared_ptr<Condition>& earthquake);
  void shakeRoomSegments();
  void finishEarthquake();
  void shuffleRoomSegs();
  // A steady segment, or one holding a steady segment anywhere in its slots.
  static bool isSegSteady(const Segment& seg);
  std::vector<engine::Ref<Segment>> getRandomDistributedSegments(int count);
  void pickpocket();
  void placeButterflies();
  void updateButterflies();
  ItemButterfly* getBugOnItem(const SegPiece* piece) const;
  void hitButterfly(ItemButterfly& butterfly);
  // A butterfly whose poof vanished in a chain flies off unswatted.
  void sendButterflyAway(ItemButterfly& butterfly);
  // ---- end of the powerup tasks ----

  // The opponent (room_opponent.cpp).
  void createNewEnemyPlayer();
  // PLAYER_DATA: the avatar's target, the points and last key, the mirrored conditions.
  void readPlayerData(const NetPacket& packet);
  // CLIENT_CAST_POWERUP: a duel, and on the thrower's side its slot gone.
  void readCastPowerup(const NetPacket& packet);
  // The avatar walks towards the room point before the furniture at the opponent's x.
  void setEnemyPlayerNewTarget(const engine::Vector3& position);
  void setEnemyPlayerNewDirectTarget(const engine::Vector3& position, int areaMask);
  // The active segment whose x is nearest (the first of equals), or null.
  Segment* GetClosestSegmentToPosition(float xPos) const;
  void conditionAddedToEnemyPlayer(Condition& condition);
  void conditionRemovedFromEnemyPlayer(Condition& condition);

  // The duel (room_duel.cpp).
  static constexpr float BATTLESHIP_SILENT_PEER_WAIT = 5.0f;
  std::deque<std::shared_ptr<BattleshipGame>> queuedBattleshipGames;  // casts relayed during a duel
  int lateBattleshipMoves = 0;   // opponent's moves given up on, dropped when they come
  int lateBattleshipEchoes = 0;  // echoes of own moves of closed duels, dropped when they come
  int battleshipFramesCount(bool isAttacker, const Powerup& powerup) const;
  // Opens the duel, or queues it while one runs.
  void startBattleshipGame(bool isAttacker, const Powerup& powerup);
  void openBattleshipGame(const std::shared_ptr<BattleshipGame>& game);
  void battleshipButtonClick(engine::Button* button);
  // The own move set and, in a two-player match, sent.
  void sendOwnBattleshipMove(int fieldId);
  // Frame step while a duel runs: the clock, the moves and the phases.
  void updateBattleshipGame();
  void enterBattleshipResults();
  void showBattleshipShields(bool own);
  // The defender (the opponent for a local attacker) holds a Shield.
  bool battleshipDefenderShielded() const;
  // True when the attack hits; shieldWasHit when it met a frame only the Shield guarded.
  bool getBattleshipResult(bool& shieldWasHit) const;
  // Applies the result, closes the duel and opens the next queued one.
  void endBattleshipGame();
  // CLIENT_BATTLESHIP_MOVE: the echo of the own move, or the other side's for the oldest duel
  // lacking it.
  void readBattleshipMove(const NetPacket& packet);

  // The door's locks and the penalty puzzle (room_door_locks.cpp). The locks: those below the
  // door segment's active objects, by number.
  std::vector<DoorLock*> getDoorLocks() const;
  // Puts out the highest lit lock; the door opens again when that was the first.
  void removeDoorLock();
  // Locked: the door's DoorLock targets take touches and its Zoom targets do not; open: the other
  // way round. Other targets are left alone.
  void setDoorLockCollider(bool enabled);
  int tempDoorLocks = 0;  // lit locks put away for the opponent-won scene
  // Lights the first dark lock, locks the door and tells the player.
  void addDoorLock();
  void tempRemoveDoorLocks();
  void tempAddDoorLocks();
  // Opens the penalty puzzle: the one kept unsolved, else a copy of a random template drawn from
  // the engine's global random. Without templates nothing opens (an error) and the door stays
  // locked; a puzzle still closing is put away first.
  void spawnModalScriptable();
  void hideModalScriptable();
  bool isModalScriptableActive() const;
  // The end of the closing: the puzzle destroyed (kept inactive when unsolved), the back plane
  // and the modal camera off, no penalty puzzle open.
  void endModalClosing();

  // Touches (room_touch.cpp).
  // Casts under a finger see every layer but those of item icons, quest poof copies, the floor
  // and sound volumes: every touch-target collider is hit.
  static const int TOUCH_LAYER_MASK;
  // The input step's touches: TouchInput.query into the gesture, new fingers to touchDown, then
  // touchMove, released fingers to touchUp; a gesture whose first finger began over UI stays inert.
  void handleTouches();
  // A first finger goes to a puzzle, an animated part or a camera drag; a later one may pinch.
  void touchDown(const ExTouchRef& touch);
  // Every frame of a gesture with a finger: the pinch pose, or the hold-to-click, the drags and
  // the held puzzle's TouchMove.
  void touchMove();
  // The first finger (or, in a pinch, either) lifted: run-outs, the held puzzle's TouchUp and
  // the release click. The argument is not read.
  void touchUp(const ExTouchRef& touch);
  // Drops the first finger's drags without run-outs, puts a dragged animation back, and lets the
  // puzzle holding the finger go (with TouchInterrupt while it takes touches).
  void interruptDragAction();
  // Ends the running gesture at once: a pinch completes or springs back, drags are dropped.
  void interruptTouchAction();
  bool isValidTouchInteractionActive() const;
  // What lies under a screen point, nearest first: the room's one reused list. A radius at or
  // below 0 is chosen: while zoomed, a sphere that covers a tenth of the shorter screen side at
  // the nearest piece of the zoomed area; else 0.1.
  const std::vector<TouchTargetHit>& getTouchTargetHits(const engine::Vector2& pos, bool sphereCast,
                                                        float sphereRadiusOverride);
  bool isValidTTAction(const TouchTarget* tt, TTAction action, std::initializer_list<TTAction> ignored) const;
  static float getPinchRelDistance(const engine::Vector2& pos1, const engine::Vector2& pos2);
  // Small-angle conversions between screen pixels, world diameter and distance.
  static float pixelSizeAndDistanceToDiameter(const engine::Camera& camera, float pixelSize, float distance);
  static float distanceAndDiameterToPixelSize(const engine::Camera& camera, float distance, float diameter);
  static float pixelSizeAndDiameterToDistance(const engine::Camera& camera, float pixelSize, float diameter);
  bool clearingScreenFromSquid = false;  // the current finger went down on the ink

  // A click at the finger's point (room_touch_click.cpp): the first target under it that can act
  // acts, else the camera moves into the nearest tapped area; targets whose action is in
  // `ignored` cannot act. True when something acted or a camera move started.
  bool touchClick(const ExTouch& firstTouch, std::initializer_list<TTAction> ignored);
  // Told of the target that acted in each click (a zoom target whose camera move started
  // included); empty in the game.
  std::function<void(const TouchTarget& tt)> clickObserver;

  // Camera (room_camera.cpp).
  bool isCamZoomed() const;
  SegCamArea* getZoomedCamArea() const;
  static SegScriptable* getScriptableInCamArea(const SegCamArea& camArea);
  // The first of the area's links that is enabled, or null.
  SegCamArea* getFirstCameraLink(const SegCamArea& camArea) const;
  // The other camera area of the segment that lists `camArea` among its links, else the one on
  // the segment's slot object when it does, else null.
  SegCamArea* getCamAreaThatLinksTo(const SegCamArea& camArea) const;
  // The middle pose of the area's rail: the middle camera, or halfway between the middle two.
  static CameraPose getScrollableCamMidPosRot(const SegCamArea& camArea);
  // Seconds of a move from the camera's place to `toPosition`: 0.08 s per unit within 0.3..0.5 s,
  // times relDuration, longer while dazed.
  float calcCameraMoveTime(const engine::Vector3& toPosition, float relDuration) const;
  // Starts a move to the pose (replacing a running one), or jumps there when it would last no
  // more than 0.01 s.
  void moveCameraTo(const engine::Vector3& position, const engine::Quaternion& rotation, bool zoomingIn,
                    float relDuration);
  // Frame step: advances the running move; at its end cameraFinishedMoving runs once.
  void stepCameraMove();
  bool cameraMoveRunning() const;
  void cameraFinishedMoving(bool zoomingIn);
  void cameraStartedMoving(bool zoomingIn);
  // Pushes a zoom level (the pose to return to, the asked and the shown area), gives the shown
  // area's puzzle the focus, sets up the HUD and moves into the level.
  void zoomCameraTo(const engine::Vector3& position, const engine::Quaternion& rotation, SegCamArea* hitCamArea,
                    SegCamArea* zoomCamArea, float relDuration);
  // Closes an open penalty puzzle, else pops a level: its puzzle loses the focus, the level below
  // gets it back, and the camera moves back.
  void zoomCameraOut(float relDuration);
  // Back to the overview with no penalty puzzle open.
  void zoomOutEntirely();
  // Reopens the current level on the area that now applies to it (a link became enabled), or
  // leaves it.
  void syncZoomedCamera();
  CamMoveAction getCameraMoveAction(SegCamArea* targetCamArea, bool camSwitchRayDisabled) const;
  void applyCameraMoveAction(const CamMoveAction& camAction, const TouchTargetHit& ttHit, const TouchTarget* tt);
  // The pose of the area's rail that faces the touched point.
  CameraPose getZoomPosRot(const SegCamArea& camArea, const TouchTargetHit& ttHit, const TouchTarget* tt) const;

  // Drags, pinch, hints and shake (room_camera_drag.cpp).
  void setCamDragIndices(CameraDrag& camDrag) const;
  // One frame of finger motion (relative to the screen) on a drag.
  void dragCamera(CameraDrag& camDrag, const engine::Vector2& frameDeltaRel, float deltaTime);
  // Moves the camera along the rail by a signed distance and turns it with the rail.
  void updateCameraDrag(CameraDrag& camDrag, float speed);
  CameraDragStop createCameraDragStop(const CameraDrag& camDrag, const engine::Vector2& frameDeltaRel) const;
  // One frame of a run-out; true when it is over.
  bool stopCameraDrag(CameraDragStop& stop);
  // The camera step's second half: both run-outs, each cleared when over.
  void updateCameraDragStops();
  // The camera between the pinch's start pose and the previous level's pose, by how far the
  // fingers closed.
  void applyPinchPose(Pinch& pinch, float currentRelDistance);
  void continuePinchAction(const Pinch& pinch);
  void showCameraScrollHints();
  void hideCameraScrollHints();
  void startScreenshake(float duration, float speed, float magnitude, bool useTransform);
  void updateScreenshake();
  bool scrolledHorizontal = false;
  bool scrolledVertical = false;
  std::optional<Screenshake> screenshake;

  // Placement (room_placement.cpp).
  // A copy of the room segment template in the room slot (marked used), at the slot's local
  // position under its segment parent, listed in segList and roomSegList.
  Segment* putRoomSeg(Segment* roomSeg, RoomSlot* roomSlot);
  // A copy of the template in the segment slot's place. The copy's own camera area (the first of
  // its camAreas whose target sits on its root) merges into the slot's area; without one, a slot
  // area with no cameras is dropped and the actions it held are released. A copy in a slot still
  // waiting for a show starts inactive.
  Segment* putSeg(Segment* seg, SegSlot* slot);
  void assignCamAreaToPieces(Segment* seg);
  // A new camera area on `go` with a Zoom target, listed in the segment's pieces only.
  static SegCamArea* addSegCamArea(engine::GameObject* go, Segment* seg);
  // Walks up from `start` (crossing from a segment's root to its slot) to the first camera area.
  static void findCamAreaForPiece(SegPiece* piece, engine::Transform* start);
  // The door slot needs nothing; a free top slot leaves the free list with its children; a child
  // slot takes itself and its links from its top slot's remaining children, and a top slot left
  // with none is no longer free. A top slot that is no longer free is an error and stays as it is.
  void markRoomSlotAsUsed(RoomSlot* roomSlot);
  // The free room slots (a top slot while none of its children is used, then its remaining
  // children) of the segment's hang and exact size, else those of its hang at least as big.
  std::vector<engine::Ref<RoomSlot>> getRoomSlotsForRoomSeg(const Segment& roomSeg) const;
  static void sortRoomSlotsByHorizontalPos(std::vector<engine::Ref<RoomSlot>>& roomSlots);
  // The chosen size's room slots as a tree numbers them: the door slot, then each top slot
  // followed by its children.
  std::vector<engine::Ref<RoomSlot>> getFlatAllRoomSlots() const;
  static bool isRoomSeg(const Segment& seg) { return seg.id == PID::None; }
  // Where the opponent's avatar stands before the segment: in front of its root's renderer by 1
  // (2 for a segment whose object's name says "hang"), never deeper than maxDepthDistance.
  engine::Vector3 posInFrontOfRoomSeg(const Segment& seg) const;
  // A camera area with more than one camera, in the segment or in those placed in its slots.
  static bool isSegWithScrollableArea(const Segment& seg);
  // Static batching of the object's tree, skipping moving and interactive parts; nothing in the
  // game calls it.
  bool applyStaticBatchingToGO(engine::GameObject* go);

  // Piece runtime (room_piece_runtime.cpp).
  // Clears `finished`; with `actions`, undoes the enables, shows and hides the finish did (the
  // counters raised whatever they stand at, no sounds); a slot that closes with its segment is
  // unfinished too, without actions.
  void segPieceUnfinished(SegPiece* piece, bool actions);
  // A kill-cam area, an area with a goTo, or one on a slot whose segment poofs when it finishes.
  static bool camAreaCanBeFinished(const SegCamArea& camArea);
  // Once per build: an animation the player may move back and forth without closing anything.
  void markSwitchableSegAnims();
  // Starts a poof of `go` and counts it for the analytics; a negative delay makes its particles
  // at once with `poofPref`, otherwise the frame's poof step makes them when the delay ran out.
  void createPoof(engine::GameObject* go, const engine::TemplateRef& poofPref, float delayTimer);
  // The particles at the object, a random poof sound, the object's own poof sound; the object hides.
  void createPoofParticles(Poof& poof, const engine::TemplateRef& poofPref);
  // The frame's poof step, last to first: a delay counts down and then the particles come, always
  // from the general poof template; a poof whose particles all stopped goes, its particles with it.
  void updatePoofs(float deltaTime);
  // The frame's step of playingSegAnims, last to first: each plays forward at duration scale 0.65
  // with its linked animations following; at its end it leaves the list and its piece finishes
  // (the door's segment then lets the exit take touches).
  void updatePlayingSegAnims();
  // The frame's step of hopAnims, last to first, at duration scale 1: a hop that ended goes back
  // to progress 0 and leaves the list; its linked animations follow without finishing.
  void updateHopAnims();
  // The frame's steps of the autoplaying animations, last to first, at duration scale 1: one that
  // ended leaves its list, and a segment's finishes its piece (its linked animations following).
  void updateAutoplayRoomAnims();
  void updateAutoplaySegAnims();
  // While genRoom runs: a finished piece's goTo moves no camera then.
  bool building = false;
  // Puts every animation of the piece's sync actions at `anim`'s progress; with `finish`, at
  // progress 1 they finish.
  void syncAnimationsWithSegPiece(SegPiece* piece, const AnimatedTransform& anim, bool finish);

  // Animation drags (room_anim_drag.cpp).
  // A SegAnimation's or a SegItem's animation; null for a null piece, and for any other kind an
  // error too.
  static AnimatedTransform* getAnimatedTransformFromSegPiece(SegPiece* piece);
  // Keeps `finished` in line with the progress: at 1 a piece that is not switchable loses its
  // Interaction target and an open piece finishes; elsewhere a finished piece is unfinished with
  // its actions. True when the progress stands at exactly 0 or 1.
  bool checkAndUpdateSegAnimIfFinished(SegPiece* piece, AnimatedTransform& anim);
  // The finger lifted from `segAnimDrag` (the caller drops it): a Click animation plays, a caught
  // coast resumes, a piece that does not snap glides out, a fling coasts, else the piece snaps.
  void finishSegAnimDrag();
  static bool isPieceNonSnapableSegAnim(const SegPiece* piece);
  // One coordinate of the world position replaced, the other two kept.
  static void changeTransformX(engine::Transform& transform, float x);
  static void changeTransformY(engine::Transform& transform, float y);
  static void changeTransformZ(engine::Transform& transform, float z);
  // The touch step's calls. Down on an animation's or an inserted item's Interaction target; each
  // move of that finger; its release (or a tap); an interrupted gesture.
  void startSegAnimDrag(SegPiece* piece, const engine::Vector3& hitPoint);
  void moveSegAnimDrag(const ExTouch& touch);
  void releaseSegAnimDrag();
  void interruptSegAnimDrag();
  // The frame's coast step, last to first.
  void updateDragStops();

  // Enablement (room_pieces.cpp).
  static bool checkCounters(const SegPiece& pieceToCheck);
  static SegPiece* getParentEnablementPiece(const SegPiece& piece);
  static bool isPieceSwitchableSegAnim(const SegPiece* piece);
  bool isSegPieceEnabled(const SegPiece* piece) const;
  bool wasSegPieceEnabled(const SegPiece* piece) const;

  // ---- The spine: constants, state, start-up and the frame (room_startup, room_frame,
  // room_network, room_audio, room_lifecycle, room_effects). ----
  static constexpr float CAMERA_SEC_PER_UNIT = 0.08f;
  static constexpr float CAMERA_EXIT_TIME = 0.55f;
  static constexpr int MAX_ITEM_COUNT = 6;
  static constexpr int MAX_POWERUP_COUNT = 4;
  static constexpr float BLACK_OVERLAY_FADE_SPEED = 3.0f;
  static constexpr float MESSAGE_DISPLAY_SPEED = 0.3f;
  static constexpr float MESSAGE_DISPLAY_OUT_TIME = 1.0f;
  static constexpr int EXIT_PROGRESS_POINTS = 2;
  static constexpr int ANIM_PROGRESS_POINTS = 2;
  static constexpr int PUT_ITEM_PROGRESS_POINTS = 2;
  static constexpr int PUT_ITEM_ANIM_PROGRESS_POINTS = 2;
  static constexpr int PICKUP_ITEM_PROGRESS_POINTS = 4;
  static constexpr float CINEMATIC_CAMERA_SMOOTH = 0.3f;
  static constexpr float OPPONENT_WON_CUTSCENE_DURATION = 10.0f;
  static constexpr float BATTLESHIP_SLIDE_TWEEN_DURATION = 0.3f;
  static constexpr std::uint32_t BLOCK_SCENE = 1;
  static constexpr std::uint32_t BLOCK_UI = 2;
  static constexpr std::uint32_t BLOCK_DEBUG = 4;
  static constexpr std::uint32_t BLOCK_ALL = 7;
  static constexpr int FREEZE_COUNT = 20;
  static constexpr int DREAM_COUNT = 5;
  static constexpr float DREAM_TOLERANCE = 0.15f;
  static constexpr int FIRE_COUNT = 6;
  static constexpr float FIRE_TIME = 12.0f;
  static constexpr int SQUID_INK_COUNT = 200;
  static constexpr float SQUID_SECONDS_TO_WIPE = 1.0f;
  static constexpr std::uint32_t BUGS_TWEEN_TAG = 4;
  static constexpr float TEXT_DELAY = 0.3f;
  static constexpr float TEXT_FADE_IN = 0.1f;
  static constexpr int FRAME_STEP_COUNT = 40;

  bool DEBUG_enabled = false;
  bool androidBackButtonConsumed = false;
  engine::Ref<EgyptianTempleRefs> egyptianTempleRefs;  // scene data, the Egyptian temple only
  engine::Ref<BlurEffect> cameraBlur;
  std::vector<engine::RaycastHit> hits;  // 100 entries after the start-up
  std::vector<engine::Ref<SegAnimation>> hopAnims;
  std::shared_ptr<engine::RenderTexture> questPoofTexture;
  std::unique_ptr<WalkSfx> walkSfx;
  CorvelSoundRef soundtrack;
  float playTimer = 0.0f;  // restarts at 0 when the countdown ends
  ScriptableMissingItemAlphaValues missingItemAlphaValues;
  float backButtonTimestamp = -1.0f;
  std::unique_ptr<EnemyPlayer> enemyPlayer;
  std::unique_ptr<Multiplayer> mp;  // two-player matches only
  int screenWidth = 0;
  int screenHeight = 0;
  std::unique_ptr<ExitProcess> exitProcess;  // null while the match runs
  bool roomFadeIn = false;
  bool reloadRoomScene = false;
  std::string reloadRoomSceneTheme;
  std::unique_ptr<StartCountdown> countdown;
  bool connecting = false;  // the own connection was Connecting last frame
  std::unique_ptr<OpponentWon> opponentWon;
  bool opponentConnecting = false;  // the opponent was silent for over 3 s last frame
  std::vector<CorvelUtils::InputBlock> inputBlocks;
  std::shared_ptr<CorvelTween::TweenFloat> lowpassFreqTween;
  std::shared_ptr<CorvelTween::TweenFloat> highpassFreqTween;
  std::shared_ptr<engine::AudioMixer> masterMixer;
  int roomMusicIndex = 0;
  std::shared_ptr<ItemZoom> itemHintZoom;
  std::array<engine::Vector3, 4> cameraScrollHintsPositions{};  // Right, Left, Down, Up
  int canvasUpdatePositionsFrame = -1;
  std::unique_ptr<CorvelTween::Autoplayer> twPlayer;
  std::vector<CorvelAudioClipRef> buttonSounds;  // chosen by this frame's click handlers
  std::unique_ptr<EgyptianTemple> egyptianTemple;
  float DEBUG_msgTimestamp = -1.0f;
  int lastSentProgressPoints = 0;
  bool tutorialOpponentHidden = false;
  std::vector<std::string> reportedMixerParams;  // mixer parameters found missing, reported once
  // The Squid task's splat container, made from `shared->squidPowerupGO` when the opponent owns it.
  engine::Ref<engine::GameObject> squidPowerup;

  // Sees every frame step with whether its guard let it run; empty in the game.
  std::function<void(int step, bool ran)> stepObserver;

  void start() override;
  void update() override;
  void onApplicationPause(bool paused) override;
  void onApplicationFocus(bool focused) override;
  void onApplicationQuit() override;
  void onDestroy() override;

  // Start-up and records (room_startup.cpp).
  void initWalkSfx(WalkSfx& sfx, const engine::Transform& transform) const;
  static std::string getRoomName();
  // The soundtrack's index for the scene: its theme's, else a random track.
  int soundtrackIndexFor(const std::string& sceneName) const;
  // The number in the last two characters of a track name, minus 1; 0 (a warning) without them.
  static int musicIndexFromName(const std::string& assetName);
  // The Squid task's ink splats, made only when the opponent owns Squid (or, without the level
  // gate, for a Squid that arrives all the same).
  void prepareSquidInk(bool levelGate = true);

  // The frame (room_frame.cpp).
  struct FrameStep {
    bool (*guard)(const Room&);
    void (*run)(Room&);
  };
  static const std::array<FrameStep, FRAME_STEP_COUNT>& frameSteps();
  // The overlay's alpha moved towards `target` by the fade rule; the new alpha.
  static float overlayTowards(float target);
  void handleInput();
  void exitStep();
  void fadeInStep();
  void countdownNextElement();
  void finishCountdown();
  void updateMissingItemPanel();
  void updateEnemyPlayerWalk();
  void updateEnemyPowerupPanel();
  void updateEnemyPlayerVisibility();
  void updateSlotOpening();
  void updatePuzzleTime();

  // Network (room_network.cpp).
  void networkStep();
  void readNetPackets();
  void asyncLoadMatchEndScene();

  // The end of the match (room_end.cpp).
  static constexpr float WINNER_TIMEOUT = 15.0f;  // real seconds an exit waits for the winner
  bool matchEnded = false;                         // endGame has run
  // Leaves through the door: points to maxPoints - 2, the camera's flight, "MatchEnd" loading.
  // A room without a match server wins at once.
  void exitThroughDoor();
  // Gives up; the server's answer names the winner (at once the opponent without a server).
  void forfeit();
  void disconnected();
  // Closes the match once; a second call logs and returns.
  void endGame(EndGameEvent endEvent);
  // The bonus keys of a loss s seconds after the opponent's cutscene ended: 3, 2 or 1.
  static int bonusKeysForLose(float secondsAfterCutscene);
  // The opponent-won scene and the bonus time after it (room_opponent_won.cpp). The scene holds
  // every input and the cinematic camera while it runs; the start-up leaves the camera, the black
  // bars and the bonus panel off.
  engine::Vector3 cinematicCameraVelocity;
  engine::Vector3 cinematicCameraRotVelocity;
  void resetOpponentWonScene();
  void startOpponentWon();
  void startCinematicCamera();
  // The cutscene's step while the cinematic camera is on, else the bonus display.
  void updateOpponentWon();
  void stepOpponentWonCutscene();
  // Glides towards the start camera's pose at the avatar's x; returns that target.
  engine::Vector3 updateCinematicCamera();
  void endOpponentWonCutscene();
  void updateOpponentWonBonus();
  // "ss" and "s": the seconds field of the time left in a bonus window ("25s").
  static std::string bonusCountdownText(float secondsLeft);
  // SERVER_GAME_FINISHED: a winner that is neither player, a list without two players or a
  // missing payload is logged and ignored.
  void serverGameFinished(const NetPacket& packet);
  // An exit still waiting for its winner when the connection is gone or after WINNER_TIMEOUT
  // ends as a disconnection.
  void checkExitWithoutWinner();
  bool isSinglePlayerRoom() const;
  void makeExitProcess();
  // The frame's step of the open penalty puzzle (room_door_locks.cpp).
  void updatePenaltyPuzzle();

  // Sounds (room_audio.cpp).
  bool updateWalkSfx(WalkSfx& sfx, const engine::Transform& transform) const;
  std::pair<const std::vector<CorvelAudioClipRef>*, const std::vector<CorvelAudioClipRef>*> getRoomFootsteps() const;
  void fadeAudio(const std::string& channel, bool optionEnabled, float speed);
  void updateMusicFilters();
  void updateSandBursts();
  void updateOwnFootsteps();
  void updateEnemyFootsteps();

  // Input blocks (room_input.cpp): every block ends the running gesture.
  void blockInput(std::uint32_t block, const std::string& source);
  void unblockInput(std::uint32_t block, const std::string& source);
  bool isInputBlocked(std::uint32_t block, const std::string& debugFrom) const;
  void printBlockState() const;
  // The application's events and the debug reload (room_lifecycle.cpp).
  void reloadRoom(RoomGenProcedure procedure, const std::string& scriptableName, const std::string& segName, int seed,
                  bool randomTheme);
  void writeQuitProgress() const;

  // The frame's and the start-up's calls into the room's concerns: the build (room_build.cpp),
  // the duel's buttons (room_duel.cpp), the poofs and piece animations (room_piece_runtime.cpp),
  // the inventory's steps (room_item_flights.cpp), the conditions and the earthquake
  // (room_conditions.cpp), the effects (room_effects.cpp) and the debug text (room_debug.cpp).
  bool runRoomBuild();
  using ButtonHandler = void (Room::*)(engine::Button*);
  // The click handlers in the order the start-up adds them, which is the order a click reaches
  // them: the game's, the tutorial's (in a tutorial match only), the duel's.
  static std::vector<ButtonHandler> clickHandlers(bool tutorial);
  void updateFramePoofs();
  void updatePieceAnimations();
  void updateInventory();
  void updateInventoryDestroyAnims();
  void updateInventoryFalseAnims();
  void updateSlotTint();
  void updateRoomEffects();
  void updateDEBUGText();
  void updatePutItemHints();
  // Calls of the camera into the items and the earthquake.
  void showPutItemHints();
  void hidePutItemHints();
  void flyMissingItemToPuzzle(SegScriptable& puzzle);
  void powerupEarthquakeStart();
  // ---- end of the spine ----

  // The first match's tutorial (room_tutorial.cpp): a walk of steps that gates the player's touches,
  // camera drags, zoom-outs and powerup taps, and points at what to do next.
  TutorialStep tutorialState = TutorialStep::None;
  engine::Vector3 startPosition;         // the camera's position when the tutorial started
  engine::Ref<Segment> tutorialRoomSeg;  // the room segment holding the powerup box
  engine::Ref<engine::Collider> tutorialSegCamArea;  // of the camera area over the powerup item
  engine::Ref<SegPoof> tutorialDummyItem;
  engine::Ref<SegItem> tutorialPowerupItem;
  engine::Ref<Segment> tutorialPowerupBox;  // its slot holds the powerup item's segment
  engine::Ref<SegItem> tutorialPickupItem;  // the ordinary item
  engine::Ref<Segment> tutorialDrawer;      // its slot holds the ordinary item's segment
  engine::Ref<Segment> tutorialShelf;       // its put item is the book
  int tutorialPowerupActionCount = 0;
  bool fixedCamera = false;  // camera drags are refused
  float overlayAlpha = 0.0f;  // the overlay image's full alpha
  float tutorialTextTime = -1.0f;  // when the overlay text starts fading in; -1 for none
  bool wasInBattleship = false;    // a duel started during ThrowingPowerup
  engine::Ref<engine::Renderer> tutorialHighlightedObject;
  engine::Vector3 highlightOffset;
  float highlightMultiplier = 1.0f;
  engine::Ref<engine::Transform> tutorialArrowTarget;  // no arrow when null
  bool isTutorialArrowTargetNonUI = false;  // a scene object, projected by the room camera
  std::shared_ptr<engine::Material> tutorialNameAndGenderButtonMat;
  int ignoredFrame = -1;  // the frame of the last step change: its touches are all refused

  // When the room starts in a tutorial match: the screens readied, the pieces found, FindKey.
  void tutorialInit();
  void tutorialUpdate();
  // Every UI button click of a tutorial match: FindKey moves on with any; later, the overlay's
  // button hides it once its text delay has passed.
  void tutorialButtonClick(engine::Button* button);
  // Asked of an action that is the target's own and otherwise valid. Logs the action and piece,
  // refuses all in the frame of a step change, else accepts by the step; an accepted action a
  // step waits for moves the tutorial on.
  bool tutorialTTActionIsValid(const TouchTarget* tt, TTAction action) const;
  bool tutorialCanDragCamera(const CameraDrag& camDrag, float speed) const;
  // False before HighlightedBack; in it the zoom-out moves the tutorial on.
  bool canTutorialCameraZoomOut();
  // A powerup tap acts only in HighlightedPowerup, which it moves on.
  bool tutorialTakesPowerupTap();
  // The room segment, powerup, box, ordinary item, drawer, dummy and shelf the steps point at.
  void findTutorialSegs();
  void transitionToNextState();
  void transitionToState(TutorialStep next);
  // Each step's entry (true) and exit (false) work; the entry sets the step.
  void setFindKeyState(bool active);
  void setSwipeToMoveState(bool active);
  void setHighlightedRoomSegState(bool active);
  void setHighlightedDummyItemState(bool active);
  void setHighlightedDrawer(bool active);
  void setHighlightedPickupState(bool active);
  void setHighlightedPowerupBoxState(bool active);
  void setHighlightedBackState(bool active);
  void setHighlightedPowerupState(bool active);
  void setThrowingPowerupState(bool active);
  void setFindAllState(bool active);
  void setFoundLastKeyState(bool active);

  // Debug aids (room_debug.cpp). Nothing in the game shows a debug message or turns a panel on:
  // a developer sets the flags (and the display tree) by hand.
  bool showGenNodes = false;  // the generator panel: the quest-node graph and the compartments
  std::optional<DisplayQuestTree> genDisplayTree;
  bool DEBUG_puzzleSelector = false;  // the panel that reloads the room with one puzzle
  engine::Vector2 DEBUG_puzzleSelectorPos;  // its scroll position
  // Shows the message in the HUD's debug text, which pops in, holds and fades out over 1.4 s.
  void DEBUG_displayMsg(const std::string& msg);
  void DEBUG_Start();
  void DEBUG_Input(bool wasMultitouch);
  void DEBUG_Update();
  void DEBUG_OnGUI();
  bool DEBUG_solveScriptable(SegPiece* piece, bool sphereCast);
  // Puts the component that draws the debug panels on the room's object (at start-up).
  void attachDebugPanels();
  // The interface pass of that component: the panels whose flags are set.
  void drawDebugPanels();

 private:
  // A slot's icon: its snapshot model rendered at 256 x 256, or null (an error) without one.
  std::shared_ptr<engine::Texture> itemIcon(const PID& id);
  // The heap's part count, or (an error) the number of its parts in the collection.
  int heapPartCount(const PID& heapId) const;
  // A copy of the HUD template becomes the slot's object, with its icon, counter and particles.
  void fillSlotObject(Item& slot, engine::RectTransform* templ);
  bool puzzleTouchesOpen() const;
  bool inkCoversScreen() const;
  // The first finger's scan for a puzzle, an animated part or an item (ray, then sphere); true
  // when something took the finger.
  bool scanTouchDown(const ExTouch& touch);
  // segPieceFinished's steps, for a piece its caller found open (a puzzle marks itself finished
  // before the dispatch lets the room react).
  void finishSegPiece(SegPiece& piece);
  void addPlayingSegAnim(SegAnimation* anim);
  // The exit of the room size in use starts taking touches.
  void enableExitCollider();
  // TouchMove or TouchUp to the puzzle holding the finger: its hits (ray, then sphere for a
  // puzzle that accepts it) without its solve targets, sent even when empty.
  void deliverHeldTouch(ScriptableEvent scriptableEvent);
  void createLookupTables();
  void sortSegGroups();

  TouchTargetHits touchTargetHits_;
  std::vector<engine::RaycastHit> puzzleHits_;
  std::vector<PID> noPutItemIds_;
};
ENGINE_DECLARE_COMPONENT(Room)
