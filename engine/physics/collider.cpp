#include "engine/physics/collider.h"

#include "engine/physics/detail/bullet_detail.h"
#include "engine/serial/fields.h"

namespace engine {

template <>
struct FieldCodec<const Surface*> {
  static void read(const Json& j, const Surface*& v, ReadContext& ctx, const std::string& path) {
    const Surface* found = j.is_string() ? physics_material::find(j.get<std::string>()) : nullptr;
    if (found == nullptr) {
      std::string names;
      for (const Surface& s : physics_material::surfaces()) names += (names.empty() ? "" : ", ") + std::string(s.name);
      expectError(ctx, path, "a surface name (" + names + ")", j);
      return;
    }
    v = found;
  }
  static Json write(const Surface* v) { return std::string(v != nullptr ? v->name : physics_material::asphalt().name); }
};

Collider::Collider() : handle_(std::make_unique<Handle>()) {}

Collider::~Collider() {
  if (auto* w = physicsImplIfAlive()) w->unregisterCollider(*this);
}

void Collider::fields(Fields& f) {
  f("center", center);
  f("isTrigger", isTrigger);
  f("material", material);
}

void Collider::onEnable() {
  physics_detail::worldImpl().registerCollider(*this);
}

void Collider::onDisable() {
  if (auto* w = physicsImplIfAlive()) w->unregisterCollider(*this);
}

void Collider::onDestroy() {
  if (auto* w = physicsImplIfAlive()) w->unregisterCollider(*this);
}

void Collider::refresh() {
  handle_->shapeDirty = true;
  if (auto* w = physicsImplIfAlive()) w->markDirty();
}

Rigidbody* Collider::attachedRigidbody() const {
  if (handle_->owner != nullptr) return handle_->owner;
  if (auto* w = physicsImplIfAlive()) return w->enabledBodyOf(*this);
  return nullptr;
}

}  // namespace engine
