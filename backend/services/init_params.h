#pragma once
// What the start-up scene carries across its reloads (a fresh record only after a wake-up
// reload). The backend's error triage marks an outdated client here before it reloads the
// start-up scene, which then shows its notice and goes no further; the menu's account-switch
// prompt leaves the user name to pre-fill in the sign-in dialog.
#include <optional>
#include <string>

struct InitParams {
  // The sign-in flow has begun in this run; false makes the logos show when the scene starts.
  bool initialized = false;
  std::optional<std::string> switchUsername;
  bool outdated = false;

  // The record the start-up scene reads.
  static InitParams& current() {
    static InitParams params;
    return params;
  }
};
