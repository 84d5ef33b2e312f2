#pragma once
// Label text through SDL_ttf: glyphs are rasterised on first use at a few base sizes into one
// coverage atlas texture, and laid out as textured quads scaled to the label's pixel size. Any
// code point the font has can appear; the atlas starts over when it is full.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include "engine/backend/sdl/gl_api.h"

#include "engine/core/color.h"

struct _TTF_Font;

namespace engine::sdl {

class GlFontAtlas {
 public:
  struct Vertex {
    float x, y, u, v, r, g, b, a;
  };

  GlFontAtlas() = default;
  ~GlFontAtlas();
  GlFontAtlas(const GlFontAtlas&) = delete;
  GlFontAtlas& operator=(const GlFontAtlas&) = delete;

  // Readies the font file (each size opens at its first use); false (logged) when it cannot be read.
  bool open(const std::string& path);
  [[nodiscard]] bool ok() const { return !fonts_.empty() && !broken_; }

  // Width of a UTF-8 text at a pixel size.
  [[nodiscard]] float width(const std::string& text, float pixelSize);
  // Appends quads for one line of text whose baseline box starts at `origin` (top left of the line).
  void layout(const std::string& text, glm::vec2 origin, float pixelSize, const Color& color, std::vector<Vertex>& out);
  // Line height at a pixel size.
  [[nodiscard]] float lineHeight(float pixelSize);
  [[nodiscard]] GLuint texture() const { return texture_; }
  // How often the atlas has started over: quads laid out before a start-over point at glyphs
  // that are gone.
  [[nodiscard]] int starts() const { return starts_; }

 private:
  struct Glyph {
    float u0, v0, u1, v1;
    int width, height;  // bitmap size at the base size
    int minX, maxY;     // bearing: left and top above the baseline
    int advance;
  };
  struct Font {
    int baseSize;
    _TTF_Font* font;
    int ascent;
    int height;
  };

  // The base size for a pixel size, opened at its first use; nullptr without a font.
  const Font* fontFor(float pixelSize);
  const Glyph* glyph(const Font& font, std::uint32_t codepoint);
  void resetAtlas();

  std::string path_;
  std::vector<Font> fonts_;
  bool broken_ = false;
  std::map<std::pair<int, std::uint32_t>, Glyph> glyphs_;
  // One glyph's coverage on its way to the atlas, kept between glyphs.
  std::vector<std::uint8_t> coverage_;
  GLuint texture_ = 0;
  int penX_ = 1;
  int penY_ = 1;
  int rowHeight_ = 0;
  int starts_ = 0;
  static constexpr int kAtlasSize = 1024;
};

// UTF-8 to code points; malformed bytes become U+FFFD.
[[nodiscard]] std::vector<std::uint32_t> decodeUtf8(const std::string& text);

}  // namespace engine::sdl
