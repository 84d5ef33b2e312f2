#include "game/records/star_row.h"

#include "engine/ui/label.h"

void showStars(const std::array<engine::Label*, 3>& labels, int stars, engine::Color earned, engine::Color missing) {
  int i = 0;
  for (engine::Label* s : labels) {
    if (s != nullptr) {
      // An unearned star is an outline, so it reads as missing without a faint colour.
      s->text = i < stars ? "\u2605" : "\u2606";
      s->color = i < stars ? earned : missing;
    }
    ++i;
  }
}
