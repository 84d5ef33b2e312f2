#pragma once
// An SDK event that any number of actions can subscribe to, shared by the SDK stand-ins. Events are
// raised synchronously, inside the call that causes them. Subscribing returns a Subscription, the
// only way to unsubscribe that action later (actions are functions, which cannot be compared).
//
// Rules: handlers run in the order they subscribed; a handler may subscribe or unsubscribe during
// delivery: one unsubscribed then is not called any more, one subscribed then is first called for
// the next delivery. Subscribing an empty action subscribes nothing and returns an empty
// Subscription; unsubscribing an empty or unknown Subscription does nothing.
//
// subscribeScoped returns a ScopedSubscription instead, which unsubscribes when it goes away (a
// component's member ends its subscription with the component). It never outlives its event in a
// harmful way: one whose event has gone already does nothing.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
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

// A subscription that ends itself: unsubscribes when destroyed, reset or assigned over. Move-only.
class ScopedSubscription {
 public:
  ScopedSubscription() = default;
  explicit ScopedSubscription(std::function<void()> unsubscribe) : unsubscribe_(std::move(unsubscribe)) {}
  ScopedSubscription(ScopedSubscription&& other) noexcept : unsubscribe_(std::exchange(other.unsubscribe_, {})) {}
  ScopedSubscription& operator=(ScopedSubscription&& other) noexcept {
    if (this != &other) {
      reset();
      unsubscribe_ = std::exchange(other.unsubscribe_, {});
    }
    return *this;
  }
  ScopedSubscription(const ScopedSubscription&) = delete;
  ScopedSubscription& operator=(const ScopedSubscription&) = delete;
  ~ScopedSubscription() { reset(); }

  // Unsubscribes now (nothing when empty).
  void reset() {
    if (auto unsubscribe = std::exchange(unsubscribe_, {})) unsubscribe();
  }
  [[nodiscard]] bool empty() const { return !unsubscribe_; }
  explicit operator bool() const { return !empty(); }

 private:
  std::function<void()> unsubscribe_;
};

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  // A copied event has the same handlers and is a separate event from then on.
  Event(const Event& other) : state_(std::make_shared<State>(*other.state_)) {}
  Event& operator=(const Event& other) {
    if (this != &other) *state_ = *other.state_;
    return *this;
  }
  ~Event() = default;

  Subscription subscribe(Handler handler) {
    if (!handler) return {};
    const Subscription s(++state_->lastId);
    state_->handlers.push_back({s, std::move(handler)});
    return s;
  }

  // As subscribe, ended by the returned object.
  [[nodiscard]] ScopedSubscription subscribeScoped(Handler handler) {
    const Subscription s = subscribe(std::move(handler));
    if (s.empty()) return {};
    return ScopedSubscription([weak = std::weak_ptr<State>(state_), s] {
      if (auto state = weak.lock()) state->remove(s);
    });
  }

  void unsubscribe(Subscription s) { state_->remove(s); }

  [[nodiscard]] bool subscribed(Subscription s) const {
    const auto& h = state_->handlers;
    return std::any_of(h.begin(), h.end(), [s](const Entry& e) { return e.subscription == s; });
  }
  [[nodiscard]] std::size_t subscriberCount() const { return state_->handlers.size(); }
  void clear() { state_->handlers.clear(); }

  // Calls every handler subscribed when delivery begins and still subscribed when its turn comes.
  void invoke(const Args&... args) {
    // Held for the delivery: a handler may destroy the event's owner.
    const std::shared_ptr<State> state = state_;
    std::vector<Subscription> order;
    order.reserve(state->handlers.size());
    for (const auto& e : state->handlers) order.push_back(e.subscription);
    for (const Subscription s : order) {
      auto& h = state->handlers;
      auto it = std::find_if(h.begin(), h.end(), [s](const Entry& e) { return e.subscription == s; });
      if (it == h.end()) continue;
      Handler handler = it->handler;  // a copy: the handler may unsubscribe itself while it runs
      handler(args...);
    }
  }

 private:
  struct Entry {
    Subscription subscription;
    Handler handler;
  };
  // Shared with the scoped subscriptions, which hold it weakly.
  struct State {
    std::vector<Entry> handlers;
    std::uint64_t lastId = 0;
    void remove(Subscription s) {
      if (s.empty()) return;
      std::erase_if(handlers, [s](const Entry& e) { return e.subscription == s; });
    }
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace sdk
