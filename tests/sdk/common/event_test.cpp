#include "sdk/common/event.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace sdk {
namespace {

TEST(Event, HandlersRunInSubscriptionOrderUntilUnsubscribed) {
  Event<int> event;
  std::vector<std::string> calls;
  const Subscription a = event.subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
  const Subscription b = event.subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
  event.invoke(1);
  event.unsubscribe(a);
  event.unsubscribe(a);               // twice: nothing
  event.unsubscribe(Subscription{});  // empty: nothing
  event.invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "b2"}));
  EXPECT_TRUE(event.subscribed(b));
  EXPECT_FALSE(event.subscribed(a));
}

TEST(Event, EmptyActionSubscribesNothing) {
  Event<> event;
  const Subscription s = event.subscribe({});
  EXPECT_TRUE(s.empty());
  EXPECT_EQ(event.subscriberCount(), 0U);
  event.invoke();
}

// Replacing one action by another from inside a delivery, as a caller that re-subscribes its
// completion action does: the removed one is not called, the added one only from the next delivery.
TEST(Event, ChangesDuringDeliveryAreSafe) {
  Event<> event;
  std::vector<std::string> calls;
  Subscription second;
  Subscription third;
  event.subscribe([&] {
    calls.emplace_back("first");
    event.unsubscribe(second);
    if (third.empty()) third = event.subscribe([&] { calls.emplace_back("third"); });
  });
  second = event.subscribe([&] { calls.emplace_back("second"); });
  Subscription self;
  self = event.subscribe([&] {
    calls.emplace_back("self");
    event.unsubscribe(self);
  });
  event.invoke();
  event.invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "self", "first", "third"}));
}

// A scoped subscription ends with its owner, wherever that goes, and never touches an event that
// has gone before it.
TEST(Event, AScopedSubscriptionUnsubscribesWhenItEnds) {
  std::vector<int> seen;
  auto event = std::make_unique<Event<int>>();
  {
    ScopedSubscription scoped = event->subscribeScoped([&](int v) { seen.push_back(v); });
    EXPECT_TRUE(scoped);
    event->invoke(1);
    ScopedSubscription moved = std::move(scoped);
    EXPECT_FALSE(scoped);
    event->invoke(2);
  }
  event->invoke(3);
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
  EXPECT_EQ(event->subscriberCount(), 0U);

  ScopedSubscription reassigned = event->subscribeScoped([&](int v) { seen.push_back(10 * v); });
  reassigned = event->subscribeScoped([&](int v) { seen.push_back(100 * v); });
  EXPECT_EQ(event->subscriberCount(), 1U) << "assigning over a subscription ends it";
  event->invoke(4);
  EXPECT_EQ(seen.back(), 400);

  event.reset();
  reassigned.reset();  // its event has gone: nothing to do, nothing touched
  EXPECT_FALSE(reassigned);
  EXPECT_FALSE(Event<int>().subscribeScoped(nullptr)) << "an empty action subscribes nothing";
}

}  // namespace
}  // namespace sdk
