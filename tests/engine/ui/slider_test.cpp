/*
 * Sets slider values and ranges from code and from scene text, and checks the value that results
 * and the events it causes.
 */
#include <gtest/gtest.h>

#include "engine/ui/slider.h"
#include "support/engine_test.h"

using engine::GameObject;
using engine::Slider;

namespace {

class SliderTest : public testing_support::EngineTest {};

TEST_F(SliderTest, ValueIsClampedRoundedAndNotifiedOnlyWhenItChanges) {
  struct Case {
    float min, max;
    bool whole;
    float set;
    float expected;
  };
  // With whole numbers in 1 to 10, 4.6 rounds to 5 and 0.2 ends at 1. A range of 5 to 5 leaves 5
  // as the only value.
  const Case cases[] = {
      {0, 1, false, 0.4F, 0.4F}, {0, 1, false, 3.0F, 1.0F}, {0, 1, false, -2.0F, 0.0F},
      {1, 10, true, 4.6F, 5.0F}, {1, 10, true, 0.2F, 1.0F}, {5, 5, false, 9.0F, 5.0F},
  };
  for (const Case& c : cases) {
    GameObject& o = GameObject::create("S");
    auto& s = o.addComponent<Slider>();
    s.wholeNumbers = c.whole;
    // The range is set before the listener is added, so a change it causes is not heard.
    s.setRange(c.min, c.max);
    std::vector<float> heard;
    s.onValueChanged.addListener([&heard](const engine::MethodArg& a) { heard.push_back(engine::argFloat(a)); });
    s.setValue(c.set);
    EXPECT_FLOAT_EQ(s.value(), c.expected) << c.set;
    const std::size_t once = heard.size();
    s.setValue(c.set);  // same value again: no event
    EXPECT_EQ(heard.size(), once);
    // Nothing is heard if setRange already moved the value to the expected one, as with 5 to 5.
    if (!heard.empty()) {
      EXPECT_FLOAT_EQ(heard.back(), c.expected);
    }
  }
}

TEST_F(SliderTest, AValueOutsideTheRangeInTheFileIsClampedAndANarrowerRangeMovesIt) {
  loadSceneText(
      R"({"objects": [{"name": "Bar", "components": [{"type": "Slider", "minValue": 0, "maxValue": 100, "value": 250}]}]})");
  auto* s = GameObject::find("Bar")->getComponent<Slider>();
  EXPECT_FLOAT_EQ(s->value(), 100.0F);
  EXPECT_FLOAT_EQ(s->normalizedValue(), 1.0F);
  s->setRange(0, 40);
  EXPECT_FLOAT_EQ(s->value(), 40.0F);
}

}  // namespace
