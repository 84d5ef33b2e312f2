#pragma once
// Where an object is: a position, rotation and scale relative to its parent, and the same in world
// space. Y is up and +Z is forward; Euler angles are in degrees and apply roll (Z), then pitch (X),
// then yaw (Y), so that a yaw alone turns an object about the world's up axis. The children are the
// owning object's children, in sibling order.
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  [[nodiscard]] GameObject& gameObject() const { return *owner_; }

  [[nodiscard]] const glm::vec3& localPosition() const { return localPosition_; }
  void setLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    moved();
  }
  [[nodiscard]] const glm::quat& localRotation() const { return localRotation_; }
  void setLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    moved();
  }
  [[nodiscard]] glm::vec3 localEulerAngles() const { return toEuler(localRotation_); }
  void setLocalEulerAngles(const glm::vec3& degrees) {
    localRotation_ = fromEuler(degrees);
    moved();
  }
  [[nodiscard]] const glm::vec3& localScale() const { return localScale_; }
  void setLocalScale(const glm::vec3& s) {
    localScale_ = s;
    moved();
  }

  [[nodiscard]] glm::vec3 position() const;
  void setPosition(const glm::vec3& p);
  [[nodiscard]] glm::quat rotation() const;
  void setRotation(const glm::quat& q);
  [[nodiscard]] glm::vec3 eulerAngles() const { return toEuler(rotation()); }
  void setEulerAngles(const glm::vec3& degrees) { setRotation(fromEuler(degrees)); }
  [[nodiscard]] glm::vec3 lossyScale() const;

  [[nodiscard]] glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  [[nodiscard]] glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  [[nodiscard]] glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

  [[nodiscard]] glm::mat4 localMatrix() const;
  [[nodiscard]] glm::mat4 localToWorldMatrix() const;
  [[nodiscard]] glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
  [[nodiscard]] glm::vec3 transformPoint(const glm::vec3& p) const;
  [[nodiscard]] glm::vec3 transformDirection(const glm::vec3& d) const { return rotation() * d; }

  void translate(const glm::vec3& worldDelta) { setPosition(position() + worldDelta); }
  // Turns about the object's own axes by Euler angles in degrees.
  void rotate(const glm::vec3& degrees) {
    localRotation_ = glm::normalize(localRotation_ * fromEuler(degrees));
    moved();
  }
  void lookAt(const glm::vec3& target, const glm::vec3& up = {0, 1, 0});

  [[nodiscard]] Transform* parent() const;
  void setParent(Transform* parent, bool worldPositionStays = true);
  [[nodiscard]] std::size_t childCount() const;
  [[nodiscard]] Transform* child(std::size_t index) const;
  [[nodiscard]] std::vector<Transform*> children() const;
  // A direct child by its object's name; nullptr when there is none.
  [[nodiscard]] Transform* find(std::string_view name) const;
  [[nodiscard]] std::size_t siblingIndex() const;

  // Degrees in [0, 360), as scene files and dumps show them.
  [[nodiscard]] static glm::vec3 toEuler(const glm::quat& q);
  [[nodiscard]] static glm::quat fromEuler(const glm::vec3& degrees);

  // Move reports, for the one system that keeps copies of world poses (the physics world, for its
  // static colliders and triggers) and would otherwise read every one of them each step to notice
  // a move. It marks the transforms it follows and all their ancestors; a marked transform calls
  // the reporter each time its own position, rotation or scale is set, which moves everything
  // below it. Starting a new round drops every mark at once: the follower starts one and marks
  // again whenever the tree changed shape (a reparented object is not yet marked up its new
  // chain, and its world pose may have changed without a setter).
  using MoveReporter = void (*)(Transform& moved);
  static void setMoveReporter(MoveReporter reporter) { reporter_ = reporter; }
  static void newMoveRound() { ++round_; }
  void markForMoves() { markedIn_ = round_; }
  [[nodiscard]] bool markedForMoves() const { return markedIn_ == round_; }

 private:
  void moved() {
    if (markedIn_ == round_ && reporter_ != nullptr) reporter_(*this);
  }

  static inline MoveReporter reporter_ = nullptr;
  static inline std::uint64_t round_ = 1;

  GameObject* owner_;
  glm::vec3 localPosition_{0.0F};
  glm::quat localRotation_{1.0F, 0.0F, 0.0F, 0.0F};
  glm::vec3 localScale_{1.0F};
  std::uint64_t markedIn_ = 0;
};

}  // namespace engine
