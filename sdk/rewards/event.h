#pragma once
// A multicast event of the reward services: any number of handlers, called in the order they
// subscribed. Events are raised synchronously, inside the call that causes them.
//
// Rules: a handler may subscribe or unsubscribe during delivery; one unsubscribed then is not called
// any more, one subscribed then is first called at the next delivery. An empty handler subscribes
// nothing; unsubscribing an empty or unknown subscription does nothing.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "sdk/rewards/subscription.h"

namespace sdk::rewards {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Subscription subscribe(Handler handler) {
    if (!handler) return {};
    const Subscription s(++lastId_);
    handlers_.push_back({s, std::move(handler)});
    return s;
  }

  void unsubscribe(Subscription s) {
    if (s.empty()) return;
    std::erase_if(handlers_, [s](const Entry& e) { return e.subscription == s; });
  }

  [[nodiscard]] bool subscribed(Subscription s) const {
    return std::any_of(handlers_.begin(), handlers_.end(), [s](const Entry& e) { return e.subscription == s; });
  }
  [[nodiscard]] std::size_t subscriberCount() const { return handlers_.size(); }
  void clear() { handlers_.clear(); }

  void invoke(const Args&... args) {
    std::vector<Subscription> order;
    order.reserve(handlers_.size());
    for (const auto& e : handlers_) order.push_back(e.subscription);
    for (const Subscription s : order) {
      auto it = std::find_if(handlers_.begin(), handlers_.end(), [s](const Entry& e) { return e.subscription == s; });
      if (it == handlers_.end()) continue;
      Handler h = it->handler;  // a copy: the handler may unsubscribe itself while it runs
      h(args...);
    }
  }

 private:
  struct Entry {
    Subscription subscription;
    Handler handler;
  };
  std::vector<Entry> handlers_;
  std::uint64_t lastId_ = 0;
};

}  // namespace sdk::rewards
