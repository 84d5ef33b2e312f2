#pragma once
// What every benchmark needs of the game before it loads a scene by name: the game's scene build
// list (and its service overlays), installed once per process.
#include "game/setup/game_setup.h"

inline void installGameOnce() {
  static const bool installed = (installGame(), true);
  (void)installed;
}
