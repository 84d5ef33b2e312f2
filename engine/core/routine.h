#pragma once
// Routines are C++20 coroutines that wait and go on later, on the main loop:
//
//   engine::Routine Splash::run() {
//     co_await engine::WaitSeconds{waitTime};   // scaled game time: stands still at time scale 0
//     co_await engine::WaitRealSeconds{1.0F};   // the real clock
//     co_await engine::NextFrame{};
//     co_await someOperation;                   // any shared_ptr<T> whose T has isDone()
//     co_await otherRoutine();                  // starts it and waits until it has ended
//   }
//
// A component starts one with startRoutine(), which runs its first step at once and returns a
// handle that can stop it. Every routine belongs to the component that started it and is stopped
// when that component's object is deactivated or destroyed. Waits are checked once per frame, after
// the frame step (docs/frame_order.md).
#include <concepts>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class Component;
struct RoutineState;

namespace detail {
struct WaitNextFrame {};
struct WaitScaledUntil {
  double time;
};
struct WaitRealUntil {
  double time;
};
struct WaitPredicate {
  std::function<bool()> done;
};
struct WaitRoutine {
  std::shared_ptr<RoutineState> routine;
};
using Wait = std::variant<WaitNextFrame, WaitScaledUntil, WaitRealUntil, WaitPredicate, WaitRoutine>;
}  // namespace detail

class Routine {
 public:
  struct promise_type {
    detail::Wait wait = detail::WaitNextFrame{};
    RoutineState* self = nullptr;  // set when started
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    // Operations of any module (a scene load, an SDK request) are awaited as shared_ptrs;
    // everything else passes through to its own awaiter.
    template <class A>
    decltype(auto) await_transform(A&& a);
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  [[nodiscard]] Handle release() { return std::exchange(handle_, {}); }
  [[nodiscard]] bool valid() const { return static_cast<bool>(handle_); }

  // co_await on a routine starts it (for the same owner) and waits until it has ended.
  struct Awaiter {
    Routine& child;
    std::shared_ptr<RoutineState> started;
    bool await_ready() { return !child.valid(); }
    bool await_suspend(Handle parent);
    void await_resume() {}
  };
  Awaiter operator co_await() && { return Awaiter{*this, nullptr}; }

 private:
  Handle handle_{};
};

// A started routine. Empty handles are allowed and do nothing.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
  [[nodiscard]] bool running() const;
  [[nodiscard]] bool empty() const { return !state_; }
  void stop();
  [[nodiscard]] const std::shared_ptr<RoutineState>& state() const { return state_; }

  struct Awaiter {
    std::shared_ptr<RoutineState> s;
    [[nodiscard]] bool await_ready() const;
    void await_suspend(Routine::Handle h) const { h.promise().wait = detail::WaitRoutine{s}; }
    void await_resume() const {}
  };
  Awaiter operator co_await() const { return Awaiter{state_}; }

 private:
  std::shared_ptr<RoutineState> state_;
};

struct WaitSeconds {
  float seconds;
  [[nodiscard]] bool await_ready() const { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const {}
};

struct WaitRealSeconds {
  float seconds;
  [[nodiscard]] bool await_ready() const { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const {}
};

struct NextFrame {
  [[nodiscard]] bool await_ready() const { return false; }
  void await_suspend(Routine::Handle h) const { h.promise().wait = detail::WaitNextFrame{}; }
  void await_resume() const {}
};

// Waits until a condition holds, tested once per frame.
struct WaitUntil {
  std::function<bool()> done;
  [[nodiscard]] bool await_ready() const { return done(); }
  void await_suspend(Routine::Handle h) const { h.promise().wait = detail::WaitPredicate{done}; }
  void await_resume() const {}
};

template <class T>
concept Operation = requires(const T& t) {
  { t.isDone() } -> std::convertible_to<bool>;
};

template <class T>
struct IsOperationPtr : std::false_type {};
template <Operation T>
struct IsOperationPtr<std::shared_ptr<T>> : std::true_type {};

// co_await on an operation (a scene load, a review request) waits until it is done.
template <class A>
decltype(auto) Routine::promise_type::await_transform(A&& a) {
  if constexpr (IsOperationPtr<std::remove_cvref_t<A>>::value) {
    auto op = a;
    return WaitUntil{[op] { return !op || op->isDone(); }};
  } else {
    return std::forward<A>(a);
  }
}

struct RoutineState {
  Routine::Handle handle{};
  std::weak_ptr<Component> owner;
  bool hasOwner = false;
  bool done = false;
  long long suspendedFrame = 0;
  ~RoutineState();
};

}  // namespace engine
