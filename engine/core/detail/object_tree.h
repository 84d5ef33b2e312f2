#pragma once
// Engine-internal: what the object tree's files (game_object.cpp, component.cpp, scene.cpp,
// scene_manager.cpp, engine.cpp) share with each other. Nothing outside engine/core includes this;
// game and SDK code use the public headers.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"

namespace engine {

namespace detail {

// The object tree's write access to a component's lifecycle and owner, which the public header
// keeps read-only.
struct ComponentAccess {
  static Component::Lifecycle& lifecycle(Component& c) { return c.life_; }
  static void attach(Component& c, GameObject* owner) { c.owner_ = owner; }
};

// The object tree's steps on an object that its free functions (teardown, the destroy queue) take.
struct ObjectAccess {
  static void markDestroyed(GameObject& o) { o.markDestroyed(); }
  static void removeDestroyedComponents(GameObject& o) { o.removeDestroyedComponents(); }
};

// The frame loop's hold on the clocks, which the public Time only reads.
struct ClockAccess {
  static Time::State& state() { return Time::state(); }
  static void reset() { Time::reset(); }
};

// The scene manager's steps in a frame and in a reset process.
struct SceneSteps {
  static void activateDue() { SceneManager::activateDue(); }
  static void endOfFrame() { SceneManager::endOfFrame(); }
  static void reset() { SceneManager::reset(); }
};

// Bumped by every change that can make a component start or stop running (activation, enabling,
// adding, parenting, destroying), so the frame loop rebuilds its list of live components only then.
unsigned long long& structureVersion();
// Brings a component's lifecycle up to its enabled flag and its object's active state.
void syncComponentState(Component& c);
// Disables and destroys an object's components and children (children first), now.
void tearDownObjectTree(GameObject& o);
// Carries out the destroys requested during the frame (end of frame).
void processDestroyQueue();
// Forgets the requested destroys (a reset process).
void clearDestroyQueue();

}  // namespace detail
}  // namespace engine
