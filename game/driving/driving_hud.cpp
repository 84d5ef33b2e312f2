/*
 * Works in two halves: `lateUpdate` gathers a fresh `Reading` from the scene and stores it whole,
 * and `paint`, called back through the UI layer that `onEnable` registers, draws from that
 * snapshot and the cached map shapes without searching the scene. The callback captures `this`, so
 * `onDisable` has to remove the layer. Positions are written in canvas units and multiplied by the
 * UI scale only as they go into the draw list.
 */
#include "game/driving/driving_hud.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/live_components.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/ui_layers.h"
#include "engine/render/ui_scale.h"
#include "engine/serial/fields.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/nitro_reserve.h"
#include "game/driving/angles.h"
#include "game/driving/driving_markers.h"

DRIVETIME_REGISTER_COMPONENT(DrivingHud)

using engine::CarController;
using engine::Color;
using engine::GameObject;
using engine::MeshRenderer;
using engine::SurfacePattern;
using engine::Time;
using engine::Transform;
using engine::UiCommand;
using engine::UiDrawList;
using engine::UiFill;
using engine::UiLayers;
using engine::UiQuad;
using engine::UiScale;
using engine::UiShape;
using engine::UiText;

namespace {
// Under the canvases: the level's own panels (pause, endings) cover the HUD.
constexpr int kHudLayer = -20;

// With x as the first argument, +Z is 0 degrees and +X is 90, clockwise on a north-up map: a
// forward of (1, 0, 0) gives atan2(1, 0), a quarter turn.
float headingOf(const glm::vec3& forward) {
  return glm::degrees(std::atan2(forward.x, forward.z));
}

}  // namespace

void DrivingHud::fields(engine::Fields& f) {
  f("car", car);
  f("showSpeedometer", showSpeedometer);
  f("showNitro", showNitro);
  f("showArrow", showArrow);
  f("showMap", showMap);
  f("mapRange", mapRange);
  f.state("speedKmh", reading_.speedKmh);
  f.state("hasTarget", reading_.hasTarget);
  f.state("targetDistance", reading_.targetDistance);
}

void DrivingHud::onEnable() {
  layer_ = UiLayers::add(kHudLayer, [this](UiDrawList& list) { paint(list); });
  // Zero makes the next `lateUpdate` that finds a car gather the map at once.
  mapAge_ = 0;
}

void DrivingHud::onDisable() {
  UiLayers::remove(layer_);
  layer_ = 0;
}

GameObject* DrivingHud::findCar() const {
  // The assigned object wins while it is active, even without a CarController; `lateUpdate` then
  // measures its speed from its movement.
  if (car && car->activeInHierarchy()) return car.get();
  for (CarController* c : GameObject::findObjectsOfType<CarController>()) {
    if (c->isActiveAndEnabled()) return &c->gameObject();
  }
  return nullptr;
}

void DrivingHud::refreshMap() {
  map_.clear();
  // The engine's per-type lists of live components, in tree order: no walk of the whole tree.
  for (const MeshRenderer* r : engine::LiveComponents::ofType<MeshRenderer>()) {
    const GameObject& o = r->gameObject();
    Color c;
    if (r->pattern == SurfacePattern::Road)
      c = Color{0.55F, 0.56F, 0.6F, 0.95F};
    else if (r->pattern == SurfacePattern::Water)
      c = Color{0.2F, 0.45F, 0.9F, 0.9F};
    else if (r->pattern == SurfacePattern::Stripes)
      c = Color{0.9F, 0.2F, 0.2F, 0.9F};
    else
      continue;
    const Transform& t = o.transform();
    const glm::vec3 p = t.position();
    const glm::vec3 s = t.lossyScale();
    // The world scale is taken as the footprint in metres, which fits a mesh one unit across.
    map_.push_back({{p.x, p.z}, {s.x, s.z}, headingOf(t.forward()), c});
  }
  for (const HazardVolume* hazard : engine::LiveComponents::ofType<HazardVolume>()) {
    // The marker class is no Component itself, so its object is reached by a cast across to the
    // other base. The reference form throws if that base is absent, where a pointer cast would
    // give null.
    const GameObject& o = dynamic_cast<const engine::Component&>(*hazard).gameObject();
    const glm::vec3 p = o.transform().position();
    const glm::vec3 s = o.transform().lossyScale();
    // Each side is at least 4 m, so a thin volume still shows: 1 by 20 is drawn as 4 by 20.
    map_.push_back({{p.x, p.z},
                    {std::max(s.x, 4.0F), std::max(s.z, 4.0F)},
                    headingOf(o.transform().forward()),
                    Color{0.9F, 0.2F, 0.2F, 0.6F}});
  }
}

void DrivingHud::lateUpdate() {
  Reading r;
  GameObject* carObject = findCar();
  if (carObject == nullptr) {
    // Back to the defaults, and the last position is forgotten, so a car that appears later is not
    // measured against the place where the previous one stood.
    reading_ = r;
    hadPosition_ = false;
    return;
  }
  r.hasCar = true;
  const Transform& ct = carObject->transform();
  r.carPosition = ct.position();
  r.carHeading = headingOf(ct.forward());
  if (auto* cc = carObject->getComponent<CarController>()) {
    r.speedKmh = std::abs(cc->currentSpeed());
    r.topSpeedKmh = cc->topSpeed();
  } else {
    const float dt = Time::deltaTime();
    // Distance over time, in km/h: 0.5 m in 0.02 s is 25 m/s, or 90 km/h. Only 0.3 of the
    // difference is taken each frame to calm jitter, so a reading of 0 goes to 27 first. With no
    // earlier position or a stopped clock the old reading stays, which also avoids dividing by
    // zero.
    if (hadPosition_ && dt > 0.0F) {
      const float measured = glm::length(r.carPosition - lastPosition_) / dt * 3.6F;
      r.speedKmh = reading_.speedKmh + (measured - reading_.speedKmh) * 0.3F;
    } else {
      r.speedKmh = reading_.speedKmh;
    }
  }
  lastPosition_ = r.carPosition;
  hadPosition_ = true;

  // Without a reserve `nitro` keeps its default of -1 and `paint` leaves the gauge out. An empty
  // reserve is 0 and still shows an empty bar.
  if (const auto* nitro = carObject->getComponent<engine::NitroReserve>()) {
    r.nitro = std::clamp(nitro->nitroReserve(), 0.0F, 1.0F);
  }

  {
    float best = 1e30F;
    for (const FinishVolume* finish : engine::LiveComponents::ofType<FinishVolume>()) {
      const glm::vec3 p = dynamic_cast<const engine::Component&>(*finish).gameObject().transform().position();
      // Height is left out, so a finish on a bridge right above the car counts as 0 m away.
      const float d = glm::length(glm::vec2(p.x - r.carPosition.x, p.z - r.carPosition.z));
      if (d < best) {
        best = d;
        r.hasTarget = true;
        r.targetPosition = p;
        r.targetDistance = d;
      }
    }
    if (r.hasTarget) {
      const glm::vec3 to = r.targetPosition - r.carPosition;
      // Wrapping gives the shorter turn: a target at -170 degrees seen from a heading of 170
      // differs by -340, which becomes 20, a slight right.
      r.targetBearing = WrapDegrees(glm::degrees(std::atan2(to.x, to.z)) - r.carHeading);
    }
  }
  reading_ = r;
  // Roads do not move: the map's shapes are gathered again only now and then.
  if (mapAge_-- <= 0) {
    refreshMap();
    // Counts frames that have a car, not seconds: the next gathering comes on the 121st such
    // frame, about two seconds at 60 frames a second. Until then a shape switched off or moved
    // stays on the map as it was.
    mapAge_ = 120;
  }
}

void DrivingHud::paint(UiDrawList& list) const {
  // A stopped clock means a paused game or an ending: the panels speak then, not the HUD.
  if (!reading_.hasCar || Time::timeScale() <= 0.0F) return;
  const UiScale ui = UiScale::current();
  const float s = ui.scale;
  const glm::vec2 canvas = ui.canvas;
  auto px = [&](glm::vec2 p) { return p * s; };

  if (showSpeedometer) {
    const glm::vec2 c(canvas.x * 0.5F, canvas.y - 78.0F);
    const float r = 64.0F;
    UiQuad back;
    back.min = px(c - r);
    back.max = px(c + r);
    back.shape = UiShape::Circle;
    back.color = Color{0.05F, 0.06F, 0.09F, 0.8F};
    list.quad(back);
    UiQuad arc = back;
    arc.shape = UiShape::Ring;
    arc.radius = 12.0F * s;
    arc.color = Color{1.0F, 1.0F, 1.0F, 0.15F};
    arc.fill = UiFill::Radial360;
    arc.fillStart = 0.625F;  // from lower left, round over the top to lower right
    // 0.625 + 0.75 = 1.375, so the arc ends at 0.375 of a turn and leaves the bottom quarter open.
    arc.fillAmount = 0.75F;
    list.quad(arc);
    const float share = std::clamp(reading_.speedKmh / std::max(reading_.topSpeedKmh, 1.0F), 0.0F, 1.0F);
    arc.color = share > 0.85F ? Color{1.0F, 0.35F, 0.2F, 1.0F} : Color{0.3F, 0.85F, 1.0F, 1.0F};
    // The bright arc fills the same track as the dim one: 100 of 200 km/h is a share of 0.5 and
    // 0.375 of a turn. The clamp on the share stops it at the track's end when the speed passes
    // the top speed.
    arc.fillAmount = 0.75F * share;
    list.quad(arc);
    UiText speed;
    speed.text = fmt::format("{}", static_cast<int>(std::lround(reading_.speedKmh)));
    speed.min = px(c - glm::vec2(r, 26.0F));
    speed.max = px(c + glm::vec2(r, 12.0F));
    speed.pixelSize = 34.0F * s;
    speed.color = Color::white();
    speed.wrap = false;
    list.text(speed);
    UiText unit = speed;
    unit.text = "km/h";
    unit.min = px(c + glm::vec2(-r, 12.0F));
    unit.max = px(c + glm::vec2(r, 34.0F));
    unit.pixelSize = 16.0F * s;
    unit.color = Color{0.8F, 0.85F, 0.9F, 1.0F};
    list.text(unit);
  }

  if (showNitro && reading_.nitro >= 0.0F) {
    // The speedometer's circle reaches up to canvas.y - 78 - 64 = canvas.y - 142, so the bar's
    // lower edge at -152 clears it by 10 units. Moving either one means checking the other.
    const glm::vec2 min(canvas.x * 0.5F - 90.0F, canvas.y - 172.0F);
    const glm::vec2 max(canvas.x * 0.5F + 90.0F, canvas.y - 152.0F);
    UiQuad bar;
    bar.min = px(min);
    bar.max = px(max);
    bar.shape = UiShape::RoundedRect;
    bar.radius = 11.0F * s;
    bar.color = Color{0.05F, 0.06F, 0.09F, 0.8F};
    list.quad(bar);
    UiQuad fill = bar;
    fill.color = Color{0.12F, 0.36F, 0.85F, 1.0F};
    fill.fill = UiFill::Horizontal;
    fill.fillAmount = reading_.nitro;
    list.quad(fill);
    UiText label;
    label.text = "NITRO";
    label.min = bar.min;
    label.max = bar.max;
    label.pixelSize = 15.0F * s;
    label.color = Color::white();
    label.wrap = false;
    list.text(label);
  }

  if (showArrow && reading_.hasTarget) {
    const glm::vec2 c(canvas.x * 0.5F, 185.0F);
    UiQuad arrow;
    arrow.min = px(c - glm::vec2(22.0F, 30.0F));
    arrow.max = px(c + glm::vec2(22.0F, 30.0F));
    arrow.shape = UiShape::Arrow;
    // The bearing is relative to the car, so an upright arrow means straight ahead whichever way
    // the car faces on the map.
    arrow.rotation = reading_.targetBearing;
    arrow.color = Color{1.0F, 0.85F, 0.2F, 0.95F};
    arrow.outline = Color{0.2F, 0.12F, 0.0F, 0.9F};
    arrow.outlineWidth = 2.0F * s;
    list.quad(arrow);
    UiText dist;
    dist.text = fmt::format("{} m", static_cast<int>(std::lround(reading_.targetDistance)));
    dist.min = px(c + glm::vec2(-80.0F, 34.0F));
    dist.max = px(c + glm::vec2(80.0F, 60.0F));
    dist.pixelSize = 22.0F * s;
    dist.color = Color::white();
    dist.wrap = false;
    // A plate under the distance: it must read over a bright sky as over the road.
    UiQuad plate;
    plate.min = px(c + glm::vec2(-44.0F, 34.0F));
    plate.max = px(c + glm::vec2(44.0F, 60.0F));
    plate.shape = UiShape::RoundedRect;
    plate.radius = 8.0F * s;
    plate.color = Color{0.05F, 0.06F, 0.09F, 0.8F};
    list.quad(plate);
    list.text(dist);
  }

  if (showMap) {
    const float half = 75.0F;
    const glm::vec2 c(canvas.x - 100.0F, 190.0F);
    UiQuad back;
    back.min = px(c - half);
    back.max = px(c + half);
    back.shape = UiShape::RoundedRect;
    back.radius = 10.0F * s;
    back.color = Color{0.08F, 0.12F, 0.1F, 0.7F};
    back.outline = Color{1.0F, 1.0F, 1.0F, 0.35F};
    back.outlineWidth = 2.0F * s;
    list.quad(back);
    UiCommand clip;
    clip.kind = UiCommand::Kind::ClipPush;
    clip.quad.min = back.min;
    clip.quad.max = back.max;
    list.push(clip);
    // At the default range this is 75 / 160, about 0.47, so a road 100 m long is drawn 47 units
    // long.
    const float metres = half / std::max(mapRange, 1.0F);  // canvas units per metre
    const glm::vec2 carXZ(reading_.carPosition.x, reading_.carPosition.z);
    // North (+Z) is up on the map; east (+X) is right.
    auto toMap = [&](glm::vec2 world) { return c + glm::vec2(world.x - carXZ.x, -(world.y - carXZ.y)) * metres; };
    for (const MapShape& m : map_) {
      const glm::vec2 centre = toMap(m.centre);
      // The floor of 1.5 units keeps narrow shapes visible: at the default range a 2 m strip would
      // be only 0.94 wide.
      const glm::vec2 size = glm::max(m.size * metres, glm::vec2(1.5F));
      // Skips shapes that cannot reach the map. Its corners lie about 1.41 * `half` from the
      // centre, rounded up to 1.5, and the shape's whole diagonal is added so that a long road
      // with a distant middle still gets drawn. The clip trims what sticks out.
      if (glm::length(centre - c) > half * 1.5F + glm::length(size)) continue;
      UiQuad q;
      q.min = px(centre - size * 0.5F);
      q.max = px(centre + size * 0.5F);
      q.rotation = m.yaw;
      q.color = m.color;
      list.quad(q);
    }
    if (reading_.hasTarget) {
      glm::vec2 t = toMap({reading_.targetPosition.x, reading_.targetPosition.z});
      // A finish point beyond the map sits on its edge, in its direction.
      const glm::vec2 off = t - c;
      const float lim = half - 8.0F;
      // Dividing both axes by the larger overshoot keeps the direction: with `lim` 67, an offset
      // of (134, 30) has k = 2 and lands at (67, 15).
      const float k = std::max(std::abs(off.x), std::abs(off.y)) / lim;
      if (k > 1.0F) t = c + off / k;
      // The radius swings between 5 and 9 units about once a second, on unscaled time so that slow
      // motion does not slow it.
      const float pulse = 7.0F + 2.0F * std::sin(static_cast<float>(Time::unscaledTime()) * 6.0F);
      UiQuad dot;
      dot.min = px(t - pulse);
      dot.max = px(t + pulse);
      dot.shape = UiShape::Circle;
      dot.color = Color{1.0F, 0.85F, 0.2F, 1.0F};
      dot.outline = Color{0.2F, 0.12F, 0.0F, 1.0F};
      dot.outlineWidth = 1.5F * s;
      list.quad(dot);
    }
    UiQuad me;
    me.min = px(c - glm::vec2(7.0F, 9.0F));
    me.max = px(c + glm::vec2(7.0F, 9.0F));
    me.shape = UiShape::Triangle;
    me.rotation = reading_.carHeading;
    me.color = Color::white();
    me.outline = Color::black();
    me.outlineWidth = 1.5F * s;
    list.quad(me);
    // Ends the clip pushed above; without it, later drawing would stay cut to the map's square.
    UiCommand pop;
    pop.kind = UiCommand::Kind::ClipPop;
    list.push(pop);
  }
}
