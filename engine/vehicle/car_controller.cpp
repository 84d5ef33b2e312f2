#include "engine/vehicle/car_controller.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/detail/bullet_detail.h"
#include "engine/physics/detail/ray_test.h"
#include "engine/serial/fields.h"
#include "engine/vehicle/nitro_request.h"

namespace engine {

using namespace physics_detail;

DRIVETIME_REGISTER_COMPONENT(CarController)

namespace {

constexpr float kKmh = 3.6F;

// Suspension rays that see the ground and everything solid, but never the car's own chassis nor
// trigger volumes (a wheel over a finish volume still stands on the road below it).
struct ChassisRaycaster : btVehicleRaycaster {
  ChassisRaycaster(btDynamicsWorld* w, const btCollisionObject* c) : world(w), chassis(c) {}

  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    struct Callback : btCollisionWorld::ClosestRayResultCallback {
      Callback(const btVector3& f, const btVector3& t, const btCollisionObject* s)
          : ClosestRayResultCallback(f, t), self(s) {}
      [[nodiscard]] bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (proxy->m_clientObject == self) return false;
        return ClosestRayResultCallback::needsCollision(proxy);
      }
      const btCollisionObject* self;
    } cb(from, to, chassis);
    cb.m_collisionFilterGroup = kDynamic;
    cb.m_collisionFilterMask = kStatic | kDynamic | kKinematic;
    cb.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    exactRayTest(*world, from, to, cb);
    // Bullet keeps only "the ground" for a wheel, not what it stands on: remember it per wheel. The
    // vehicle casts every wheel's ray once a step, in wheel order.
    const btCollisionObject* hit =
        cb.hasHit() && cb.m_collisionObject->hasContactResponse() ? cb.m_collisionObject : nullptr;
    if (!hits.empty()) {
      hits[next % hits.size()] = hit;
      next = (next + 1) % hits.size();
    }
    if (hit == nullptr) return nullptr;
    result.m_hitPointInWorld = cb.m_hitPointWorld;
    result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
    result.m_distFraction = cb.m_closestHitFraction;
    return const_cast<btCollisionObject*>(cb.m_collisionObject);
  }

  btDynamicsWorld* world;
  const btCollisionObject* chassis;
  std::vector<const btCollisionObject*> hits;  // per wheel, from the last step
  std::size_t next = 0;
};

float moveTowards(float x, float y, float d) {
  return std::abs(y - x) <= d ? y : x + (y > x ? d : -d);
}

}  // namespace

struct CarController::Vehicle {
  btDynamicsWorld* world = nullptr;
  unsigned generation = 0;
  Rigidbody* chassis = nullptr;
  std::unique_ptr<ChassisRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
  unsigned teleports = 0;
  float frictionSlip = 1.0F;  // the tyres' grip on asphalt, before the surface under each wheel
};

CarController::CarController() = default;

CarController::~CarController() {
  dropVehicle();
}

void CarController::fields(Fields& f) {
  f("Speed", Speed);
  f("Handling", Handling);
  f("Acceleration", Acceleration);
  f("maxSpeed", maxSpeed);
  f("wheels", wheels);
  f("suspensionRestLength", suspensionRestLength);
  f("suspensionStiffness", suspensionStiffness);
  f("suspensionCompression", suspensionCompression);
  f("suspensionDamping", suspensionDamping);
  f("maxSuspensionTravel", maxSuspensionTravel);
  f("wheelFriction", wheelFriction);
  f("rollInfluence", rollInfluence);
  f("brakeDeceleration", brakeDeceleration);
  f("reverseSpeed", reverseSpeed);
  f("maxSteerAngle", maxSteerAngle);
  f("steerSpeed", steerSpeed);
  f.state("input", input);
  if (f.mode() == Fields::Mode::Write) {
    // Only a dump asks for it, once the component sits on its object.
    float speed = currentSpeed();
    f.state("currentSpeed", speed);
  }
  f.state("steerAngle", steerAngle_);
  f.state("stopped", stopped_);
}

void CarController::awake() {
  applyAttributes();
}

float CarController::topSpeedFor(int speedAttribute) {
  return 100.0F + 1.2F * static_cast<float>(std::clamp(speedAttribute, 0, 100));
}

void CarController::applyAttributes() {
  if (attributesApplied_) return;
  attributesApplied_ = true;
  const float h = static_cast<float>(std::clamp(Handling, 0, 100));
  if (maxSpeed <= 0.0F) maxSpeed = topSpeedFor(Speed);
  if (maxSteerAngle <= 0.0F) maxSteerAngle = 24.0F + 0.14F * h;
  if (steerSpeed <= 0.0F) steerSpeed = 2.0F + 0.03F * h;
}

float CarController::engineForce() const {
  const auto* rb = gameObject().getComponent<Rigidbody>();
  const float mass = rb != nullptr ? rb->mass() : 1000.0F;
  // Acceleration 0 pulls the car at 3.5 m/s^2, 100 at 9.5 m/s^2 (before drag and grip).
  return mass * (3.5F + 0.06F * static_cast<float>(std::clamp(Acceleration, 0, 100)));
}

void CarController::onEnable() {
  steerAngle_ = 0.0F;
}

void CarController::onDisable() {
  dropVehicle();
}

void CarController::onDestroy() {
  dropVehicle();
}

void CarController::dropVehicle() {
  if (!vehicle_) return;
  auto* impl = physicsImplIfAlive();
  if (impl != nullptr && impl->world && impl->generation == vehicle_->generation)
    impl->world->removeAction(vehicle_->vehicle.get());
  if (impl != nullptr && vehicle_->chassis != nullptr) {
    for (Rigidbody* rb : impl->bodies) {
      if (rb == vehicle_->chassis) bodyOf(*rb).keepAwake = false;
    }
  }
  vehicle_.reset();
}

void CarController::buildVehicle() {
  dropVehicle();
  auto* rb = gameObject().getComponent<Rigidbody>();
  auto* impl = physicsImplIfAlive();
  if (rb == nullptr || impl == nullptr || !bodyOf(*rb).inWorld) return;
  btRigidBody* chassis = bodyOf(*rb).body.get();
  bodyOf(*rb).keepAwake = true;
  chassis->setActivationState(DISABLE_DEACTIVATION);

  auto v = std::make_unique<Vehicle>();
  v->world = impl->world.get();
  v->generation = impl->generation;
  v->chassis = rb;
  v->teleports = rb->teleportCount();
  v->raycaster = std::make_unique<ChassisRaycaster>(impl->world.get(), chassis);
  btRaycastVehicle::btVehicleTuning tuning;
  tuning.m_suspensionStiffness = suspensionStiffness;
  tuning.m_suspensionCompression = suspensionCompression;
  tuning.m_suspensionDamping = suspensionDamping;
  tuning.m_maxSuspensionTravelCm = maxSuspensionTravel * 100.0F;
  // Handling is mostly grip: at 0 the tyres give 0.6 of their friction, at 100 they give 1.4.
  tuning.m_frictionSlip = wheelFriction * (0.6F + 0.008F * static_cast<float>(std::clamp(Handling, 0, 100)));
  // Bullet caps each wheel's spring force; the cap must hold the car with room for bumps.
  tuning.m_maxSuspensionForce = std::max(rb->mass(), 1.0F) * 9.81F * 4.0F;
  v->frictionSlip = tuning.m_frictionSlip;
  v->vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis, v->raycaster.get());
  v->vehicle->setCoordinateSystem(0, 1, 2);
  for (const WheelSettings& w : wheels) {
    btWheelInfo& info = v->vehicle->addWheel(toBt(w.position), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                             suspensionRestLength, w.radius, tuning, w.steer);
    info.m_rollInfluence = rollInfluence;
  }
  v->raycaster->hits.assign(wheels.size(), nullptr);
  impl->world->addAction(v->vehicle.get());
  v->vehicle->resetSuspension();
  for (int i = 0; i < v->vehicle->getNumWheels(); ++i) v->vehicle->updateWheelTransform(i, false);
  vehicle_ = std::move(v);
}

float CarController::currentSpeed() const {
  const auto* rb = gameObject().getComponent<Rigidbody>();
  if (rb == nullptr) return 0.0F;
  return glm::dot(rb->velocity(), transform().forward()) * kKmh;
}

const Surface* CarController::surfaceUnder(std::size_t i) const {
  if (!vehicle_ || static_cast<int>(i) >= vehicle_->vehicle->getNumWheels()) return nullptr;
  const btWheelInfo& w = vehicle_->vehicle->getWheelInfo(static_cast<int>(i));
  if (!w.m_raycastInfo.m_isInContact) return nullptr;
  const auto* impl = physicsImplIfAlive();
  const auto& hits = vehicle_->raycaster->hits;
  const btCollisionObject* ground = i < hits.size() ? hits[i] : nullptr;
  const Collider* c = impl != nullptr ? impl->colliderOf(ground, -1) : nullptr;
  return c != nullptr && c->material != nullptr ? c->material : &physics_material::asphalt();
}

int CarController::groundedWheels() const {
  if (!vehicle_) return 0;
  int n = 0;
  for (int i = 0; i < vehicle_->vehicle->getNumWheels(); ++i)
    n += vehicle_->vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact ? 1 : 0;
  return n;
}

glm::vec3 CarController::wheelPosition(std::size_t i) const {
  if (vehicle_ && static_cast<int>(i) < vehicle_->vehicle->getNumWheels()) {
    return toGlm(vehicle_->vehicle->getWheelInfo(static_cast<int>(i)).m_worldTransform.getOrigin());
  }
  if (i < wheels.size())
    return transform().transformPoint(wheels[i].position - glm::vec3(0.0F, suspensionRestLength, 0.0F));
  return transform().position();
}

float CarController::wheelSpin(std::size_t i) const {
  if (vehicle_ && static_cast<int>(i) < vehicle_->vehicle->getNumWheels()) {
    return static_cast<float>(vehicle_->vehicle->getWheelInfo(static_cast<int>(i)).m_rotation);
  }
  return 0.0F;
}

void CarController::stop() {
  stopped_ = true;
}

void CarController::release() {
  stopped_ = false;
}

void CarController::reviveAt(const glm::vec3& position, const glm::quat& rotation) {
  if (auto* rb = gameObject().getComponent<Rigidbody>()) {
    rb->teleport(position, rotation);
  } else {
    transform().setPosition(position);
    transform().setRotation(rotation);
  }
  steerAngle_ = 0.0F;
  release();
}

void CarController::fixedUpdate() {
  applyAttributes();
  auto* rb = gameObject().getComponent<Rigidbody>();
  if (rb == nullptr) return;
  PhysicsWorld::Impl& impl = physics_detail::worldImpl();
  impl.ensureStructure();
  if (!bodyOf(*rb).inWorld) {
    dropVehicle();
    return;
  }
  if (!vehicle_ || vehicle_->generation != impl.generation || vehicle_->chassis != rb) buildVehicle();
  if (!vehicle_) return;
  btRaycastVehicle& v = *vehicle_->vehicle;

  if (rb->teleportCount() != vehicle_->teleports) {
    // Put somewhere else by code: the wheels start over, unsprung and still.
    vehicle_->teleports = rb->teleportCount();
    v.resetSuspension();
    for (int i = 0; i < v.getNumWheels(); ++i) {
      v.getWheelInfo(i).m_deltaRotation = 0;
      v.updateWheelTransform(i, false);
    }
  }

  // A boost on the car hears of the request only when it changes, so that it can be set otherwise too.
  if (input.nitro != lastNitro_) {
    lastNitro_ = input.nitro;
    for (const auto& c : gameObject().components()) {
      if (auto* n = dynamic_cast<NitroRequest*>(c.get())) n->setNitroRequested(input.nitro);
    }
  }

  const float dt = Time::fixedDeltaTime();
  const float speed = currentSpeed();
  const float absSpeed = std::abs(speed);

  // Steering: eased, and narrower at speed so that a full lock at 150 km/h does not spin the car.
  const float lockAtSpeed = 1.0F - 0.65F * std::clamp(absSpeed / 150.0F, 0.0F, 1.0F);
  const float targetSteer = std::clamp(input.steer, -1.0F, 1.0F) * lockAtSpeed;
  steerInput_ = moveTowards(steerInput_, targetSteer, steerSpeed * dt);
  steerAngle_ = steerInput_ * maxSteerAngle;

  const int count = v.getNumWheels();
  int driven = 0;
  for (const WheelSettings& w : wheels) driven += w.drive ? 1 : 0;
  const float brakeImpulse = rb->mass() * brakeDeceleration * dt / static_cast<float>(std::max(count, 1));
  const float throttle = std::clamp(input.throttle, 0.0F, 1.0F);
  const float brake = std::clamp(input.brake, 0.0F, 1.0F);

  float engine = 0.0F;       // newtons over all driven wheels
  float brakeAmount = 0.0F;  // 0..1 of the full brake on every wheel
  bool handbrake = input.handbrake;
  if (stopped_) {
    brakeAmount = 1.0F;
    handbrake = true;
  } else {
    if (throttle > 0.0F) {
      if (speed < -1.0F)
        brakeAmount = std::max(brakeAmount, throttle);  // rolling back: stop first
      else if (speed < maxSpeed)
        engine = throttle * engineForce();
    }
    if (brake > 0.0F) {
      if (speed > 1.0F) {
        brakeAmount = std::max(brakeAmount, brake);
        engine = 0.0F;
      } else if (throttle <= 0.0F && speed > -reverseSpeed) {
        engine = -brake * engineForce() * 0.6F;  // standing or backing: brake means reverse
      }
    }
    if (throttle <= 0.0F && brake <= 0.0F) brakeAmount = 0.06F;  // rolling resistance and engine braking
  }

  // Above the top speed (after a boost, or downhill) the car eases back instead of being clamped.
  if (speed > maxSpeed + 0.5F) {
    const float excess = (speed - maxSpeed) / kKmh;
    rb->addForce(-transform().forward() * std::min(excess * 2.0F, 8.0F), ForceMode::Acceleration);
  }

  // The ground under each wheel (as the last step found it): its grip scales the tyre's, and its
  // drag holds the car back, so grass and dirt cost speed and loosen the car.
  float surfaceDrag = 0.0F;
  for (int i = 0; i < count; ++i) {
    const Surface* ground = surfaceUnder(static_cast<std::size_t>(i));
    const Surface& s = ground != nullptr ? *ground : physics_material::asphalt();
    v.getWheelInfo(i).m_frictionSlip = vehicle_->frictionSlip * s.grip;
    if (ground != nullptr) surfaceDrag += s.rollingDrag / static_cast<float>(std::max(count, 1));
  }
  if (surfaceDrag > 0.0F && absSpeed > 1.0F) {
    glm::vec3 along = rb->velocity();
    along.y = 0.0F;
    if (glm::length(along) > 1e-3F) rb->addForce(-glm::normalize(along) * surfaceDrag, ForceMode::Acceleration);
  }

  for (int i = 0; i < count; ++i) {
    const WheelSettings& w = wheels[static_cast<std::size_t>(i)];
    const bool rear = !w.steer;
    float wheelBrake = brakeAmount;
    if (handbrake && rear) wheelBrake = 1.0F;
    // Bullet ignores a wheel's brake while it has engine force.
    const float wheelEngine =
        (w.drive && driven > 0 && wheelBrake <= 0.06F) ? engine / static_cast<float>(driven) : 0.0F;
    v.applyEngineForce(wheelEngine, i);
    v.setBrake(wheelEngine != 0.0F ? 0.0F : wheelBrake * brakeImpulse, i);
    v.setSteeringValue(w.steer ? glm::radians(steerAngle_) : 0.0F, i);
  }
}

void CarController::update() {
  // Wheel visuals follow the simulated wheels once a frame.
  const glm::quat body = transform().rotation();
  for (std::size_t i = 0; i < wheels.size(); ++i) {
    GameObject* visual = wheels[i].visual.get();
    if (visual == nullptr) continue;
    Transform& t = visual->transform();
    t.setPosition(wheelPosition(i));
    const float yaw = wheels[i].steer ? glm::radians(steerAngle_) : 0.0F;
    t.setRotation(body * glm::angleAxis(yaw, glm::vec3(0, 1, 0)) * glm::angleAxis(wheelSpin(i), glm::vec3(1, 0, 0)));
  }
}

}  // namespace engine
