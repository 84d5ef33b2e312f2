#pragma once
// A Landmark names what a prop is (a barn, a mill, the depot) so that the objective texts and the
// levels can be checked against each other: every landmark word an objective's instruction uses must
// have a landmark of that kind standing near the objective's finish point. The firm rule: the words
// and their kinds live in one table (`LandmarkWords`), and the distance is measured from the finish
// point to the nearest point of the landmark's footprint (its object's unit square in X and Z, as
// scaled), so a long railway or a wide lake counts where it comes closest.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine {
class GameObject;
}

class Landmark : public engine::Component {
  DRIVETIME_COMPONENT_TYPE(Landmark)
 public:
  void fields(engine::Fields& f) override;

  std::string kind;

  // Horizontal distance in metres from `point` to the nearest point of the footprint.
  [[nodiscard]] float distanceTo(const glm::vec3& point) const;
};

struct LandmarkWord {
  std::string_view words;  // as the instruction writes them, lower case, matched as whole words
  std::string_view kind;
};

// Every landmark word the objectives may use, and the kind of prop that must stand for it.
[[nodiscard]] std::span<const LandmarkWord> LandmarkWords();

// How near the finish point a named landmark must stand.
inline constexpr float kLandmarkReach = 60.0F;

// The kinds an instruction names, in table order, each once.
[[nodiscard]] std::vector<std::string> LandmarkKindsNamedBy(std::string_view instruction);

// For a scene file's objects (before play): one problem per objective whose instruction names a
// landmark with none of its kind within reach of the objective's finish point. Scenes without a
// level controller have none.
[[nodiscard]] std::vector<std::string> LandmarkProblems(const std::vector<std::shared_ptr<engine::GameObject>>& roots);
