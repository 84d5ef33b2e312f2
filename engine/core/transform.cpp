#include "engine/core/transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "engine/core/game_object.h"

namespace engine {
namespace {
float wrapDegrees(float d) {
  float w = std::fmod(d, 360.0F);
  if (w < 0.0F) w += 360.0F;
  // Values a hair below 360 come from rounding; show them as 0.
  if (w > 359.9995F) w = 0.0F;
  if (std::fabs(w) < 5e-4F) w = 0.0F;
  return w;
}
}  // namespace

glm::quat Transform::fromEuler(const glm::vec3& d) {
  const glm::vec3 r = glm::radians(d);
  return glm::normalize(glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                        glm::angleAxis(r.z, glm::vec3(0, 0, 1)));
}

glm::vec3 Transform::toEuler(const glm::quat& q) {
  float y = 0.0F;
  float x = 0.0F;
  float z = 0.0F;
  glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(q)), y, x, z);
  return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

Transform* Transform::parent() const {
  GameObject* p = owner_->parent();
  return p != nullptr ? &p->transform() : nullptr;
}

glm::mat4 Transform::localMatrix() const {
  return glm::translate(glm::mat4(1.0F), localPosition_) * glm::mat4_cast(localRotation_) *
         glm::scale(glm::mat4(1.0F), localScale_);
}

glm::mat4 Transform::localToWorldMatrix() const {
  const Transform* p = parent();
  return p != nullptr ? p->localToWorldMatrix() * localMatrix() : localMatrix();
}

glm::vec3 Transform::transformPoint(const glm::vec3& p) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0F));
}

glm::vec3 Transform::position() const {
  const Transform* p = parent();
  return p != nullptr ? p->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(const glm::vec3& pos) {
  const Transform* p = parent();
  localPosition_ = p != nullptr ? glm::vec3(p->worldToLocalMatrix() * glm::vec4(pos, 1.0F)) : pos;
  moved();
}

glm::quat Transform::rotation() const {
  const Transform* p = parent();
  return p != nullptr ? glm::normalize(p->rotation() * localRotation_) : localRotation_;
}

void Transform::setRotation(const glm::quat& q) {
  const Transform* p = parent();
  localRotation_ = glm::normalize(p != nullptr ? glm::inverse(p->rotation()) * q : q);
  moved();
}

glm::vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p != nullptr ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& up) {
  const glm::vec3 dir = target - position();
  if (glm::length(dir) < 1e-6F) return;
  // quatLookAtLH looks along +Z, our forward.
  setRotation(glm::quatLookAtLH(glm::normalize(dir), up));
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
  owner_->setParent(parent != nullptr ? &parent->gameObject() : nullptr, worldPositionStays);
}

std::size_t Transform::childCount() const {
  return owner_->children().size();
}

Transform* Transform::child(std::size_t index) const {
  const auto& c = owner_->children();
  return index < c.size() ? &c[index]->transform() : nullptr;
}

std::vector<Transform*> Transform::children() const {
  std::vector<Transform*> out;
  for (const auto& c : owner_->children()) out.push_back(&c->transform());
  return out;
}

Transform* Transform::find(std::string_view name) const {
  for (const auto& c : owner_->children()) {
    if (c->name() == name) return &c->transform();
  }
  return nullptr;
}

std::size_t Transform::siblingIndex() const {
  const GameObject* p = owner_->parent();
  if (p == nullptr) return 0;
  const auto& c = p->children();
  for (std::size_t i = 0; i < c.size(); ++i) {
    if (c[i].get() == owner_) return i;
  }
  return 0;
}

}  // namespace engine
