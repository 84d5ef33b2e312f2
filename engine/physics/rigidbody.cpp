/*
 * Wraps a Bullet body so components can push, spin and move it, with the settings kept on the
 * component and the simulation state kept in Bullet. Enabling registers the body with the world,
 * and disabling or destroying takes it out. Changes to mass or the kinematic setting only mark the
 * body dirty, while velocity, force and teleport calls write to Bullet at once. Those direct calls
 * first unpark the body and then activate it, so that a resting body responds.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/detail/bullet_detail.h"
#include "engine/serial/fields.h"

namespace engine {

using namespace physics_detail;

DRIVETIME_REGISTER_COMPONENT(Rigidbody)

Rigidbody::Rigidbody() : body_(std::make_unique<Body>()) {
  body_->compound = std::make_unique<btCompoundShape>();
  // The null argument means there is no motion state, so poses have to be read from the body
  // itself. Bullet keeps only a raw pointer to the compound shape, which must outlive the body.
  btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, body_->compound.get(), btVector3(0.1F, 0.1F, 0.1F));
  info.m_friction = 0.6;
  body_->body = std::make_unique<btRigidBody>(info);
}

Rigidbody::~Rigidbody() {
  // Disable and destroy also unregister, so this can be a repeat call. The null check skips it
  // when the world is already gone.
  if (auto* w = physicsImplIfAlive()) w->unregisterBody(*this);
}

void Rigidbody::fields(Fields& f) {
  f("mass", mass_);
  f("drag", drag_);
  f("angularDrag", angularDrag_);
  f("isKinematic", isKinematic_);
  f("useGravity", useGravity_);
  glm::vec3 v = velocity();
  f.state("velocity", v);
  // Reading writes the members directly and bypasses the setters, so the flag is raised here.
  if (f.mode() == Fields::Mode::Read) body_->flagsDirty = true;
}

void Rigidbody::onEnable() {
  worldImpl().registerBody(*this);
}

void Rigidbody::onDisable() {
  if (auto* w = physicsImplIfAlive()) w->unregisterBody(*this);
}

void Rigidbody::onDestroy() {
  if (auto* w = physicsImplIfAlive()) w->unregisterBody(*this);
}

void Rigidbody::setMass(float kg) {
  mass_ = kg;
  body_->flagsDirty = true;
  if (auto* w = physicsImplIfAlive()) w->markDirty();
}

void Rigidbody::setKinematic(bool kinematic) {
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  body_->flagsDirty = true;
  if (auto* w = physicsImplIfAlive()) w->markDirty();
}

void Rigidbody::setUseGravity(bool use) {
  useGravity_ = use;
}

glm::vec3 Rigidbody::velocity() const {
  return toGlm(body_->body->getLinearVelocity());
}

void Rigidbody::setVelocity(const glm::vec3& v) {
  if (isKinematic_) return;
  unpark();
  body_->body->setLinearVelocity(toBt(v));
  body_->body->activate(true);
}

glm::vec3 Rigidbody::angularVelocity() const {
  return toGlm(body_->body->getAngularVelocity());
}

void Rigidbody::setAngularVelocity(const glm::vec3& w) {
  if (isKinematic_) return;
  unpark();
  body_->body->setAngularVelocity(toBt(w));
  body_->body->activate(true);
}

void Rigidbody::addForce(const glm::vec3& force, ForceMode mode) {
  if (isKinematic_) return;
  unpark();
  btRigidBody& b = *body_->body;
  b.activate(true);
  switch (mode) {
    // Bullet gathers forces until the end of the next world step, so both act for one step.
    case ForceMode::Force: b.applyCentralForce(toBt(force)); break;
    // Multiplying by mass cancels Bullet's later division: 3 m/s² on 2 kg is applied as 6 N.
    case ForceMode::Acceleration: b.applyCentralForce(toBt(force * mass_)); break;
    // Changes velocity at once: an impulse of 10 on 2 kg adds 5 m/s. The floor avoids dividing by
    // a zero mass.
    case ForceMode::Impulse: b.setLinearVelocity(b.getLinearVelocity() + toBt(force / std::max(mass_, 1e-4F))); break;
    case ForceMode::VelocityChange: b.setLinearVelocity(b.getLinearVelocity() + toBt(force)); break;
  }
}

void Rigidbody::addTorque(const glm::vec3& torque, ForceMode mode) {
  if (isKinematic_) return;
  unpark();
  btRigidBody& b = *body_->body;
  b.activate(true);
  const btMatrix3x3 inertia = b.getInvInertiaTensorWorld().inverse();
  switch (mode) {
    case ForceMode::Force: b.applyTorque(toBt(torque)); break;
    // Scaling by the world-space inertia makes the resulting spin independent of the body's shape
    // and mass.
    case ForceMode::Acceleration: b.applyTorque(inertia * toBt(torque)); break;
    case ForceMode::Impulse: b.applyTorqueImpulse(toBt(torque)); break;
    case ForceMode::VelocityChange: b.setAngularVelocity(b.getAngularVelocity() + toBt(torque)); break;
  }
}

void Rigidbody::teleport(const glm::vec3& position, const glm::quat& rotation) {
  // Must run before the pose changes, while the body is still at its old place.
  unpark();
  // What slept on the body where it was is held up by nothing once it goes.
  if (auto* w = physicsImplIfAlive(); w != nullptr && body_->inWorld) w->wakeBodiesAround(*body_->body, *this);
  Transform& t = transform();
  t.setPosition(position);
  t.setRotation(rotation);
  btRigidBody& b = *body_->body;
  b.setWorldTransform(toBt(t.position(), t.rotation()));
  // Bullet holds this pose separately, and it would otherwise stay at the old place.
  b.setInterpolationWorldTransform(b.getWorldTransform());
  b.setLinearVelocity(btVector3(0, 0, 0));
  b.setAngularVelocity(btVector3(0, 0, 0));
  b.clearForces();
  b.activate(true);
  body_->lastPosition = t.position();
  body_->lastRotation = t.rotation();
  ++body_->teleports;
}

unsigned Rigidbody::teleportCount() const {
  return body_->teleports;
}

bool Rigidbody::isSleeping() const {
  // A body outside the world never counts as sleeping.
  return body_->inWorld && body_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::unpark() {
  if (!body_->parked) return;
  if (auto* w = physicsImplIfAlive()) w->unparkIsland(*body_->body);
}

}  // namespace engine
