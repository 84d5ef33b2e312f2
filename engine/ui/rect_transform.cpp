/*
 * Resolves anchored layout by recursion up the hierarchy: rect() needs the parent's size, and
 * localToScreenMatrix() needs the parent's matrix and rectangle. The recursion ends at an element
 * with no RectTransform above it, which takes its area from rootArea(). screenRect() and
 * containsScreenPoint() combine the two results, so both must be computed for the same window
 * size. Results are not cached: a changed field counts from the next query, and each query walks
 * the ancestors again.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/serial/fields.h"
#include "engine/ui/canvas.h"

namespace engine {

DRIVETIME_REGISTER_COMPONENT(RectTransform)

namespace {

glm::mat3 translation(const glm::vec2& t) {
  glm::mat3 m(1.0F);
  // glm stores columns, so m[2] is the third column, which shifts points whose third component is
  // 1.
  m[2] = glm::vec3(t, 1.0F);
  return m;
}

glm::mat3 scaling(const glm::vec2& s) {
  glm::mat3 m(1.0F);
  m[0][0] = s.x;
  m[1][1] = s.y;
  return m;
}

glm::mat3 rotation(float degrees) {
  const float r = glm::radians(degrees);
  glm::mat3 m(1.0F);
  m[0] = glm::vec3(std::cos(r), std::sin(r), 0.0F);
  m[1] = glm::vec3(-std::sin(r), std::cos(r), 0.0F);
  return m;
}

// A root canvas spans the whole window, centred: canvas units around the centre, y up.
struct Root {
  glm::vec2 size;
  glm::mat3 toScreen;
};

Root rootArea(const Canvas* canvas, const glm::vec2& window) {
  static const Canvas kDefault;
  const Canvas& c = canvas != nullptr ? *canvas : kDefault;
  const float s = c.scaleFactor(window);
  // A window without area is replaced by the reference resolution at the same scale.
  const glm::vec2 w = (window.x > 0.0F && window.y > 0.0F) ? window : c.referenceResolution * s;
  // The negative y scale turns y-up into y-down. With a scale of 0.5 in an 800x600 window, canvas
  // point (100, 100) lands on pixel (450, 250).
  return Root{c.canvasSize(window), translation(w * 0.5F) * scaling({s, -s})};
}

bool isRootCanvas(const RectTransform& rt, const RectTransform* parent) {
  return parent == nullptr && rt.gameObject().getComponent<Canvas>() != nullptr;
}

}  // namespace

void RectTransform::fields(Fields& f) {
  f("anchorMin", anchorMin);
  f("anchorMax", anchorMax);
  f("pivot", pivot);
  f("anchoredPosition", anchoredPosition);
  f("sizeDelta", sizeDelta);
}

RectTransform* RectTransform::parentRect() const {
  // Ancestors without a RectTransform are skipped, so their scale and rotation do not affect the
  // layout.
  for (GameObject* p = gameObject().parent(); p != nullptr; p = p->parent()) {
    if (auto* rt = p->getComponent<RectTransform>()) return rt;
  }
  return nullptr;
}

Canvas* RectTransform::rootCanvas() const {
  // Each Canvas found higher up replaces the one before, so the loop must run to the top to return
  // the root-most.
  Canvas* found = nullptr;
  for (GameObject* o = &gameObject(); o != nullptr; o = o->parent()) {
    if (auto* c = o->getComponent<Canvas>()) found = c;
  }
  return found;
}

UiRect RectTransform::rect(const glm::vec2& windowSize) const {
  const RectTransform* parent = parentRect();
  glm::vec2 parentSize;
  if (parent == nullptr) {
    const Root root = rootArea(rootCanvas(), windowSize);
    if (isRootCanvas(*this, parent)) return UiRect{-root.size * 0.5F, root.size};
    parentSize = root.size;
  } else {
    parentSize = parent->rect(windowSize).size;
  }
  // With a parent 800 wide, anchors at 0.25 and 0.75 and a sizeDelta of -20, the width is 400 - 20
  // = 380; a pivot of 0.5 then puts the left edge at -190.
  const glm::vec2 size = parentSize * (anchorMax - anchorMin) + sizeDelta;
  return UiRect{-size * pivot, size};
}

glm::mat3 RectTransform::localToScreenMatrix(const glm::vec2& windowSize) const {
  const RectTransform* parent = parentRect();
  glm::mat3 parentToScreen;
  UiRect parentRect;
  if (parent == nullptr) {
    const Root root = rootArea(rootCanvas(), windowSize);
    if (isRootCanvas(*this, parent)) return root.toScreen;
    parentToScreen = root.toScreen;
    parentRect = UiRect{-root.size * 0.5F, root.size};
  } else {
    parentToScreen = parent->localToScreenMatrix(windowSize);
    parentRect = parent->rect(windowSize);
  }
  const glm::vec2 aMin = parentRect.min + parentRect.size * anchorMin;
  const glm::vec2 aMax = parentRect.min + parentRect.size * anchorMax;
  // If that parent's rectangle starts at -400, the anchors lie at -200 and 200; a pivot of 0.5
  // gives 0, and an anchoredPosition of 10 moves the pivot to 10.
  const glm::vec2 pivotAt = aMin + (aMax - aMin) * pivot + anchoredPosition;
  const Transform& t = transform();
  const float angle = Transform::toEuler(t.localRotation()).z;
  // Applied right to left: scale and rotate while the pivot is still the origin, then move it into
  // place, then apply the parent's mapping.
  return parentToScreen * translation(pivotAt) * rotation(angle) * scaling({t.localScale().x, t.localScale().y});
}

UiRect RectTransform::screenRect(const glm::vec2& windowSize) const {
  const UiRect r = rect(windowSize);
  const glm::mat3 m = localToScreenMatrix(windowSize);
  const glm::vec2 corners[4] = {r.min, {r.max().x, r.min.y}, r.max(), {r.min.x, r.max().y}};
  // Starting from the infinities lets the first corner set both bounds. All four corners are
  // needed because the y flip and any rotation change which of them is outermost.
  glm::vec2 lo(INFINITY);
  glm::vec2 hi(-INFINITY);
  for (const glm::vec2& c : corners) {
    const glm::vec2 p = glm::vec2(m * glm::vec3(c, 1.0F));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return UiRect{lo, hi - lo};
}

bool RectTransform::containsScreenPoint(const glm::vec2& point, const glm::vec2& windowSize) const {
  const glm::mat3 m = localToScreenMatrix(windowSize);
  // A zero scale collapses the element: nothing can hit it.
  if (std::abs(glm::determinant(m)) < 1e-12F) return false;
  // Taking the point back into the element's own space lets the plain axis-aligned test work for
  // rotated elements.
  const glm::vec2 local = glm::vec2(glm::inverse(m) * glm::vec3(point, 1.0F));
  return rect(windowSize).contains(local);
}

// Solves the size formula of rect() for sizeDelta: a width of 300 with anchors spanning half of an
// 800-wide parent needs 300 - 400 = -100. A root canvas keeps its size, since rect() ignores its
// sizeDelta.
void RectTransform::setSize(const glm::vec2& size, const glm::vec2& windowSize) {
  const RectTransform* parent = parentRect();
  const glm::vec2 parentSize =
      parent != nullptr ? parent->rect(windowSize).size : rootArea(rootCanvas(), windowSize).size;
  sizeDelta = size - parentSize * (anchorMax - anchorMin);
}

}  // namespace engine
