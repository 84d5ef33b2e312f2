#include "game/services/app_rating.h"

#include <cctype>

#include "engine/app/application.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/serial/fields.h"
#include "sdk/review/review.h"

void AppRating::fields(engine::Fields& f) {
  f("storeLinkPrefix", storeLinkPrefix);
  f.method("RateGame", [this] { RateGame(); });
}

void AppRating::start() {
  _requestRoutine = startRoutine(InitReview(false));
}

void AppRating::RateGame() {
  startRoutine(LaunchReview());
}

engine::Routine AppRating::InitReview(bool force) {
  if (!_reviewClient) _reviewClient = sdk::review::ReviewClient::create();
  auto request = _reviewClient->requestReviewInfo();
  co_await request;
  if (request->errorCode() == 0) {
    _reviewInfo = request->result();
  } else if (force) {
    DirectlyOpen();
  }
}

engine::Routine AppRating::LaunchReview() {
  if (!_reviewInfo) {
    // The scene-start request may still be waiting; this press asks anew, with the fallback.
    stopRoutine(_requestRoutine);
    co_await InitReview(true);
    if (!_reviewInfo) co_return;  // the store page is already open
  }
  auto launch = _reviewClient->launchReviewFlow(_reviewInfo);
  co_await launch;
  // An info is good for one launch, whatever came of it.
  _reviewInfo.reset();
  if (launch->errorCode() != 0) DirectlyOpen();
}

void AppRating::DirectlyOpen() {
  const std::string link = storeLinkPrefix + engine::Application::identifier();
  // The prefix comes from the scene file: only a web link goes to the system's opener.
  if (!IsHttpsLink(link)) {
    engine::log::warning("{}{}", kRefusedLink, link);
    return;
  }
  engine::Application::openUrl(link);
}

bool AppRating::IsHttpsLink(std::string_view link) {
  constexpr std::string_view scheme = "https://";
  if (link.size() <= scheme.size()) return false;
  for (std::size_t i = 0; i < scheme.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(link[i])) != scheme[i]) return false;
  }
  for (const char c : link) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F) return false;
  }
  const std::string_view rest = link.substr(scheme.size());
  const std::size_t hostEnd = rest.find_first_of("/?#");
  return hostEnd != 0;
}

DRIVETIME_REGISTER_COMPONENT(AppRating)
