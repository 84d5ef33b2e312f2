#include "engine/render/ui_canvas_painter.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"

namespace engine {
namespace {

Color mul(const Color& a, const Color& b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

void walk(GameObject& o, const glm::vec2& window, const std::function<void(const UiCanvasPainter::Element&)>& visit) {
  if (!o.activeInHierarchy()) return;
  if (auto* rt = o.getComponent<RectTransform>()) {
    const UiRect r = rt->rect(window);
    const glm::mat3 m = rt->localToScreenMatrix(window);
    const glm::vec2 c = r.center();
    const glm::vec3 centre = m * glm::vec3(c, 1.0F);
    const glm::vec2 axisX(m[0][0], m[0][1]);
    const glm::vec2 axisY(m[1][0], m[1][1]);
    UiCanvasPainter::Element e;
    e.object = &o;
    e.rect = rt;
    e.centre = {centre.x, centre.y};
    e.size = {glm::length(axisX) * r.size.x, glm::length(axisY) * r.size.y};
    e.rotation = glm::degrees(std::atan2(axisX.y, axisX.x));
    e.scale = glm::length(axisY);
    visit(e);
  }
  for (const auto& child : o.children()) walk(*child, window, visit);
}

UiShape shapeOf(SpriteShape s) {
  switch (s) {
    case SpriteShape::Rect: return UiShape::Rect;
    case SpriteShape::RoundedRect: return UiShape::RoundedRect;
    case SpriteShape::Circle: return UiShape::Circle;
    case SpriteShape::Hexagon: return UiShape::RoundedRect;
    case SpriteShape::Triangle: return UiShape::Triangle;
    case SpriteShape::Ring: return UiShape::Ring;
  }
  return UiShape::Rect;
}

UiTextAlign alignOf(TextAlignment a) {
  switch (a) {
    case TextAlignment::UpperLeft:
    case TextAlignment::MiddleLeft:
    case TextAlignment::LowerLeft: return UiTextAlign::Left;
    case TextAlignment::UpperRight:
    case TextAlignment::MiddleRight:
    case TextAlignment::LowerRight: return UiTextAlign::Right;
    default: return UiTextAlign::Center;
  }
}

UiTextVAlign valignOf(TextAlignment a) {
  switch (a) {
    case TextAlignment::UpperLeft:
    case TextAlignment::UpperCenter:
    case TextAlignment::UpperRight: return UiTextVAlign::Top;
    case TextAlignment::LowerLeft:
    case TextAlignment::LowerCenter:
    case TextAlignment::LowerRight: return UiTextVAlign::Bottom;
    default: return UiTextVAlign::Middle;
  }
}

void paintImage(UiDrawList& list, const UiCanvasPainter::Element& e, const Image& img, const Button* button) {
  const SpriteData& sprite = img.sprite.data();
  glm::vec2 size = e.size;
  if (img.preserveAspect && img.sprite.valid() && sprite.width > 0 && sprite.height > 0) {
    const float aspect = static_cast<float>(sprite.width) / static_cast<float>(sprite.height);
    if (size.x / std::max(size.y, 1e-3F) > aspect)
      size.x = size.y * aspect;
    else
      size.y = size.x / aspect;
  }
  UiQuad q;
  q.min = e.centre - size * 0.5F;
  q.max = e.centre + size * 0.5F;
  q.rotation = e.rotation;
  q.color = img.sprite.valid() ? mul(img.color, sprite.color) : img.color;
  q.shape = img.sprite.valid() ? shapeOf(sprite.shape) : UiShape::Rect;
  // Corner radius, or for a ring its thickness (a padlock's shackle).
  // Corners stay button-sized on big panels.
  q.radius = q.shape == UiShape::Ring ? std::min(size.x, size.y) * 0.16F
                                      : std::min(std::min(size.x, size.y) * 0.22F, 28.0F * e.scale);
  if (button != nullptr) {
    if (!button->canClick())
      q.color = mul(q.color, button->disabledTint);
    else if (UiCanvasPainter::pressed() == button)
      q.color = mul(q.color, Color{0.75F, 0.75F, 0.75F, 1.0F});
    // Buttons get a thin darker rim so they read as pressable.
    q.outline = mul(q.color, Color{0.6F, 0.6F, 0.6F, 1.0F});
    q.outlineWidth = std::max(1.5F, 2.0F * e.scale);
  }
  switch (img.fillMethod) {
    case FillMethod::None: break;
    case FillMethod::Horizontal:
      q.fill = UiFill::Horizontal;
      q.fillReversed = img.fillOrigin == 1;
      break;
    case FillMethod::Vertical:
      q.fill = UiFill::Vertical;
      q.fillReversed = img.fillOrigin == 1;
      break;
    case FillMethod::Radial360: {
      q.fill = UiFill::Radial360;
      static constexpr float kStart[] = {0.5F, 0.25F, 0.0F, 0.75F};  // bottom, right, top, left
      q.fillStart = kStart[std::clamp(img.fillOrigin, 0, 3)];
      q.fillReversed = !img.fillClockwise;
      break;
    }
  }
  q.fillAmount = img.fillAmount();
  list.quad(q);
  if (img.sprite.valid() && !sprite.glyph.empty()) {
    UiText t;
    t.text = sprite.glyph;
    t.min = q.min;
    t.max = q.max;
    t.pixelSize = std::min(size.x, size.y) * 0.6F;
    t.color = sprite.glyphColor;
    t.rotation = e.rotation;
    t.wrap = false;
    list.text(std::move(t));
  }
}

void paintSlider(UiDrawList& list, const UiCanvasPainter::Element& e, const Slider& s) {
  const glm::vec2 min = e.centre - e.size * 0.5F;
  const glm::vec2 max = e.centre + e.size * 0.5F;
  UiQuad track;
  track.min = min;
  track.max = max;
  track.shape = UiShape::RoundedRect;
  track.radius = e.size.y * 0.5F;
  track.color = s.backgroundColor;
  track.rotation = e.rotation;
  list.quad(track);
  UiQuad fill = track;
  fill.color = s.interactable ? s.fillColor : mul(s.fillColor, Color{0.6F, 0.6F, 0.6F, 0.8F});
  fill.fill = UiFill::Horizontal;
  fill.fillAmount = s.normalizedValue();
  list.quad(fill);
  // The knob at the value, so the bar reads as something to drag (a full bar looks like a gauge).
  // Along the track's length as drawn: rotation turns it about the centre.
  const float r = glm::radians(e.rotation);
  const glm::vec2 along(std::cos(r), std::sin(r));
  const float reach = std::max(e.size.x - e.size.y, 0.0F);
  const glm::vec2 at = e.centre + along * ((s.normalizedValue() - 0.5F) * reach);
  const float knob = e.size.y * 0.85F;
  UiQuad k;
  k.min = at - glm::vec2(knob);
  k.max = at + glm::vec2(knob);
  k.shape = UiShape::Circle;
  k.color = s.interactable ? Color::white() : Color{0.75F, 0.75F, 0.75F, 1.0F};
  k.outline = mul(s.fillColor, Color{0.6F, 0.6F, 0.6F, 1.0F});
  k.outlineWidth = std::max(2.0F, e.size.y * 0.1F);
  list.quad(k);
}

void paintLabel(UiDrawList& list, const UiCanvasPainter::Element& e, const Label& l) {
  if (l.text.empty()) return;
  if (l.backing.a > 0.0F) {
    UiQuad plate;
    plate.min = e.centre - e.size * 0.5F;
    plate.max = e.centre + e.size * 0.5F;
    plate.shape = UiShape::RoundedRect;
    plate.radius = std::min(e.size.y * 0.3F, 14.0F * e.scale);
    plate.rotation = e.rotation;
    plate.color = l.backing;
    list.quad(plate);
  }
  UiText t;
  t.text = l.text;
  t.min = e.centre - e.size * 0.5F;
  t.max = e.centre + e.size * 0.5F;
  t.pixelSize = static_cast<float>(l.fontSize) * e.scale;
  t.color = l.color;
  t.align = alignOf(l.alignment);
  t.valign = valignOf(l.alignment);
  t.wrap = l.wrap;
  t.rotation = e.rotation;
  list.text(std::move(t));
}

}  // namespace

void UiCanvasPainter::collect(const glm::vec2& windowSize, const std::function<void(const Element&)>& visit) {
  for (Canvas* canvas : Canvas::rootCanvases()) walk(canvas->gameObject(), windowSize, visit);
}

void UiCanvasPainter::paint(UiDrawList& list, const glm::vec2& windowSize) {
  collect(windowSize, [&list](const Element& e) {
    const GameObject& o = *e.object;
    const auto* button = o.getComponent<Button>();
    if (const auto* img = o.getComponent<Image>(); img != nullptr && img->enabled()) paintImage(list, e, *img, button);
    if (const auto* s = o.getComponent<Slider>(); s != nullptr && s->enabled()) paintSlider(list, e, *s);
    if (const auto* l = o.getComponent<Label>(); l != nullptr && l->enabled()) paintLabel(list, e, *l);
  });
}

}  // namespace engine
