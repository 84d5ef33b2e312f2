/*
 * Turns a request to animate an image or transform into a TweenState and gives it to TweenModule,
 * which owns and steps it. Each animation reads the target's present value, builds a closure that
 * writes a value for an eased progress, and pairs it with a check that the target still exists.
 * Callers get a weak handle back. Killing and querying go to the same module, with the target's
 * address as the key.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/game_object.h"
#include "engine/tween/tween_module.h"
#include "engine/tween/tween_state.h"
#include "engine/ui/image.h"

namespace engine {
namespace {

// Weak references only: a tween must not keep its target alive, and must notice when it is gone.
std::function<bool()> objectAlive(const GameObject& o) {
  std::weak_ptr<const GameObject> weak = o.weak_from_this();
  return [weak] {
    auto g = weak.lock();
    return g != nullptr && !g->destroyed();
  };
}

TweenHandle start(const void* target, std::function<bool()> alive, std::function<void(float)> apply, float duration,
                  Ease ease) {
  auto s = std::make_shared<TweenState>();
  s->target = target;
  s->alive = std::move(alive);
  s->apply = std::move(apply);
  // A negative duration counts as 0: with a finite loop count, such a tween writes its end value
  // on its first step after any delay.
  s->duration = std::max(duration, 0.0F);
  s->ease = ease;
  return TweenHandle(TweenModule::instance().add(std::move(s)));
}

}  // namespace

TweenHandle Tween::fillAmount(Image& image, float to, float duration) {
  std::weak_ptr<Component> weak = image.weak_from_this();
  auto owner = objectAlive(image.gameObject());
  // A component can be destroyed while its object lives on, so both are checked.
  auto alive = [weak, owner] {
    auto c = weak.lock();
    return c != nullptr && !c->lifecycle().destroyed && owner();
  };
  // Read now, not after a delay. From 0.2 to 1.0, half the time under OutQuad gives e = 0.75 and a
  // fill of 0.2 + 0.8 * 0.75 = 0.8.
  const float from = image.fillAmount();
  auto apply = [weak, from, to](float e) {
    if (auto c = weak.lock()) static_cast<Image&>(*c).setFillAmount(from + (to - from) * e);
  };
  return start(&image, alive, apply, duration, Ease::OutQuad);
}

TweenHandle Tween::scale(Transform& transform, float to, float duration) {
  return scale(transform, glm::vec3(to), duration);
}

TweenHandle Tween::scale(Transform& transform, const glm::vec3& to, float duration) {
  auto alive = objectAlive(transform.gameObject());
  Transform* t = &transform;
  const glm::vec3 from = transform.localScale();
  // The transform lives as long as its object, which alive() checks before every apply.
  auto apply = [t, from, to](float e) { t->setLocalScale(from + (to - from) * e); };
  return start(&transform, alive, apply, duration, Ease::OutQuad);
}

TweenHandle Tween::punchScale(Transform& transform, const glm::vec3& punch, float duration, int vibrato,
                              float elasticity) {
  auto alive = objectAlive(transform.gameObject());
  Transform* t = &transform;
  const glm::vec3 origin = transform.localScale();
  // At least one half-wave, so a vibrato of 0 or less still swings once.
  const float swings = static_cast<float>(std::max(vibrato, 1));
  const float back = std::clamp(elasticity, 0.0F, 1.0F);
  auto apply = [t, origin, punch, swings, back](float p) {
    // `swings` half-waves under an envelope that falls to 0, so the end is exactly the origin.
    float wave = std::sin(std::numbers::pi_v<float> * swings * p);
    // Negative half-waves are the swings past the start. With vibrato 10 and elasticity 0.5, p =
    // 0.05 gives origin + 0.95 * punch and p = 0.15 gives origin - 0.425 * punch.
    if (wave < 0.0F) wave *= back;
    const float envelope = 1.0F - p;
    t->setLocalScale(p >= 1.0F ? origin : origin + punch * (wave * envelope));
  };
  // Linear keeps the swings evenly spaced in time; another ease would bunch them together.
  return start(&transform, alive, apply, duration, Ease::Linear);
}

// Matches the address start() stored, so this stops scale and punch tweens alike but not fill
// tweens of an image on the same object.
int Tween::kill(const Transform& transform, bool complete) {
  return TweenModule::instance().kill(&transform, complete);
}

int Tween::kill(const Image& image, bool complete) {
  return TweenModule::instance().kill(&image, complete);
}

bool Tween::isTweening(const Transform& transform) {
  return TweenModule::instance().has(&transform);
}

bool Tween::isTweening(const Image& image) {
  return TweenModule::instance().has(&image);
}

std::size_t Tween::activeCount() {
  return TweenModule::instance().count();
}

void Tween::reset() {
  TweenModule::instance().reset();
}

}  // namespace engine
