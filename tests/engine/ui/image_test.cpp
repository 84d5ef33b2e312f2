/*
 * Loads Image components from scene text and checks how they take a sprite's size, how sprites are
 * looked up, saved and refused by name, and how the fill amount is limited. Sprites come from the
 * shared SpriteTable, to which the first test adds one of its own.
 */
#include <gtest/gtest.h>

#include "engine/serial/scene_loader.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_table.h"
#include "support/engine_test.h"

using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::SceneLoader;

namespace {

class ImageTest : public testing_support::EngineTest {};

TEST_F(ImageTest, NativeSizeIsTheSpritesAndCollapsesStretchedAnchors) {
  // A sprite made here has a known size, so the test does not depend on the shipped table.
  engine::SpriteData icon;
  icon.name = "icon_test";
  icon.width = 48;
  icon.height = 30;
  engine::SpriteTable::add(icon);
  loadSceneText(R"({"objects": [{"name": "Icon", "components": [
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-10, -10]},
    {"type": "Image", "sprite": null}]}]})");
  auto* image = GameObject::find("Icon")->getComponent<Image>();
  auto* rt = GameObject::find("Icon")->getComponent<RectTransform>();

  image->setNativeSize();  // no sprite: nothing changes
  EXPECT_EQ(rt->sizeDelta, glm::vec2(-10.0F, -10.0F));

  image->sprite = engine::Sprite::find("icon_test");
  ASSERT_TRUE(image->sprite);
  image->setNativeSize();
  // With the anchors together, sizeDelta alone gives the size. Left apart, they would add the
  // space between them and the result would not be 48 x 30.
  EXPECT_EQ(rt->anchorMax, rt->anchorMin);
  EXPECT_EQ(rt->size({1280, 720}), glm::vec2(48.0F, 30.0F));
}

TEST_F(ImageTest, SpritesAreNamedAndAnUnknownNameIsALoadError) {
  // The shipped table holds the sprites the scenes use.
  EXPECT_TRUE(engine::SpriteTable::loadError().empty()) << engine::SpriteTable::loadError();
  loadSceneText(R"({"objects": [{"name": "Coin", "components": [{"type": "Image", "sprite": "coin"}]}]})");
  const Image* image = GameObject::find("Coin")->getComponent<Image>();
  EXPECT_EQ(image->sprite.name(), "coin");
  // A width above zero shows that the sprite has its data and not just its name.
  EXPECT_GT(image->sprite.nativeSize().x, 0.0F);
  EXPECT_EQ(SceneLoader::dumpObject(image->gameObject())["components"][0]["sprite"], "coin");

  // "cion" is misspelt on purpose; the error must name the field and repeat the unknown name.
  const SceneLoader::Result bad =
      SceneLoader::loadText(R"({"objects": [{"components": [{"type": "Image", "sprite": "cion"}]}]})", "t.json");
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.errors.front(), "t.json: objects[0].components[0].sprite: unknown sprite \"cion\"");
}

TEST_F(ImageTest, FillAmountStaysWithinZeroAndOne) {
  loadSceneText(R"({"objects": [{"name": "Bar", "components": [{"type": "Image", "fillAmount": 1.5}]}]})");
  auto* image = GameObject::find("Bar")->getComponent<Image>();
  // The 1.5 from the file is limited on loading, before any call to setFillAmount.
  EXPECT_EQ(image->fillAmount(), 1.0F);
  // A value inside the range is kept as it is, -0.1 becomes 0 and 2 becomes 1.
  for (const auto& [set, expected] : std::vector<std::pair<float, float>>{{0.3F, 0.3F}, {-0.1F, 0.0F}, {2.0F, 1.0F}}) {
    image->setFillAmount(set);
    EXPECT_EQ(image->fillAmount(), expected) << set;
  }
}

}  // namespace
