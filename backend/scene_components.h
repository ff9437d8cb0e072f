#pragma once
// The game's scenes name component types that no code of a program loading them may otherwise
// reach (the start-up controller, the menu picture and sound libraries, a template's screen
// binding, the character models): a type is known to the scene reader only once its registering
// file is linked in.
// Every program that loads the game's scenes calls registerSceneComponents() before its first.
void registerSceneComponents();
