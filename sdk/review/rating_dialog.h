#pragma once
// The store's rating dialog as the window would draw it over the game: a row of five stars and a
// "not now" control. Headless nothing draws it; the launch's outcome does not wait for it.
namespace sdk::review {

struct RatingDialog {
  bool visible = false;
  int stars = 0;  // the stars given when it was closed (0: dismissed or still open)
};

}  // namespace sdk::review
