#pragma once
// The driving HUD drawn over the gameplay view: a speedometer, the nitro gauge, an arrow towards
// the current finish point with its distance, and a small north-up map of the roads around the
// car with the car, the finish point and the water and danger zones. It reads the scene and never
// changes it: the car is the `car` object (or the first active car controller's), the finish
// point is the nearest active object with a FinishVolume, the map's red zones are the active
// HazardVolumes (game/driving/driving_markers.h), and the nitro gauge is the car's
// engine::NitroReserve.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/render/ui_draw_list.h"

class DrivingHud : public engine::Component {
  DRIVETIME_COMPONENT_TYPE(DrivingHud)

 public:
  engine::ObjectRef car;
  bool showSpeedometer = true;
  bool showNitro = true;
  bool showArrow = true;
  bool showMap = true;
  float mapRange = 160.0F;  // metres from the map's centre to its edge

  void fields(engine::Fields& f) override;
  void onEnable() override;
  void onDisable() override;
  void lateUpdate() override;

  // What the HUD shows this frame (tests read it).
  struct Reading {
    bool hasCar = false;
    float speedKmh = 0.0F;
    float topSpeedKmh = 200.0F;
    float nitro = -1.0F;  // -1: no nitro on this car
    bool hasTarget = false;
    float targetDistance = 0.0F;  // metres, on the ground
    float targetBearing = 0.0F;   // degrees clockwise from the car's heading
    glm::vec3 carPosition{0.0F};
    float carHeading = 0.0F;  // degrees clockwise from +Z (north on the map)
    glm::vec3 targetPosition{0.0F};
  };
  [[nodiscard]] const Reading& reading() const { return reading_; }

  void paint(engine::UiDrawList& list) const;

 private:
  struct MapShape {
    glm::vec2 centre;  // world x, z
    glm::vec2 size;
    float yaw;  // degrees
    engine::Color color;
  };
  void refreshMap();
  [[nodiscard]] engine::GameObject* findCar() const;

  Reading reading_;
  std::vector<MapShape> map_;
  int mapAge_ = 0;
  int layer_ = 0;
  glm::vec3 lastPosition_{0.0F};
  bool hadPosition_ = false;
};
