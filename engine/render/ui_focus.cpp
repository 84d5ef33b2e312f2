#include "engine/render/ui_focus.h"

#include <cmath>
#include <limits>

#include "engine/app/input.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/screen.h"
#include "engine/render/ui_canvas_painter.h"
#include "engine/render/ui_draw_list.h"
#include "engine/render/ui_overlays.h"
#include "engine/render/ui_pointer.h"
#include "engine/render/ui_scale.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/vehicle/driving_controls.h"

namespace engine {
namespace {

glm::vec2 windowSize() {
  return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

glm::vec2 towards(UiFocus::Direction d) {
  switch (d) {
    case UiFocus::Direction::Up: return {0.0F, -1.0F};
    case UiFocus::Direction::Down: return {0.0F, 1.0F};
    case UiFocus::Direction::Left: return {-1.0F, 0.0F};
    case UiFocus::Direction::Right: return {1.0F, 0.0F};
  }
  return {0.0F, 0.0F};
}

}  // namespace

UiFocus& UiFocus::instance() {
  static const std::shared_ptr<UiFocus> module = [] {
    auto m = std::make_shared<UiFocus>();
    Engine::addModule(m);
    return m;
  }();
  return *module;
}

bool UiFocus::driving() {
  if (Time::timeScale() <= 0.0F) return false;
  for (DrivingControls* c : GameObject::findObjectsOfType<DrivingControls>()) {
    if (c->isActiveAndEnabled()) return true;
  }
  return false;
}

std::vector<UiFocus::Candidate> UiFocus::candidates(const glm::vec2& window) {
  std::vector<Candidate> out;
  // A modal service panel takes every press: only its buttons can be reached.
  const auto& panels = UiOverlays::panels();
  for (auto p = panels.rbegin(); p != panels.rend(); ++p) {
    if (!p->modal) continue;
    const UiScale ui = UiScale::of(window);
    for (std::size_t i = 0; i < p->buttons.size(); ++i) {
      const UiOverlayButton& b = p->buttons[i];
      const UiRect r = UiOverlays::screenRect(*p, b, window);
      Candidate c;
      c.label = b.label;
      c.overlayIndex = static_cast<int>(i);
      c.press = b.onClick;
      c.centre = r.center();
      c.size = r.size;
      c.scale = ui.scale;
      out.push_back(std::move(c));
    }
    return out;
  }
  UiCanvasPainter::collect(window, [&](const UiCanvasPainter::Element& e) {
    auto* button = e.object->getComponent<Button>();
    auto* slider = e.object->getComponent<Slider>();
    if (button != nullptr && !button->canClick()) button = nullptr;
    if (slider != nullptr && !(slider->interactable && slider->isActiveAndEnabled())) slider = nullptr;
    if (button == nullptr && slider == nullptr) return;
    // Covered (a panel over it) or off the screen: not a place the focus can go.
    if (e.centre.x < 0.0F || e.centre.y < 0.0F || e.centre.x > window.x || e.centre.y > window.y) return;
    const UiPointer::Hit hit = UiPointer::hitTest(e.centre, window);
    if (button != nullptr ? hit.button != button : hit.slider != slider) return;
    Candidate c;
    c.button = button;
    c.slider = button == nullptr ? slider : nullptr;
    c.centre = e.centre;
    c.size = e.size;
    c.scale = e.scale;
    out.push_back(std::move(c));
  });
  return out;
}

Button* UiFocus::focused() const {
  auto c = focused_.lock();
  if (c == nullptr || c->lifecycle().destroyed) return nullptr;
  return static_cast<Button*>(c.get());
}

Slider* UiFocus::focusedSlider() const {
  auto c = slider_.lock();
  if (c == nullptr || c->lifecycle().destroyed) return nullptr;
  return static_cast<Slider*>(c.get());
}

bool UiFocus::isFocus(const Candidate& c) const {
  if (c.button != nullptr) return c.button == focused();
  if (c.slider != nullptr) return c.slider == focusedSlider();
  return c.overlayIndex == overlayIndex_ && c.label == overlayLabel_;
}

void UiFocus::focusOn(const Candidate& c) {
  focused_.reset();
  slider_.reset();
  overlayLabel_.clear();
  overlayIndex_ = -1;
  if (c.button != nullptr) {
    focused_ = c.button->weak_from_this();
  } else if (c.slider != nullptr) {
    slider_ = c.slider->weak_from_this();
  } else {
    overlayLabel_ = c.label;
    overlayIndex_ = c.overlayIndex;
  }
  visible_ = true;
}

Button* UiFocus::move(Direction direction) {
  // Left and right on a shown slider move the slider, not the focus.
  if (Slider* s = focusedSlider();
      visible_ && s != nullptr && (direction == Direction::Left || direction == Direction::Right)) {
    s->setNormalizedValue(s->normalizedValue() + (direction == Direction::Right ? 0.1F : -0.1F));
    return nullptr;
  }
  const std::vector<Candidate> all = candidates(windowSize());
  if (all.empty()) {
    visible_ = false;
    return nullptr;
  }
  const Candidate* from = nullptr;
  for (const Candidate& c : all) {
    if (isFocus(c)) from = &c;
  }
  const Candidate* best = nullptr;
  if (from == nullptr || !visible_) {
    // The first move shows the focus where the eye starts: the button nearest the middle.
    const glm::vec2 middle = windowSize() * 0.5F;
    const Candidate* shown = from;
    if (shown == nullptr) {
      float nearest = std::numeric_limits<float>::max();
      for (const Candidate& c : all) {
        const float d = glm::length(c.centre - middle);
        if (d < nearest) {
          nearest = d;
          shown = &c;
        }
      }
    }
    best = shown;
  } else {
    const glm::vec2 d = towards(direction);
    float score = std::numeric_limits<float>::max();
    for (const Candidate& c : all) {
      if (&c == from) continue;
      const glm::vec2 delta = c.centre - from->centre;
      const float along = glm::dot(delta, d);
      if (along <= 1.0F) continue;
      const float across = std::abs(delta.x * d.y - delta.y * d.x);
      // Far more to the side than ahead is not "that way" (left of SETTINGS is not QUIT up top).
      if (across > 2.0F * along) continue;
      // Straight ahead beats a little nearer but off to the side.
      const float s = along + 2.0F * across;
      if (s < score) {
        score = s;
        best = &c;
      }
    }
    if (best == nullptr) best = from;  // nothing further that way: stay
  }
  focusOn(*best);
  return best->button;
}

bool UiFocus::submit() {
  if (!visible_) return false;
  if (Button* b = focused()) return b->canClick() && b->click();
  for (const Candidate& c : candidates(windowSize())) {
    if (c.button != nullptr || !isFocus(c) || !c.press) continue;
    // The panel may go with the press: hold a copy of what it does.
    const std::function<void()> press = c.press;
    visible_ = false;
    press();
    Button::playClickSound();
    return true;
  }
  return false;
}

void UiFocus::frameStart() {
  if (!Input::touches().empty()) visible_ = false;
  if (driving()) {
    visible_ = false;
    return;
  }
  if (visible_ && overlayIndex_ < 0) {
    const Button* b = focused();
    const Slider* s = focusedSlider();
    if ((b == nullptr || !b->canClick()) && (s == nullptr || !s->isActiveAndEnabled())) visible_ = false;
  }
  struct Binding {
    Key pad;
    Key key;
    Direction direction;
  };
  static constexpr Binding kMoves[] = {{Key::PadUp, Key::Up, Direction::Up},
                                       {Key::PadDown, Key::Down, Direction::Down},
                                       {Key::PadLeft, Key::Left, Direction::Left},
                                       {Key::PadRight, Key::Right, Direction::Right}};
  for (const Binding& m : kMoves) {
    if (Input::getKeyDown(m.pad) || Input::getKeyDown(m.key)) move(m.direction);
  }
  if (Input::getKeyDown(Key::PadA) || Input::getKeyDown(Key::Return)) submit();
}

void UiFocus::paint(UiDrawList& list, const glm::vec2& window) const {
  if (!visible_) return;
  for (const Candidate& c : candidates(window)) {
    if (!isFocus(c)) continue;
    const float pad = 6.0F * c.scale;
    UiQuad q;
    q.min = c.centre - c.size * 0.5F - glm::vec2(pad);
    q.max = c.centre + c.size * 0.5F + glm::vec2(pad);
    q.color = Color::clear();
    q.shape = UiShape::RoundedRect;
    q.radius = std::min(c.size.x, c.size.y) * 0.3F;
    q.outline = Color{1.0F, 0.86F, 0.2F, 1.0F};
    q.outlineWidth = std::max(3.0F, 5.0F * c.scale);
    list.quad(q);
  }
}

void UiFocus::sceneUnloading(Scene& /*scene*/) {
  reset();
}

void UiFocus::reset() {
  focused_.reset();
  slider_.reset();
  overlayLabel_.clear();
  overlayIndex_ = -1;
  visible_ = false;
}

}  // namespace engine
