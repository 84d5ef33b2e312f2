#pragma once
// The records the gameplay scene's author fills in for the level controller: one Level_Data per
// level, with its spawn entry, objectives and reward bands, and the controller's panels and sound
// objects. They are plain data; the controller only reads them (it overwrites the spawn entry's
// Item with the chosen car). Levels are numbered from 1, so level n is entry n - 1 of every list.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/object_ref.h"
#include "engine/serial/fields.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

enum class RewardTypes : std::int32_t { Coins = 0, Other = 1 };

DRIVETIME_ENUM_NAMES(RewardTypes, {RewardTypes::Coins, "Coins"}, {RewardTypes::Other, "Other"})

// Where a level's car starts. SpawnPoint is an object whose transform is the placement.
struct ItemSpawner {
  engine::ObjectRef Item;
  engine::ObjectRef SpawnPoint;

  void fields(engine::Fields& f) {
    f("Item", Item);
    f("SpawnPoint", SpawnPoint);
  }
};

struct Objectives_Info {
  // Optional: shown only while its objective is the current one.
  engine::ObjectRef FinishPoint;
  std::string Instruction;

  void fields(engine::Fields& f) {
    f("FinishPoint", FinishPoint);
    f("Instruction", Instruction);
  }
};

struct Reward_Info {
  RewardTypes RewardType = RewardTypes::Coins;
  std::int32_t RewardAmount = 0;

  void fields(engine::Fields& f) {
    f("RewardType", RewardType);
    f("RewardAmount", RewardAmount);
  }
};

// A band of the share of level time left at a win, in whole percent, both ends inclusive.
struct Reward_Data {
  std::int32_t MinTime = 0;
  std::int32_t MaxTime = 0;
  std::vector<Reward_Info> RewardInfo;

  void fields(engine::Fields& f) {
    f("MinTime", MinTime);
    f("MaxTime", MaxTime);
    f("RewardInfo", RewardInfo);
  }
};

struct Level_Data {
  engine::ObjectRef LevelObject;
  // Only the first entry is used.
  std::vector<ItemSpawner> playerCar;
  std::vector<Objectives_Info> Objectives;
  bool isTimeBased = false;
  std::int32_t Minutes = 0;
  std::int32_t Seconds = 0;
  bool GiveReward = false;
  std::vector<Reward_Data> RewardLevels;

  void fields(engine::Fields& f) {
    f("LevelObject", LevelObject);
    f("playerCar", playerCar);
    f("Objectives", Objectives);
    f("isTimeBased", isTimeBased);
    f("Minutes", Minutes);
    f("Seconds", Seconds);
    f("GiveReward", GiveReward);
    f("RewardLevels", RewardLevels);
  }
};

struct Game_Dialogues {
  engine::ObjectRef LevelComplete;
  engine::ObjectRef LevelFailed;
  engine::ObjectRef continueScreen;
  engine::ObjectRef doubleCoinsButton;
  // The HUD's back-on-the-road button: like the pause button, only there while the level is driven.
  engine::ObjectRef backOnRoadButton;
  engine::ObjectRef PauseMenu;
  engine::ObjectRef LoadingScreen;
  engine::ObjectRef Timer;
  engine::ComponentRef<engine::Label> Timer_txt;
  engine::ComponentRef<engine::Label> InstructionText;

  void fields(engine::Fields& f) {
    f("LevelComplete", LevelComplete);
    f("LevelFailed", LevelFailed);
    f("continueScreen", continueScreen);
    f("doubleCoinsButton", doubleCoinsButton);
    f("backOnRoadButton", backOnRoadButton);
    f("PauseMenu", PauseMenu);
    f("LoadingScreen", LoadingScreen);
    f("Timer", Timer);
    f("Timer_txt", Timer_txt);
    f("InstructionText", InstructionText);
  }
};

struct SFX_Objects {
  std::vector<engine::ObjectRef> BGMusicLoops;
  engine::AudioClip LevelCompleteSFX;
  engine::AudioClip LevelFailedSFX;
  engine::ObjectRef CountDown;

  void fields(engine::Fields& f) {
    f("BGMusicLoops", BGMusicLoops);
    f("LevelCompleteSFX", LevelCompleteSFX);
    f("LevelFailedSFX", LevelFailedSFX);
    f("CountDown", CountDown);
  }
};

// A failure reason; the game shows none (every failure reaches the level check with reason 0).
struct GameOver {
  engine::Sprite Icon;
  std::string Reason;

  void fields(engine::Fields& f) {
    f("Icon", Icon);
    f("Reason", Reason);
  }
};
