/*
 * Scores each visible text of a draw list by its worst contrast with what was painted before it.
 * textContrasts asks samplePoints for a few points per text, blends the quads that covers()
 * accepts at each point, in draw order, over an opaque base, and compares the text with the result
 * through contrastRatio. Text extents are estimated from size and length, not measured, and
 * earlier texts do not count as backing.
 */
#include "support/ui_contrast.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>

namespace testing_support {
namespace {

using engine::Color;
using engine::UiCommand;
using engine::UiQuad;
using engine::UiShape;
using engine::UiText;

// Undoes the sRGB curve, so 0.5 becomes about 0.214. Values outside 0 to 1 are clamped first.
double linear(float c) {
  const double v = std::clamp(static_cast<double>(c), 0.0, 1.0);
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double luminance(const Color& c) {
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

// Treats the lower colour as opaque and ignores its alpha, which is why blending has to start from
// a solid base.
Color over(const Color& top, const Color& below) {
  const float a = std::clamp(top.a, 0.0F, 1.0F);
  return {top.r * a + below.r * (1.0F - a), top.g * a + below.g * (1.0F - a), top.b * a + below.b * (1.0F - a), 1.0F};
}

// With 90 degrees, a point straight above the centre lands to its right.
glm::vec2 rotateAbout(const glm::vec2& p, const glm::vec2& centre, float degreesClockwise) {
  const float r = glm::radians(degreesClockwise);
  const glm::vec2 d = p - centre;
  // Screen y points down, so a clockwise turn on screen is the usual rotation matrix.
  return centre + glm::vec2(d.x * std::cos(r) - d.y * std::sin(r), d.x * std::sin(r) + d.y * std::cos(r));
}

// Whether a quad paints the screen point (its fill and shape included).
bool covers(const UiQuad& q, const glm::vec2& point) {
  const glm::vec2 centre = (q.min + q.max) * 0.5F;
  const glm::vec2 half = (q.max - q.min) * 0.5F;
  const glm::vec2 p = rotateAbout(point, centre, -q.rotation);  // into the quad's own frame
  const glm::vec2 d = p - centre;
  if (std::abs(d.x) > half.x || std::abs(d.y) > half.y) return false;
  // Other shapes count as their full rectangle, corners included.
  if (q.shape == UiShape::Circle || q.shape == UiShape::Ring) {
    const float r = std::min(half.x, half.y);
    const float dist = glm::length(d);
    if (dist > r) return false;
    // For a ring, radius is the thickness of the band: with a half size of 50 and a radius of 10,
    // distances from 40 to 50 are painted.
    if (q.shape == UiShape::Ring && dist < r - q.radius) return false;
  }
  switch (q.fill) {
    case engine::UiFill::None: break;
    case engine::UiFill::Horizontal: {
      // Runs from 0 at the left edge to 1 at the right; the floor on the divisor avoids dividing
      // by zero on a quad without width. Reversed, a fill of 0.3 covers shares from 0.7 up.
      const float share = (d.x + half.x) / std::max(2.0F * half.x, 1e-3F);
      if ((q.fillReversed ? 1.0F - share : share) > q.fillAmount) return false;
      break;
    }
    case engine::UiFill::Vertical: {
      const float share = (half.y - d.y) / std::max(2.0F * half.y, 1e-3F);  // from the bottom
      if ((q.fillReversed ? 1.0F - share : share) > q.fillAmount) return false;
      break;
    }
    case engine::UiFill::Radial360: {
      // Turns clockwise from the top, measured from where the fill starts.
      float turns = std::atan2(d.x, -d.y) / glm::two_pi<float>();
      if (q.fillReversed) turns = -turns;
      // Adding 2 keeps the fmod argument positive for starts between 0 and 1. With a start of
      // 0.25, the top of the quad comes out at 0.75 and is painted once the fill reaches that.
      turns = std::fmod(turns - (q.fillReversed ? -q.fillStart : q.fillStart) + 2.0F, 1.0F);
      if (turns > q.fillAmount) return false;
      break;
    }
  }
  return true;
}

// Points inside the drawn text: its likely extent from the font size and length, placed by its
// alignment in the box, turned with it.
std::vector<glm::vec2> samplePoints(const UiText& t) {
  const glm::vec2 size = t.max - t.min;
  std::size_t glyphs = 0;
  // Skips UTF-8 continuation bytes, so an accented letter stored in two bytes counts once.
  for (unsigned char ch : t.text) glyphs += (ch & 0xC0U) != 0x80U ? 1 : 0;
  // Assumes an average glyph 0.55 of the font size wide, on a single line: 10 glyphs at 20 pixels
  // give 110, capped at the box width.
  const float width = std::min(size.x, 0.55F * t.pixelSize * static_cast<float>(glyphs));
  const float height = std::min(size.y, t.pixelSize);
  glm::vec2 centre = (t.min + t.max) * 0.5F;
  if (t.align == engine::UiTextAlign::Left) centre.x = t.min.x + width * 0.5F;
  if (t.align == engine::UiTextAlign::Right) centre.x = t.max.x - width * 0.5F;
  if (t.valign == engine::UiTextVAlign::Top) centre.y = t.min.y + height * 0.5F;
  if (t.valign == engine::UiTextVAlign::Bottom) centre.y = t.max.y - height * 0.5F;
  const glm::vec2 boxCentre = (t.min + t.max) * 0.5F;
  std::vector<glm::vec2> points;
  for (const glm::vec2 f : {glm::vec2(0, 0), glm::vec2(-0.4F, -0.3F), glm::vec2(0.4F, -0.3F), glm::vec2(-0.4F, 0.3F),
                            glm::vec2(0.4F, 0.3F)}) {
    // The turn is about the centre of the box, not of the text, so left or right aligned text
    // swings with its box.
    points.push_back(rotateAbout(centre + f * glm::vec2(width, height), boxCentre, t.rotation));
  }
  return points;
}

}  // namespace

// The order of the arguments does not matter: equal colours give 1, black and white give 21.
double contrastRatio(const Color& a, const Color& b) {
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::vector<TextContrast> textContrasts(const engine::UiDrawList& list) {
  std::vector<TextContrast> out;
  const auto& commands = list.commands();
  for (std::size_t i = 0; i < commands.size(); ++i) {
    if (commands[i].kind != UiCommand::Kind::Text) continue;
    const UiText& t = commands[i].text;
    if (t.text.empty() || t.color.a <= 0.0F) continue;
    // The starting ratio is above any real one, so the first sample replaces it.
    TextContrast c{t.text, 1e9};
    for (const glm::vec2& p : samplePoints(t)) {
      for (const Color base : {Color::black(), Color::white()}) {
        Color behind = base;
        // Stops at the text's own position, since quads drawn later lie over it and not behind it.
        for (std::size_t j = 0; j < i; ++j) {
          if (commands[j].kind == UiCommand::Kind::Quad && covers(commands[j].quad, p))
            behind = over(commands[j].quad.color, behind);
        }
        // The text is blended onto its backdrop first, so fading lowers the score: white on black
        // gives 21 when opaque but about 5.3 at half alpha.
        c.ratio = std::min(c.ratio, contrastRatio(over(t.color, behind), behind));
      }
    }
    out.push_back(std::move(c));
  }
  return out;
}

}  // namespace testing_support
