#pragma once
// An SDK event that any number of actions can subscribe to, shared by the SDK stand-ins. Events are
// raised synchronously, inside the call that causes them. Subscribing returns a Subscription, the
// only way to unsubscribe that action later (actions are functions, which cannot be compared).
//
// Rules: handlers run in the order they subscribed; a handler may subscribe or unsubscribe during
// delivery: one unsubscribed then is not called any more, one subscribed then is first called for
// the next delivery. Subscribing an empty action subscribes nothing and returns an empty
// Subscription; unsubscribing an empty or unknown Subscription does nothing.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace sdk {

class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::uint64_t id) : id_(id) {}
  [[nodiscard]] std::uint64_t id() const { return id_; }
  [[nodiscard]] bool empty() const { return id_ == 0; }
  explicit operator bool() const { return id_ != 0; }
  friend bool operator==(Subscription a, Subscription b) { return a.id_ == b.id_; }

 private:
  std::uint64_t id_ = 0;
};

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

  // Calls every handler subscribed when delivery begins and still subscribed when its turn comes.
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

}  // namespace sdk
