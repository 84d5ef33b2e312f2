#pragma once
// The numbered scenes; a value's name is its scene's name, which is how scenes are loaded. "City"
// is loaded by name only.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/serial/fields.h"

enum class Scenes : std::int32_t {
  SplashScreen = 0,
  MainMenu = 1,
  LevelSelection = 2,
  PlayerSelection = 3,
  Gameplay = 4
};

// The scene name of a value ("" for a value outside the enumeration).
[[nodiscard]] std::string SceneName(Scenes scene);

// The game's scenes in build order, as the engine's SceneManager numbers them: the values above,
// then "City" (loaded by name from the level's props).
[[nodiscard]] std::vector<std::string> SceneBuildList();

DRIVETIME_ENUM_NAMES(Scenes, {Scenes::SplashScreen, "SplashScreen"}, {Scenes::MainMenu, "MainMenu"},
                     {Scenes::LevelSelection, "LevelSelection"}, {Scenes::PlayerSelection, "PlayerSelection"},
                     {Scenes::Gameplay, "Gameplay"})
