#pragma once
// A ParticleSystem sprays small glowing quads from its object along its +Z, in world space, so a
// moving emitter leaves a trail. Emission is continuous at `emissionRate` particles a second while
// the system plays and its emission is enabled; emit(n) adds n at once either way (the nitro boost
// turns continuous emission off and emits one a step). Particles move and age on game time, so
// they freeze with a paused game. Each system has its own seeded random stream: particles never
// disturb the game's random sequence.
#include <cstdint>
#include <random>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"

namespace engine {

class ParticleSystem : public Component {
  DRIVETIME_COMPONENT_TYPE(ParticleSystem)

 public:
  struct Particle {
    glm::vec3 position{0.0F};
    glm::vec3 velocity{0.0F};
    float age = 0.0F;
    float lifetime = 1.0F;
    float size = 0.2F;
  };

  float emissionRate = 20.0F;  // particles a second
  bool emissionEnabled = true;
  Color color{1.0F, 0.6F, 0.2F, 1.0F};
  // The colour a particle fades to at the end of its life (alpha 0 fades it out).
  Color endColor{1.0F, 0.2F, 0.0F, 0.0F};
  float lifetime = 0.6F;  // seconds
  float speed = 4.0F;     // metres a second along +Z at birth
  float size = 0.25F;     // metres across at birth
  float endSize = 0.05F;  // metres across at death
  float spread = 12.0F;   // degrees of the emission cone's half angle
  float gravity = 0.0F;   // metres a second squared, downwards
  int maxParticles = 400;
  bool playOnAwake = true;

  void fields(Fields& f) override;
  void awake() override;
  void update() override;

  void play();
  void stop();  // stops continuous emission; living particles fade out
  void clear();
  void emit(int count);
  [[nodiscard]] bool isPlaying() const { return playing_; }
  // Continuous emission is running (playing with emission enabled).
  [[nodiscard]] bool isEmitting() const { return playing_ && emissionEnabled; }
  [[nodiscard]] const std::vector<Particle>& particles() const { return particles_; }
  [[nodiscard]] std::size_t particleCount() const { return particles_.size(); }

  // Advances every particle and the continuous emission by `dt` seconds.
  void simulate(float dt);

 private:
  void spawn();

  bool playing_ = false;
  float emitDebt_ = 0.0F;
  std::minstd_rand rng_{12345U};
  std::vector<Particle> particles_;
};

}  // namespace engine
