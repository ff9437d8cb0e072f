#pragma once
// Globals: the five hooks every scene controller calls, so that the services all scenes share are
// set up, stepped, saved and woken up in one fixed order. The start-up scene calls init and
// update only; the menu, match-start, room and match-end scenes call all five. The host raises
// pause and focus only when it is told to, so a focus gain never arrives on its own by accident.
class FontSwap;

class Globals {
 public:
  // Real time since start-up at the last pause or unpause; 0 until then.
  static inline float pausedTime = 0.0f;

  // First, when a scene starts: the network client and save (first use only), a fresh UI event
  // state, the tween defaults, the language and the scene's translation, the on-screen log off,
  // the backend client (first use only), time scale, frame rate and quality level.
  static void init(const FontSwap* fontSwap);
  // Once per frame: the match connection, the backend client, then (unless the caller has done
  // it itself) the UI events.
  static void update(bool ignoreCorvelUI);
  // The application is paused or loses focus: the save is written.
  static void pause();
  // Focus regained: the wake-up check measures the absence since the last pause.
  static void unpause();
  // Quit: the save is written before the match connection closes.
  static void destroy();
};
