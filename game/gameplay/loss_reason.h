#pragma once
// Why a level was lost. The value is the reason index that GameManager::GameLoose carries to the
// level check, and the index of the level controller's States entry whose text the loss panels
// show.
#include <cstdint>

#include "engine/serial/fields.h"

enum class LossReason : std::int32_t { TimeUp = 0, Water = 1, Cliff = 2, Railway = 3, OutOfBounds = 4 };

DRIVETIME_ENUM_NAMES(LossReason, {LossReason::TimeUp, "TimeUp"}, {LossReason::Water, "Water"},
                     {LossReason::Cliff, "Cliff"}, {LossReason::Railway, "Railway"},
                     {LossReason::OutOfBounds, "OutOfBounds"})
