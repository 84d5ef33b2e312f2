/*
 * Turns changes in the level's remaining time into one-shot sounds. Each new clock value restarts
 * a stopwatch and may sound a beep. In the final stretch it also arms a second beep, which update
 * plays once the stopwatch reaches half a second.
 */
#include "game/gameplay/countdown_beeps.h"

#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/serial/fields.h"
#include "game/gameplay/zelko_game_controller.h"

DRIVETIME_REGISTER_COMPONENT(CountdownBeeps)

CountdownBeeps::CountdownBeeps()
    : beep(engine::AudioClip::find("countdown_beep")), finalBeep(engine::AudioClip::find("countdown_beep_final")) {}

void CountdownBeeps::fields(engine::Fields& f) {
  f("beep", beep);
  f("finalBeep", finalBeep);
  f("fromSeconds", fromSeconds);
  f("fastFromSeconds", fastFromSeconds);
  f.state("beeps", beeps_);
}

void CountdownBeeps::onEnable() {
  // No clock value of zero or more equals -1, so the first update after enabling counts as a fresh
  // tick and may beep at once.
  lastTime_ = -1.0F;
  sinceTick_ = 0.0F;
  halfDone_ = true;
}

void CountdownBeeps::sound(bool last) {
  auto* source = gameObject().getComponent<engine::AudioSource>();
  const engine::AudioClip& clip = last && finalBeep ? finalBeep : beep;
  if (source == nullptr || !clip) return;
  source->playOneShot(clip);
  beeps_ += 1;
}

void CountdownBeeps::update() {
  const zelko_GameController* level = zelko_GameController::instance;
  if (level == nullptr) return;
  // The level's clock ticks whole seconds; the half-second beeps count game time since the tick.
  const float left = level->LevelTime;
  if (left != lastTime_) {
    lastTime_ = left;
    sinceTick_ = 0.0F;
    // With the defaults, 10 down to 4 give one beep, 3 down to 1 give the final one twice, and 0
    // is silent because it fails the lower limit.
    const bool counting = left >= 1.0F && left <= static_cast<float>(fromSeconds);
    const bool fast = left <= static_cast<float>(fastFromSeconds);
    halfDone_ = !(counting && fast);
    if (counting) sound(fast);
    return;
  }
  sinceTick_ += engine::Time::deltaTime();
  if (!halfDone_ && sinceTick_ >= 0.5F) {
    halfDone_ = true;
    sound(true);
  }
}
