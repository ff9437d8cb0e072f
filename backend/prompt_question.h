#pragma once
// The two-option prompt that is open, shared by the start-up scene and the menu.
enum class PromptQuestion { None = 0, LoginOrNew = 1, Switch = 2, RandomizeCC = 3 };
