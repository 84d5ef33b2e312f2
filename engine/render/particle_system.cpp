#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/component_registry.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/serial/fields.h"

namespace engine {

DRIVETIME_REGISTER_COMPONENT(ParticleSystem)

void ParticleSystem::fields(Fields& f) {
  f("emissionRate", emissionRate);
  f("emissionEnabled", emissionEnabled);
  f("color", color);
  f("endColor", endColor);
  f("lifetime", lifetime);
  f("speed", speed);
  f("size", size);
  f("endSize", endSize);
  f("spread", spread);
  f("gravity", gravity);
  f("maxParticles", maxParticles);
  f("playOnAwake", playOnAwake);
  f.state("isPlaying", playing_);
  int count = static_cast<int>(particles_.size());
  f.state("particleCount", count);
}

void ParticleSystem::awake() {
  if (playOnAwake) play();
}

void ParticleSystem::update() {
  simulate(Time::deltaTime());
}

void ParticleSystem::play() {
  playing_ = true;
}

void ParticleSystem::stop() {
  playing_ = false;
  emitDebt_ = 0.0F;
}

void ParticleSystem::clear() {
  particles_.clear();
}

void ParticleSystem::emit(int count) {
  for (int i = 0; i < count; ++i) spawn();
}

void ParticleSystem::spawn() {
  if (static_cast<int>(particles_.size()) >= std::max(maxParticles, 0)) return;
  std::uniform_real_distribution<float> unit(0.0F, 1.0F);
  // A direction inside the cone about +Z: uniform in angle, which looks right for small cones.
  const float halfAngle = glm::radians(std::clamp(spread, 0.0F, 180.0F));
  const float theta = halfAngle * std::sqrt(unit(rng_));
  const float phi = glm::two_pi<float>() * unit(rng_);
  const glm::vec3 local(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta));
  Particle p;
  p.position = transform().position();
  p.velocity = transform().rotation() * local * speed * (0.8F + 0.4F * unit(rng_));
  p.lifetime = std::max(lifetime * (0.8F + 0.4F * unit(rng_)), 1e-3F);
  p.size = size;
  particles_.push_back(p);
}

void ParticleSystem::simulate(float dt) {
  if (dt <= 0.0F) return;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
    const float t = std::clamp(p.age / p.lifetime, 0.0F, 1.0F);
    p.size = size + (endSize - size) * t;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (isEmitting() && emissionRate > 0.0F) {
    emitDebt_ += emissionRate * dt;
    // A long stall must not dump thousands of particles at once.
    emitDebt_ = std::min(emitDebt_, static_cast<float>(std::max(maxParticles, 0)));
    while (emitDebt_ >= 1.0F) {
      emitDebt_ -= 1.0F;
      spawn();
    }
  }
}

}  // namespace engine
