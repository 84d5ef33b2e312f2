/*
 * Keeps a fixed table of named light and air presets and copies one into the scene's
 * SceneLighting. When the component starts, it finds the lighting object and hands it to apply,
 * which looks the name up and overwrites the sun, ambient, fog and sky values together. The same
 * lookup serves known, so a name it accepts is one that apply can use.
 */
#include "game/gameplay/level_atmosphere.h"

#include <array>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/scene_lighting.h"
#include "engine/serial/fields.h"

DRIVETIME_REGISTER_COMPONENT(LevelAtmosphere)

namespace {

// The table fills these members by position, so a change of their order here needs the same change
// in every entry.
struct Preset {
  std::string_view name;
  glm::vec3 sunAngles;
  engine::Color sun;
  float intensity;
  engine::Color ambient;
  engine::Color fog;
  float fogStart;
  float fogEnd;
  engine::Color skyTop;
  engine::Color skyHorizon;
};

// Noon is the engine's clear midday; the others move the sun and tint the air.
const std::array<Preset, 4> kPresets{{
    {"noon",
     {50.0F, 30.0F, 0.0F},
     {1.0F, 0.96F, 0.88F, 1.0F},
     1.0F,
     {0.42F, 0.46F, 0.55F, 1.0F},
     {0.72F, 0.82F, 0.92F, 1.0F},
     60.0F,
     420.0F,
     {0.26F, 0.50F, 0.86F, 1.0F},
     {0.74F, 0.85F, 0.95F, 1.0F}},
    {"morning",
     {22.0F, 70.0F, 0.0F},
     {1.0F, 0.88F, 0.72F, 1.0F},
     0.95F,
     {0.46F, 0.46F, 0.54F, 1.0F},
     {0.88F, 0.84F, 0.8F, 1.0F},
     45.0F,
     360.0F,
     {0.4F, 0.58F, 0.86F, 1.0F},
     {0.96F, 0.86F, 0.76F, 1.0F}},
    {"dusk",
     {12.0F, 250.0F, 0.0F},
     {1.0F, 0.64F, 0.4F, 1.0F},
     1.0F,
     {0.52F, 0.45F, 0.54F, 1.0F},
     {0.8F, 0.55F, 0.48F, 1.0F},
     40.0F,
     340.0F,
     {0.22F, 0.2F, 0.42F, 1.0F},
     {0.98F, 0.6F, 0.4F, 1.0F}},
    {"overcast",
     {60.0F, 10.0F, 0.0F},
     {0.86F, 0.88F, 0.9F, 1.0F},
     0.6F,
     {0.56F, 0.58F, 0.62F, 1.0F},
     {0.7F, 0.72F, 0.75F, 1.0F},
     30.0F,
     300.0F,
     {0.55F, 0.6F, 0.66F, 1.0F},
     {0.76F, 0.78F, 0.8F, 1.0F}},
}};

// Names must match exactly, including case: "Noon" is not found. The result points into the static
// table, so it stays valid after the call.
const Preset* findPreset(std::string_view name) {
  for (const Preset& p : kPresets) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

}  // namespace

void LevelAtmosphere::fields(engine::Fields& f) {
  f("preset", preset);
}

bool LevelAtmosphere::known(std::string_view name) {
  return findPreset(name) != nullptr;
}

bool LevelAtmosphere::apply(std::string_view name, engine::SceneLighting& l) {
  const Preset* p = findPreset(name);
  // Returning before the first write keeps the lighting from being left half changed.
  if (p == nullptr) return false;
  l.sunAngles = p->sunAngles;
  l.sunColor = p->sun;
  l.sunIntensity = p->intensity;
  l.ambientColor = p->ambient;
  l.fogColor = p->fog;
  l.fogStart = p->fogStart;
  l.fogEnd = p->fogEnd;
  l.skyTopColor = p->skyTop;
  l.skyHorizonColor = p->skyHorizon;
  return true;
}

void LevelAtmosphere::start() {
  auto* lighting = engine::GameObject::findObjectOfType<engine::SceneLighting>();
  // Without a SceneLighting there is nothing to fill, and the preset name is not checked either,
  // so no warning appears.
  if (lighting == nullptr) return;
  if (!apply(preset, *lighting)) engine::log::warning("Unknown level atmosphere \"{}\"", preset);
}
