/*
 * Keeps the panel providers sorted by order, asks them for the panels to show now, and lays out,
 * paints and hit-tests the result. refresh() rebuilds the panel list; painting, presses and
 * panels() then read that same list, so a press meets the panels of the last refresh. Layout stays
 * in canvas units: a window point is divided by the scale before the search, and a rectangle is
 * multiplied by it before drawing. press() stores which panel and button were hit, and release()
 * runs the action only when the search finds the same pair again.
 */
#include "engine/render/ui_overlays.h"

#include <algorithm>

#include "engine/render/ui_scale.h"
#include "engine/ui/button.h"

namespace engine {
namespace {
struct Entry {
  int handle;
  int order;
  UiOverlays::Provider provider;
};
std::vector<Entry>& entries() {
  static std::vector<Entry> e;
  return e;
}
std::vector<UiOverlayPanel>& current() {
  static std::vector<UiOverlayPanel> p;
  return p;
}
// Only counts up, so the handle of a removed entry is not given out again.
int gNext = 1;
// The button held down: its panel's index and the button's index (-1: the panel itself).
int gHeldPanel = -1;
// Also -2 for a press that a modal panel swallowed beside itself. Whether anything is held is told
// by gHeldPanel alone.
int gHeldButton = -1;

// Points exactly on the edge count as inside.
bool inside(const glm::vec2& p, const glm::vec2& centre, const glm::vec2& size) {
  return std::abs(p.x - centre.x) <= size.x * 0.5F && std::abs(p.y - centre.y) <= size.y * 0.5F;
}

// Where the panel's reference frame starts on the canvas, in canvas units.
glm::vec2 frameOrigin(const UiOverlayPanel& o, const UiScale& ui) {
  // A 1280 x 960 window has scale 1 and leaves (0, 240) spare: the frame starts at y 0 for Top,
  // 120 for Centre and 240 for Bottom.
  const glm::vec2 spare = ui.canvas - glm::vec2(1280.0F, 720.0F);
  switch (o.dock) {
    case UiOverlayDock::Top: return {spare.x * 0.5F, 0.0F};
    case UiOverlayDock::Bottom: return {spare.x * 0.5F, spare.y};
    case UiOverlayDock::Centre: break;
  }
  return spare * 0.5F;
}

// The topmost button (or panel) under a canvas point.
bool find(const glm::vec2& canvasPoint, const UiScale& ui, int& panel, int& button) {
  const auto& panels = current();
  // Backwards, because later panels and buttons are painted over earlier ones. Buttons are tried
  // before their panel's own box, so one that sticks out of the panel still takes the press. A
  // modal panel ends the search, which keeps presses off the panels under it.
  for (int i = static_cast<int>(panels.size()) - 1; i >= 0; --i) {
    const UiOverlayPanel& o = panels[static_cast<std::size_t>(i)];
    const glm::vec2 p = canvasPoint - frameOrigin(o, ui);
    for (int b = static_cast<int>(o.buttons.size()) - 1; b >= 0; --b) {
      const UiOverlayButton& btn = o.buttons[static_cast<std::size_t>(b)];
      if (inside(p, btn.centre, btn.size)) {
        panel = i;
        button = b;
        return true;
      }
    }
    if (inside(p, o.centre, o.size) || o.modal) {
      panel = i;
      // -1: on the panel; -2: beside it, swallowed by a modal panel.
      button = inside(p, o.centre, o.size) ? -1 : -2;
      return true;
    }
  }
  return false;
}
void paintDecor(UiDrawList& list, const UiOverlayDecor& d, const glm::vec2& at, float k) {
  UiQuad q;
  q.min = (at + d.centre - d.size * 0.5F) * k;
  q.max = (at + d.centre + d.size * 0.5F) * k;
  q.shape = d.shape;
  q.radius = std::min(d.size.x, d.size.y) * d.cornerShare * k;
  q.color = d.color;
  // At 1 or more the quad keeps its default fill; a negative amount is drawn as 0.
  if (d.fillAmount < 1.0F) {
    q.fill = UiFill::Horizontal;
    q.fillAmount = std::clamp(d.fillAmount, 0.0F, 1.0F);
  }
  if (q.color.a > 0.0F) list.quad(q);
  if (d.text.empty()) return;
  UiText t;
  t.text = d.text;
  t.min = q.min;
  t.max = q.max;
  t.pixelSize = d.textSize * k;
  t.color = d.textColor;
  t.align = d.align;
  list.text(t);
}
}  // namespace

int UiOverlays::add(int order, Provider provider) {
  auto& e = entries();
  const int handle = gNext++;
  // upper_bound places a new entry after those of equal order, so among equals the last added is
  // painted on top and hit first.
  auto at = std::upper_bound(e.begin(), e.end(), order, [](int o, const Entry& x) { return o < x.order; });
  e.insert(at, Entry{handle, order, std::move(provider)});
  return handle;
}

void UiOverlays::remove(int handle) {
  std::erase_if(entries(), [handle](const Entry& x) { return x.handle == handle; });
}

void UiOverlays::refresh() {
  auto& panels = current();
  panels.clear();
  // Walks the live entry list, so a provider must not call add() or remove() while it runs: either
  // could invalidate the iterator.
  for (const Entry& e : entries()) {
    if (!e.provider) continue;
    if (auto p = e.provider()) panels.push_back(std::move(*p));
  }
}

const std::vector<UiOverlayPanel>& UiOverlays::panels() {
  return current();
}

void UiOverlays::paint(UiDrawList& list, const glm::vec2& windowSize) {
  const UiScale ui = UiScale::of(windowSize);
  const float k = ui.scale;
  for (std::size_t i = 0; i < current().size(); ++i) {
    const UiOverlayPanel& o = current()[i];
    const glm::vec2 at = frameOrigin(o, ui);
    // Drawn in window pixels, not in the docked frame, so it also covers the panels painted before
    // this one.
    if (o.backdrop.a > 0.0F) list.rect({0.0F, 0.0F}, windowSize, o.backdrop);
    UiQuad panel;
    panel.min = (at + o.centre - o.size * 0.5F) * k;
    panel.max = (at + o.centre + o.size * 0.5F) * k;
    panel.shape = UiShape::RoundedRect;
    panel.radius = 18.0F * k;
    panel.color = o.color;
    list.quad(panel);
    for (const UiOverlayDecor& d : o.decor) paintDecor(list, d, at, k);
    const float top = o.centre.y - o.size.y * 0.5F;
    if (!o.title.empty()) {
      UiText t;
      t.text = o.title;
      t.min = (at + glm::vec2(o.centre.x - o.size.x * 0.5F + 20.0F, top + 20.0F)) * k;
      t.max = (at + glm::vec2(o.centre.x + o.size.x * 0.5F - 20.0F, top + 20.0F + o.titleSize * 1.6F)) * k;
      t.pixelSize = o.titleSize * k;
      t.color = o.titleColor;
      list.text(t);
    }
    // The title's height is counted even when there is no title. With the default sizes the
    // panel's top is at 100, the title spans 120 to 190.4 and the body 200.4 to 490.
    if (!o.body.empty()) {
      UiText t;
      t.text = o.body;
      t.min = (at + glm::vec2(o.centre.x - o.size.x * 0.5F + 30.0F, top + 30.0F + o.titleSize * 1.6F)) * k;
      t.max = (at + glm::vec2(o.centre.x + o.size.x * 0.5F - 30.0F, o.centre.y + o.size.y * 0.25F)) * k;
      t.pixelSize = o.bodySize * k;
      t.color = o.bodyColor;
      t.valign = UiTextVAlign::Top;  // right under the title, clear of buttons placed below
      list.text(t);
    }
    for (std::size_t b = 0; b < o.buttons.size(); ++b) {
      const UiOverlayButton& btn = o.buttons[b];
      const bool held = gHeldPanel == static_cast<int>(i) && gHeldButton == static_cast<int>(b);
      UiQuad q;
      q.min = (at + btn.centre - btn.size * 0.5F) * k;
      q.max = (at + btn.centre + btn.size * 0.5F) * k;
      q.shape = UiShape::RoundedRect;
      q.radius = std::min(btn.size.x, btn.size.y) * 0.3F * k;
      q.color = held ? Color{btn.color.r * 0.75F, btn.color.g * 0.75F, btn.color.b * 0.75F, btn.color.a} : btn.color;
      if (q.color.a > 0.0F) list.quad(q);
      UiText t;
      t.text = btn.label;
      t.min = q.min;
      t.max = q.max;
      const float labelSize = btn.size.y * btn.labelScale;
      // At the default share of 0.45 a 64-unit button gets a 28.8-unit label, and a 100-unit one
      // is cut from 45 to 30. A share of 0.8 on 64 units gives 51.2, uncapped.
      t.pixelSize = (btn.labelScale > 0.5F ? labelSize : std::min(labelSize, 30.0F)) * k;
      // A button with a clear colour has no quad to darken, so its label shows the hold instead.
      t.color = held && btn.color.a == 0.0F
                    ? Color{btn.labelColor.r * 0.75F, btn.labelColor.g * 0.75F, btn.labelColor.b * 0.75F, 1.0F}
                    : btn.labelColor;
      t.wrap = false;
      list.text(t);
    }
  }
}

UiRect UiOverlays::screenRect(const UiOverlayPanel& panel, const glm::vec2& windowSize) {
  const UiScale ui = UiScale::of(windowSize);
  // Button and panel centres are both measured from the frame's origin, not from the panel's
  // corner.
  const glm::vec2 min = frameOrigin(panel, ui) + panel.centre - panel.size * 0.5F;
  return {min * ui.scale, panel.size * ui.scale};
}

UiRect UiOverlays::screenRect(const UiOverlayPanel& panel, const UiOverlayButton& button, const glm::vec2& windowSize) {
  const UiScale ui = UiScale::of(windowSize);
  const glm::vec2 min = frameOrigin(panel, ui) + button.centre - button.size * 0.5F;
  return {min * ui.scale, button.size * ui.scale};
}

bool UiOverlays::press(const glm::vec2& point, const glm::vec2& windowSize) {
  // Cleared first, so a press that misses every overlay leaves nothing for release() to act on.
  gHeldPanel = -1;
  gHeldButton = -1;
  const UiScale ui = UiScale::of(windowSize);
  int panel = -1;
  int button = -1;
  if (!find(point / ui.scale, ui, panel, button)) return false;
  gHeldPanel = panel;
  gHeldButton = button;
  return true;
}

bool UiOverlays::release(const glm::vec2& point, const glm::vec2& windowSize) {
  if (gHeldPanel < 0) return false;
  // Taken and cleared before anything else, so every return below, and the action itself, finds
  // nothing held.
  const int heldPanel = gHeldPanel;
  const int heldButton = gHeldButton;
  gHeldPanel = -1;
  gHeldButton = -1;
  const UiScale ui = UiScale::of(windowSize);
  int panel = -1;
  int button = -1;
  // Letting go elsewhere cancels the click but still returns true, since the press belonged to an
  // overlay.
  if (!find(point / ui.scale, ui, panel, button) || panel != heldPanel || button != heldButton) return true;
  if (static_cast<std::size_t>(panel) >= current().size()) return true;
  // Copy the action: it may change the overlays (closing an ad removes its panel).
  const UiOverlayPanel& o = current()[static_cast<std::size_t>(panel)];
  // Stays empty for -2, so a press swallowed beside a modal panel does nothing. Once the action
  // has run, the panel reference may no longer be valid; only the button index is used after it.
  std::function<void()> action;
  if (button >= 0)
    action = o.buttons[static_cast<std::size_t>(button)].onClick;
  else if (button == -1)
    action = o.onPanelClick;
  if (action) action();
  // A service panel's buttons click like every other button of the game.
  if (button >= 0) Button::playClickSound();
  return true;
}

// Drops the hold without running its action; providers and current panels stay.
void UiOverlays::reset() {
  gHeldPanel = -1;
  gHeldButton = -1;
}

}  // namespace engine
