/*
 * Checks the objective texts against the scene. An instruction is reduced to lower-case words,
 * matched against the phrase table to get landmark kinds, and each kind is then looked for near
 * the objective's finish point. LandmarkProblems drives this: it walks the roots to collect the
 * controller and the landmarks, then goes through levels and objectives and returns readable
 * messages. The table's order matters, because matching uses up the words it finds.
 */
#include "game/gameplay/landmark.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>

#include <fmt/format.h>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/serial/fields.h"
#include "game/gameplay/zelko_game_controller.h"

DRIVETIME_REGISTER_COMPONENT(Landmark)

void Landmark::fields(engine::Fields& f) {
  f("kind", kind);
}

float Landmark::distanceTo(const glm::vec3& point) const {
  // In local space the footprint is the square from -0.5 to 0.5, so clamping finds the nearest
  // point, and going back to world space brings the scale in again. For an unrotated prop at the
  // origin scaled to 40 along X, a point at x = 50 is 1.25 locally, clamps to 0.5, returns as 20
  // and is 30 away.
  const glm::vec3 local = glm::vec3(transform().worldToLocalMatrix() * glm::vec4(point, 1.0F));
  const glm::vec3 nearest{std::clamp(local.x, -0.5F, 0.5F), 0.0F, std::clamp(local.z, -0.5F, 0.5F)};
  const glm::vec3 world = transform().transformPoint(nearest);
  return glm::length(glm::vec2(world.x - point.x, world.z - point.z));
}

std::span<const LandmarkWord> LandmarkWords() {
  // Longer phrases first, so "old bridge" is not also read as a bare "bridge" of another kind.
  static constexpr std::array<LandmarkWord, 32> kWords{{
      {"hill road", "hill_road"},
      {"old bridge", "bridge"},
      {"finish line", "finish_line"},
      {"station road", "station"},
      {"the top", "summit"},
      {"field", "field"},
      {"pond", "water"},
      {"lake", "water"},
      {"river", "water"},
      {"crossroads", "crossroads"},
      {"barn", "barn"},
      {"mill", "mill"},
      {"bridge", "bridge"},
      {"railway", "railway"},
      {"tracks", "railway"},
      {"station", "station"},
      {"depot", "depot"},
      {"cliff", "cliff"},
      {"cliffs", "cliff"},
      {"lookout", "lookout"},
      {"village", "village"},
      {"jetty", "jetty"},
      {"boathouse", "boathouse"},
      {"campsite", "campsite"},
      {"farm", "farm"},
      {"shop", "shop"},
      {"pass", "pass"},
      {"school", "school"},
      {"market", "market"},
      {"harbour", "harbour"},
      {"church", "church"},
      {"home", "home"},
  }};
  return kWords;
}

namespace {

std::string lowerWordsOnly(std::string_view text) {
  // Letters kept in lower case, everything else one space, so words are matched between spaces.
  std::string out = " ";
  for (const char c : text) {
    // std::isalpha and std::tolower are undefined for negative values, which a plain char can hold
    // for bytes outside ASCII.
    const auto u = static_cast<unsigned char>(c);
    out += std::isalpha(u) != 0 ? static_cast<char>(std::tolower(u)) : ' ';
  }
  out += ' ';
  return out;
}

}  // namespace

std::vector<std::string> LandmarkKindsNamedBy(std::string_view instruction) {
  std::string text = lowerWordsOnly(instruction);
  std::vector<std::string> kinds;
  for (const LandmarkWord& w : LandmarkWords()) {
    // The spaces on both sides keep "mill" from matching inside "windmill"; the ones
    // lowerWordsOnly adds at the ends let the first and last words match too.
    const std::string needle = " " + std::string(w.words) + " ";
    const auto at = text.find(needle);
    if (at == std::string::npos) continue;
    // Blank the phrase out, so its words do not count a second time as shorter entries.
    text.replace(at + 1, w.words.size(), std::string(w.words.size(), ' '));
    // Several phrases share a kind: "lake" and "river" in one text give "water" once.
    if (std::find(kinds.begin(), kinds.end(), w.kind) == kinds.end()) kinds.emplace_back(w.kind);
  }
  return kinds;
}

std::vector<std::string> LandmarkProblems(const std::vector<std::shared_ptr<engine::GameObject>>& roots) {
  std::vector<std::string> out;
  const zelko_GameController* controller = nullptr;
  std::vector<const Landmark*> landmarks;
  // Landmarks from all roots are gathered before any check, since one may stand under a later root
  // than the controller. The pointers do not own their objects, so `roots` must keep them alive.
  for (const auto& root : roots) {
    root->walk(true, [&](const engine::GameObject& o) {
      if (controller == nullptr) controller = o.getComponent<zelko_GameController>();
      if (const auto* l = o.getComponent<Landmark>()) landmarks.push_back(l);
    });
  }
  if (controller == nullptr) return out;
  for (std::size_t level = 0; level < controller->Levels.size(); ++level) {
    const auto& objectives = controller->Levels[level].Objectives;
    for (std::size_t k = 0; k < objectives.size(); ++k) {
      const Objectives_Info& o = objectives[k];
      const auto kinds = LandmarkKindsNamedBy(o.Instruction);
      if (kinds.empty()) continue;
      if (!o.FinishPoint) {
        // One message covers the whole objective here, whereas the distance check below can add
        // one for each kind named.
        out.push_back(fmt::format("Level {} objective {} names a landmark but has no finish point", level + 1, k + 1));
        continue;
      }
      const glm::vec3 at = o.FinishPoint->transform().position();
      for (const auto& kind : kinds) {
        float nearest = std::numeric_limits<float>::infinity();
        for (const Landmark* l : landmarks) {
          if (l->kind == kind) nearest = std::min(nearest, l->distanceTo(at));
        }
        // Infinity means no landmark of this kind was found, and it fails this test as well. A
        // distance of exactly kLandmarkReach passes.
        if (nearest > kLandmarkReach) {
          out.push_back(
              nearest == std::numeric_limits<float>::infinity()
                  ? fmt::format("Level {} objective {} names a {} but the scene has none", level + 1, k + 1, kind)
                  : fmt::format(
                        "Level {} objective {} names a {} but the nearest stands {:.0f} m from its finish point "
                        "(at most {:.0f} m)",
                        level + 1, k + 1, kind, nearest, kLandmarkReach));
        }
      }
    }
  }
  return out;
}
