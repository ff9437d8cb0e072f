#pragma once
// What the start-up scene carries across its reloads. The backend's error triage marks an
// outdated client here before it reloads the start-up scene, which then shows its notice and
// goes no further.
struct InitParams {
  bool outdated = false;

  // The record the start-up scene reads (a fresh one after a wake-up reload).
  static InitParams& current() {
    static InitParams params;
    return params;
  }
};
