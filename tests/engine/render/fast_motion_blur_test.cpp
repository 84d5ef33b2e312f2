#include "game/gameplay/fast_motion_blur.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/recording_device.h"
#include "engine/render/render_module.h"
#include "engine/render/render_texture_pool.h"
#include "engine/render/screen.h"
#include "engine/serial/scene_loader.h"
#include "support/game_test.h"

namespace {

using engine::RecordingDevice;

constexpr const char* kScene = R"({"objects": [
  {"id": "cam", "name": "Camera", "tag": "MainCamera",
   "transform": {"position": [0, 2, -6]},
   "components": [{"type": "Camera", "fieldOfView": 60},
                  {"type": "FastMotionBlur", "Distance": 0.25, "FastFilter": 4,
                   "motionBlurMaterial": "fast_motion_blur"}]}
]})";

class MotionBlur : public testing_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    device = std::make_shared<RecordingDevice>();
    engine::Graphics::setDevice(device);
    engine::RenderModule::install();
    engine::Screen::setSize(1920, 1080);
  }
  void TearDown() override {
    engine::Graphics::setDevice(nullptr);
    engine::Screen::reset();
    GameTest::TearDown();
  }

  FastMotionBlur& blur() { return *engine::GameObject::find("Camera")->getComponent<FastMotionBlur>(); }
  engine::Camera& camera() { return *engine::GameObject::find("Camera")->getComponent<engine::Camera>(); }
  [[nodiscard]] glm::mat4 reprojectionGiven(std::size_t blit) const {
    const auto& values = device->blits().at(blit).values;
    return std::get<glm::mat4>(values.at(FastMotionBlur::currentPrevString));
  }

  // A frame after a first one, with the camera moved between them: the blur has work to do.
  void movingFrame() {
    frames(1);
    camera().transform().translate({0.5F, 0.0F, 1.0F});
    frames(1);
  }

  std::shared_ptr<RecordingDevice> device;
};

void expectNear(const glm::mat4& a, const glm::mat4& b, float eps = 1e-4F) {
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(a[c][r], b[c][r], eps) << "at column " << c << " row " << r;
  }
}

TEST_F(MotionBlur, FirstFrameGoesStraightToTheScreenThenTheTrueReprojectionIsBlurred) {
  loadSceneText(kScene);
  frames(1);
  // No previous view yet: nothing to smear, so no image of the view and no pass.
  EXPECT_TRUE(device->blits().empty());
  ASSERT_EQ(device->sceneCalls().size(), 1U);
  EXPECT_EQ(device->sceneCalls()[0].targetWidth, 0) << "drawn on the screen";
  expectNear(blur().currentToPreviousViewProjectionMatrix, glm::mat4(0.0F), 0.0F);

  const glm::mat4 first = camera().projectionMatrix() * camera().worldToCameraMatrix();
  camera().transform().translate({0.5F, 0.0F, 2.0F});
  camera().transform().rotate({0.0F, 5.0F, 0.0F});
  frames(1);
  const glm::mat4 second = camera().projectionMatrix() * camera().worldToCameraMatrix();
  ASSERT_EQ(device->blits().size(), 2U);
  expectNear(reprojectionGiven(0), first * glm::inverse(second));
  expectNear(blur().viewProj, second, 0.0F);
  expectNear(blur().previousViewProjection, second, 0.0F);
  EXPECT_GT(device->sceneCalls().at(0).targetWidth, 0) << "drawn into an image for the blur";
}

struct StillCase {
  const char* what;
  glm::vec3 move;  // metres a frame
  bool blurred;
};

TEST_F(MotionBlur, ACameraThatBarelyMovesIsDrawnWithoutTheBlur) {
  // At 1920 pixels half a pixel of smear is about 2.6e-4 of the screen; the blur's Distance of
  // 0.25 scales the camera's own motion.
  const StillCase cases[] = {
      {"still", {0.0F, 0.0F, 0.0F}, false},
      {"a millimetre sideways", {0.001F, 0.0F, 0.0F}, false},
      {"ten centimetres sideways", {0.1F, 0.0F, 0.0F}, true},
  };
  for (const StillCase& c : cases) {
    loadSceneText(kScene);
    frames(2);
    const glm::mat4 before = blur().previousViewProjection;
    camera().transform().translate(c.move);
    frames(1);
    EXPECT_EQ(!device->blits().empty(), c.blurred) << c.what;
    // Skipped or not, the effect's state moves on a frame.
    const glm::mat4 now = camera().projectionMatrix() * camera().worldToCameraMatrix();
    expectNear(blur().previousViewProjection, now, 0.0F);
    expectNear(blur().currentToPreviousViewProjectionMatrix, before * glm::inverse(now));
  }
}

TEST_F(MotionBlur, ViewProjectionIsProjectionTimesWorldToCamera) {
  loadSceneText(kScene);
  frames(1);
  // A camera at (0, 2, -6) looking along +Z sees the world origin straight ahead, 6 m away.
  const glm::vec4 clip = blur().viewProj * glm::vec4(0.0F, 2.0F, 0.0F, 1.0F);
  EXPECT_NEAR(clip.x / clip.w, 0.0F, 1e-5F);
  EXPECT_NEAR(clip.y / clip.w, 0.0F, 1e-5F);
  EXPECT_NEAR(clip.w, 6.0F, 1e-4F);
  EXPECT_GT(clip.z / clip.w, -1.0F);
  EXPECT_LT(clip.z / clip.w, 1.0F);
}

TEST_F(MotionBlur, PassesInOrderWithDistanceAndBlurTarget) {
  loadSceneText(kScene);
  movingFrame();
  const auto& blits = device->blits();
  ASSERT_EQ(blits.size(), 2U);
  const auto& blurPass = blits[0];
  const auto& combine = blits[1];
  EXPECT_EQ(blurPass.shader, "fast_motion_blur");
  EXPECT_EQ(blurPass.pass, 0);
  EXPECT_EQ(combine.pass, 1);
  ASSERT_NE(blurPass.target, nullptr);
  EXPECT_TRUE(blurPass.targetInUse);
  EXPECT_EQ(blurPass.targetDepthBits, 0);
  EXPECT_EQ(combine.target, nullptr) << "the last effect draws to the screen";
  EXPECT_EQ(combine.source, blurPass.source) << "both passes read the camera's image";
  EXPECT_FLOAT_EQ(std::get<float>(combine.values.at(FastMotionBlur::distanceString)), 0.75F);
  const auto blurTex = std::get<std::shared_ptr<engine::Texture>>(combine.values.at(FastMotionBlur::blurTexString));
  EXPECT_EQ(blurTex.get(), blurPass.target);
  EXPECT_FALSE(blurPass.values.contains(FastMotionBlur::blurTexString)) << "_BlurTex is set after pass 0";
  EXPECT_FALSE(engine::RenderTexturePool::instance().isInUse(*blurPass.target)) << "given back after pass 1";
}

struct SizeCase {
  int screenW, screenH, filter, wantW, wantH;
};

TEST_F(MotionBlur, BlurTargetIsScreenSizeDividedByFastFilter) {
  loadSceneText(kScene);
  frames(1);
  const SizeCase cases[] = {
      {1920, 1080, 4, 480, 270}, {1920, 1080, 5, 384, 216}, {1920, 1080, 1, 1920, 1080},
      {1280, 720, 3, 426, 240},  {1366, 768, 4, 341, 192},
  };
  // An image of another size than the screen: the divisor applies to the screen.
  auto source = std::make_shared<engine::RenderTexture>(800, 600, 24, engine::TextureFormat::RGBA16F);
  for (const SizeCase& c : cases) {
    engine::Screen::setSize(c.screenW, c.screenH);
    blur().FastFilter = c.filter;
    device->beginFrame(c.screenW, c.screenH);
    blur().onRenderImage(*source, nullptr);
    ASSERT_EQ(device->blits().size(), 2U);
    const auto& pass0 = device->blits()[0];
    EXPECT_EQ(pass0.targetWidth, c.wantW) << c.screenW << "x" << c.screenH << " / " << c.filter;
    EXPECT_EQ(pass0.targetHeight, c.wantH) << c.screenW << "x" << c.screenH << " / " << c.filter;
    EXPECT_EQ(pass0.targetFormat, engine::TextureFormat::RGBA16F) << "the source's pixel format";
  }
}

TEST_F(MotionBlur, FilterBelowOneDoesNotDivideByZero) {
  loadSceneText(kScene);
  blur().FastFilter = 0;
  movingFrame();
  ASSERT_EQ(device->blits().size(), 2U);
  EXPECT_EQ(device->blits()[0].targetWidth, 1920);
}

TEST_F(MotionBlur, WithoutMaskTheGlobalTextureIsWhiteAndNeverRead) {
  loadSceneText(kScene);
  movingFrame();
  EXPECT_EQ(engine::Shader::globalTexture(FastMotionBlur::maskString), engine::Texture::whiteTexture());
  ASSERT_EQ(device->blits().size(), 2U);
  for (const auto& b : device->blits()) EXPECT_TRUE(b.keywords.empty()) << "pass " << b.pass;
}

TEST_F(MotionBlur, MaskIsPublishedGloballyAndReadByBothPasses) {
  loadSceneText(R"({"objects": [{"id": "c", "name": "Camera", "components": [{"type": "Camera"},
      {"type": "FastMotionBlur", "Distance": 0.25, "motionBlurMaterial": "fast_motion_blur", "mask": "vignette"}]}]})");
  movingFrame();
  EXPECT_EQ(engine::Shader::globalTexture(FastMotionBlur::maskString), engine::Texture::named("vignette"));
  ASSERT_EQ(device->blits().size(), 2U);
  for (const auto& b : device->blits())
    EXPECT_EQ(b.keywords, std::vector<std::string>{FastMotionBlur::kMaskKeyword}) << "pass " << b.pass;
}

TEST(MaterialKeywords, AreASortedSetOfNames) {
  engine::Material m("fast_motion_blur");
  m.setKeyword("B", true);
  m.setKeyword("A", true);
  m.setKeyword("B", true);
  m.setKeyword("C", false);
  EXPECT_EQ(m.keywords(), (std::vector<std::string>{"A", "B"}));
  EXPECT_TRUE(m.hasKeyword("A"));
  EXPECT_FALSE(m.hasKeyword("C"));
  m.setKeyword("A", false);
  EXPECT_EQ(m.keywords(), std::vector<std::string>{"B"});
}

TEST_F(MotionBlur, WithoutMaterialTheFrameIsCopiedThrough) {
  loadSceneText(R"({"objects": [{"id": "c", "name": "Camera", "components": [{"type": "Camera"},
      {"type": "FastMotionBlur"}]}]})");
  frames(1);
  ASSERT_EQ(device->blits().size(), 1U);
  EXPECT_EQ(device->blits()[0].shader, "copy");
  EXPECT_EQ(device->blits()[0].target, nullptr);
}

TEST_F(MotionBlur, UnknownShaderIsALoadError) {
  const auto result = engine::SceneLoader::loadText(R"({"objects": [{"id": "c", "name": "C", "components": [
      {"type": "FastMotionBlur", "motionBlurMaterial": "no_such_shader"}]}]})",
                                                    "test.json");
  ASSERT_FALSE(result.ok());
  EXPECT_NE(result.errors.front().find("motionBlurMaterial"), std::string::npos) << result.errors.front();
}

TEST_F(MotionBlur, PropertyIdsAreStablePerName) {
  EXPECT_EQ(FastMotionBlur::currentPrevString, engine::Shader::propertyToId("_CurrentToPreviousViewProjectionMatrix"));
  EXPECT_EQ(FastMotionBlur::distanceString, engine::Shader::propertyToId("_Distance"));
  EXPECT_EQ(FastMotionBlur::blurTexString, engine::Shader::propertyToId("_BlurTex"));
  EXPECT_NE(FastMotionBlur::distanceString, FastMotionBlur::blurTexString);
}

}  // namespace
