// Where a frame differs from the last one: a changed mesh, particle or UI command damages its own
// area in both frames; whatever cannot be bounded (another view or light, a clip that comes or goes,
// a mesh reaching behind the camera) damages the whole screen.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/frame_damage.h"

namespace {

using engine::DrawnScene;
using engine::MeshDraw;
using engine::PixelRect;
using engine::UiCommand;
namespace damage = engine::frame_damage;

constexpr int kW = 1280;
constexpr int kH = 720;

MeshDraw boxAt(glm::vec3 position, float size = 1.0F) {
  MeshDraw d;
  d.model = glm::scale(glm::translate(glm::mat4(1.0F), position), glm::vec3(size));
  return d;
}

// A camera at the origin looking down +Z (the world's forward), two boxes ahead, one either side.
DrawnScene showroom() {
  DrawnScene s;
  s.scene = true;
  s.view.view = glm::lookAt(glm::vec3(0.0F), glm::vec3(0.0F, 0.0F, 1.0F), glm::vec3(0.0F, 1.0F, 0.0F));
  s.view.projection = glm::perspective(glm::radians(60.0F), float(kW) / float(kH), 0.3F, 500.0F);
  s.list.opaque = {boxAt({-3.0F, 0.0F, 10.0F}), boxAt({3.0F, 0.0F, 10.0F})};
  return s;
}

// Whether a rectangle holds the point's pixel on the showroom's screen.
bool holds(const PixelRect& r, glm::vec3 point) {
  const DrawnScene s = showroom();
  const glm::vec4 p = s.view.projection * s.view.view * glm::vec4(point, 1.0F);
  const float x = (p.x / p.w * 0.5F + 0.5F) * kW;
  const float y = (0.5F - p.y / p.w * 0.5F) * kH;
  return x >= static_cast<float>(r.x0) && x < static_cast<float>(r.x1) && y >= static_cast<float>(r.y0) &&
         y < static_cast<float>(r.y1);
}
// The damage holds the box at x = 3 and leaves the other (x = -3) alone, or the other way round.
bool plusSide(const PixelRect& r) { return holds(r, {3.0F, 0.0F, 10.0F}) && !holds(r, {-3.0F, 0.0F, 10.0F}); }
bool minusSide(const PixelRect& r) { return holds(r, {-3.0F, 0.0F, 10.0F}) && !holds(r, {3.0F, 0.0F, 10.0F}); }

TEST(FrameDamage, SceneChangesDamageOnlyWhatTheyTouch) {
  struct Case {
    std::string name;
    std::function<void(DrawnScene&)> change;
    std::function<bool(const PixelRect&)> expect;  // on the damage; empty: the whole screen
  };
  const std::vector<Case> cases = {
      {"nothing", [](DrawnScene&) {}, [](const PixelRect& r) { return r.empty(); }},
      {"a mesh moved", [](DrawnScene& s) { s.list.opaque[1] = boxAt({3.5F, 0.0F, 10.0F}); }, plusSide},
      {"a mesh recoloured", [](DrawnScene& s) { s.list.opaque[0].color = engine::Color::red(); }, minusSide},
      {"the list reordered", [](DrawnScene& s) { std::swap(s.list.opaque[0], s.list.opaque[1]); },
       [](const PixelRect& r) { return r.empty(); }},
      {"a mesh gone", [](DrawnScene& s) { s.list.opaque.pop_back(); }, plusSide},
      {"a particle added", [](DrawnScene& s) { s.list.particles.push_back({{-3.0F, 0.0F, 10.0F}, 0.5F, {}}); },
       minusSide},
      {"a translucent mesh added",
       [](DrawnScene& s) {
         s.list.translucent.push_back(boxAt({3.0F, 0.0F, 10.0F}));
         s.list.translucent.back().alpha = 0.5F;
       },
       plusSide},
      {"the camera moved", [](DrawnScene& s) { s.view.position.x = 0.1F; }, nullptr},
      {"the view turned", [](DrawnScene& s) { s.view.view = glm::rotate(s.view.view, 0.01F, {0.0F, 1.0F, 0.0F}); },
       nullptr},
      {"the sun moved", [](DrawnScene& s) { s.list.lighting.towardsSun.x += 0.1F; }, nullptr},
      {"a mesh reaching behind the camera", [](DrawnScene& s) { s.list.opaque.push_back(boxAt({0.0F, 0.0F, 0.0F}, 4.0F)); },
       nullptr},
      {"no 3D view any more", [](DrawnScene& s) { s.scene = false; }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DrawnScene before = showroom();
    DrawnScene now = showroom();
    c.change(now);
    const auto d = damage::scene(before, now, kW, kH);
    if (!c.expect) {
      EXPECT_FALSE(d.has_value()) << "expected the whole screen";
      continue;
    }
    ASSERT_TRUE(d.has_value());
    EXPECT_TRUE(c.expect(*d)) << d->x0 << "," << d->y0 << " - " << d->x1 << "," << d->y1;
  }
}

// Water and glows move with the clock: at another time they are damaged, at the same time not.
TEST(FrameDamage, SurfacesThatMoveWithTheClockAreDamagedWhenTheClockMoved) {
  DrawnScene before = showroom();
  before.list.opaque[0].emissive = true;
  before.list.opaque[1].pattern = engine::SurfacePattern::Water;
  DrawnScene now = before;
  EXPECT_TRUE(damage::scene(before, now, kW, kH)->empty());
  now.list.time += 1.0F / 60.0F;
  const auto d = damage::scene(before, now, kW, kH);
  ASSERT_TRUE(d.has_value());
  EXPECT_TRUE(holds(*d, {3.0F, 0.0F, 10.0F}) && holds(*d, {-3.0F, 0.0F, 10.0F}));
}

// The area of a mesh holds every pixel it can draw: its projected corners, a pixel or two more.
TEST(FrameDamage, AMeshAreaHoldsItsProjectedOutline) {
  const DrawnScene s = showroom();
  const glm::mat4 vp = s.view.projection * s.view.view;
  const MeshDraw box = boxAt({0.0F, 0.0F, 10.0F}, 2.0F);
  const auto area = damage::meshArea(box, vp, kW, kH);
  ASSERT_TRUE(area.has_value());
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec4 p = vp * box.model *
                        glm::vec4(corner & 1 ? 0.5F : -0.5F, corner & 2 ? 0.5F : -0.5F, corner & 4 ? 0.5F : -0.5F, 1.0F);
    const float x = (p.x / p.w * 0.5F + 0.5F) * kW;
    const float y = (0.5F - p.y / p.w * 0.5F) * kH;
    EXPECT_GT(x, static_cast<float>(area->x0));
    EXPECT_LT(x, static_cast<float>(area->x1));
    EXPECT_GT(y, static_cast<float>(area->y0));
    EXPECT_LT(y, static_cast<float>(area->y1));
  }
  // Wholly off screen: nothing to draw there.
  EXPECT_TRUE(damage::meshArea(boxAt({400.0F, 0.0F, 10.0F}), vp, kW, kH)->empty());
}

UiCommand text(const std::string& s) {
  UiCommand c;
  c.kind = UiCommand::Kind::Text;
  c.text.text = s;
  return c;
}

UiCommand clip(UiCommand::Kind kind) {
  UiCommand c;
  c.kind = kind;
  return c;
}

TEST(FrameDamage, UiChangesDamageTheCommandsBetweenTheSharedEnds) {
  const std::vector<UiCommand> before = {text("Play"), text("Free Spin"), text("Quit")};
  const std::vector<PixelRect> areas = {{0, 0, 10, 10}, {100, 100, 150, 120}, {300, 300, 340, 320}};
  struct Case {
    std::string name;
    std::vector<UiCommand> now;
    std::vector<PixelRect> nowAreas;
    std::optional<PixelRect> expect;
  };
  const std::vector<Case> cases = {
      {"the same", before, areas, PixelRect{}},
      {"one text changed", {text("Play"), text("Free Spin!"), text("Quit")}, {areas[0], {100, 100, 160, 120}, areas[2]},
       PixelRect{100, 100, 160, 120}},
      {"one added at the end",
       {text("Play"), text("Free Spin"), text("Quit"), text("New")},
       {areas[0], areas[1], areas[2], {500, 500, 520, 510}},
       PixelRect{500, 500, 520, 510}},
      {"the middle one gone", {text("Play"), text("Quit")}, {areas[0], areas[2]}, PixelRect{100, 100, 150, 120}},
      {"a clip came in between",
       {text("Play"), clip(UiCommand::Kind::ClipPush), text("Free Spin"), clip(UiCommand::Kind::ClipPop), text("Quit")},
       {areas[0], {}, areas[1], {}, areas[2]},
       std::nullopt},
      {"areas that do not match the list", {text("Play"), text("Free"), text("Quit")}, {areas[0]}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(damage::ui(before, areas, c.now, c.nowAreas), c.expect);
  }
}

}  // namespace
