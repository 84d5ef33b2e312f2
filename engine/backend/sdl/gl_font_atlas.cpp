#include "engine/backend/sdl/gl_font_atlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "engine/core/log.h"

namespace engine::sdl {

std::vector<std::uint32_t> decodeUtf8(const std::string& text) {
  std::vector<std::uint32_t> out;
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n;) {
    const unsigned c = s[i];
    int extra = 0;
    std::uint32_t cp = 0;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0U) == 0xC0U) {
      extra = 1;
      cp = c & 0x1FU;
    } else if ((c & 0xF0U) == 0xE0U) {
      extra = 2;
      cp = c & 0x0FU;
    } else if ((c & 0xF8U) == 0xF0U) {
      extra = 3;
      cp = c & 0x07U;
    } else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    bool bad = false;
    for (int k = 1; k <= extra; ++k) {
      if (i + static_cast<std::size_t>(k) >= n || (s[i + static_cast<std::size_t>(k)] & 0xC0U) != 0x80U) {
        bad = true;
        break;
      }
      cp = (cp << 6U) | (s[i + static_cast<std::size_t>(k)] & 0x3FU);
    }
    if (bad) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

GlFontAtlas::~GlFontAtlas() {
  for (Font& f : fonts_) {
    if (f.font != nullptr) TTF_CloseFont(f.font);
  }
  if (texture_ != 0) glDeleteTextures(1, &texture_);
}

bool GlFontAtlas::open(const std::string& path) {
  if (TTF_WasInit() == 0 && TTF_Init() != 0) {
    log::error("Text is off: SDL_ttf did not start ({})", TTF_GetError());
    return false;
  }
  // Each size is opened when a text first asks for it (opening one parses the font's tables):
  // here only that the file is there to be read.
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  if (file == nullptr) {
    log::error("Text is off: the font {} could not be opened ({})", path, SDL_GetError());
    return false;
  }
  SDL_RWclose(file);
  path_ = path;
  for (int size : {20, 40, 80}) fonts_.push_back({size, nullptr, 0, 0});
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  resetAtlas();
  return true;
}

void GlFontAtlas::resetAtlas() {
  ++starts_;
  glyphs_.clear();
  penX_ = 1;
  penY_ = 1;
  rowHeight_ = 0;
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
#ifdef __EMSCRIPTEN__
  // WebGL fills a texture given no pixels with zeros: no megabyte to clear and hand over at the start.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
#else
  // Desktop GL leaves such a texture undefined, and glyph edges filter into their 1-pixel gaps.
  const std::vector<std::uint8_t> zero(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, zero.data());
#endif
}

const GlFontAtlas::Font* GlFontAtlas::fontFor(float pixelSize) {
  if (broken_ || fonts_.empty()) return nullptr;
  // The smallest base size that is not much smaller than asked: scaling down looks better.
  auto it = std::find_if(fonts_.begin(), fonts_.end(),
                         [&](const Font& f) { return static_cast<float>(f.baseSize) >= pixelSize * 0.85F; });
  Font& font = it != fonts_.end() ? *it : fonts_.back();
  if (font.font == nullptr) {
    font.font = TTF_OpenFont(path_.c_str(), font.baseSize);
    if (font.font == nullptr) {
      // The file was there at the start but does not open as a font: no text rather than a mix.
      log::error("Text is off: the font {} could not be opened ({})", path_, TTF_GetError());
      broken_ = true;
      return nullptr;
    }
    font.ascent = TTF_FontAscent(font.font);
    font.height = TTF_FontHeight(font.font);
  }
  return &font;
}

const GlFontAtlas::Glyph* GlFontAtlas::glyph(const Font& font, std::uint32_t codepoint) {
  const auto key = std::make_pair(font.baseSize, codepoint);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
  int minX = 0;
  int maxX = 0;
  int minY = 0;
  int maxY = 0;
  int advance = 0;
  if (TTF_GlyphMetrics32(font.font, codepoint, &minX, &maxX, &minY, &maxY, &advance) != 0) {
    if (codepoint != 0xFFFD) return glyph(font, 0xFFFD);
    return nullptr;
  }
  Glyph g{};
  g.minX = minX;
  g.maxY = maxY;
  g.advance = advance;
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* surf = TTF_RenderGlyph32_Blended(font.font, codepoint, white);
  // The atlas keeps the glyph's coverage, its alpha. SDL_ttf renders 32-bit pixels with alpha
  // (ARGB8888), read as they are; any other format is converted first.
  if (surf != nullptr && (surf->format->BytesPerPixel != 4 || surf->format->Amask == 0)) {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surf);
    surf = converted;
  }
  if (surf != nullptr) {
    const int w = surf->w;
    const int h = surf->h;
    if (penX_ + w + 1 > kAtlasSize) {
      penX_ = 1;
      penY_ += rowHeight_ + 1;
      rowHeight_ = 0;
    }
    if (penY_ + h + 1 > kAtlasSize) {
      // Full: start over; glyphs in use this frame are rasterised again as they are asked for.
      SDL_FreeSurface(surf);
      resetAtlas();
      return glyph(font, codepoint);
    }
    const std::size_t size = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    if (coverage_.size() < size) coverage_.resize(size);
    const Uint32 mask = surf->format->Amask;
    const Uint8 shift = surf->format->Ashift;
    SDL_LockSurface(surf);
    for (int y = 0; y < h; ++y) {
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const std::uint8_t*>(surf->pixels) + y * surf->pitch);
      for (int x = 0; x < w; ++x)
        coverage_[static_cast<std::size_t>(y * w + x)] = static_cast<std::uint8_t>((row[x] & mask) >> shift);
    }
    SDL_UnlockSurface(surf);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, penX_, penY_, w, h, GL_RED, GL_UNSIGNED_BYTE, coverage_.data());
    constexpr float kInv = 1.0F / kAtlasSize;
    g.u0 = static_cast<float>(penX_) * kInv;
    g.v0 = static_cast<float>(penY_) * kInv;
    g.u1 = static_cast<float>(penX_ + w) * kInv;
    g.v1 = static_cast<float>(penY_ + h) * kInv;
    g.width = w;
    g.height = h;
    penX_ += w + 1;
    rowHeight_ = std::max(rowHeight_, h);
    SDL_FreeSurface(surf);
  }
  return &glyphs_.emplace(key, g).first->second;
}

float GlFontAtlas::lineHeight(float pixelSize) {
  const Font* font = fontFor(pixelSize);
  if (font == nullptr) return pixelSize * 1.2F;
  return static_cast<float>(font->height) * pixelSize / static_cast<float>(font->baseSize);
}

float GlFontAtlas::width(const std::string& text, float pixelSize) {
  const Font* found = fontFor(pixelSize);
  if (found == nullptr) return static_cast<float>(text.size()) * pixelSize * 0.55F;
  const Font& font = *found;
  const float scale = pixelSize / static_cast<float>(font.baseSize);
  float w = 0.0F;
  for (std::uint32_t cp : decodeUtf8(text)) {
    if (const Glyph* g = glyph(font, cp)) w += static_cast<float>(g->advance) * scale;
  }
  return w;
}

void GlFontAtlas::layout(const std::string& text, glm::vec2 origin, float pixelSize, const Color& color,
                         std::vector<Vertex>& out) {
  const Font* found = fontFor(pixelSize);
  if (found == nullptr) return;
  const Font& font = *found;
  const float scale = pixelSize / static_cast<float>(font.baseSize);
  float x = origin.x;
  for (std::uint32_t cp : decodeUtf8(text)) {
    const Glyph* g = glyph(font, cp);
    if (g == nullptr) continue;
    if (g->width > 0) {
      // TTF_RenderGlyph draws the glyph's whole line box (font height) from the pen position.
      const float x0 = x;
      const float y0 = origin.y;
      const float x1 = x0 + static_cast<float>(g->width) * scale;
      const float y1 = y0 + static_cast<float>(g->height) * scale;
      const Vertex q[6] = {
          {x0, y0, g->u0, g->v0, color.r, color.g, color.b, color.a},
          {x1, y0, g->u1, g->v0, color.r, color.g, color.b, color.a},
          {x1, y1, g->u1, g->v1, color.r, color.g, color.b, color.a},
          {x0, y0, g->u0, g->v0, color.r, color.g, color.b, color.a},
          {x1, y1, g->u1, g->v1, color.r, color.g, color.b, color.a},
          {x0, y1, g->u0, g->v1, color.r, color.g, color.b, color.a},
      };
      out.insert(out.end(), std::begin(q), std::end(q));
    }
    x += static_cast<float>(g->advance) * scale;
  }
}

}  // namespace engine::sdl
