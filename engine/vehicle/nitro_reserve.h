#pragma once
// A boost that keeps a reserve the driver can see. The driving HUD shows the reserve of the first
// component of the car that implements this as its nitro gauge; a car without one shows none.
namespace engine {

class NitroReserve {
 public:
  virtual ~NitroReserve() = default;
  // What is left of a full reserve, 0..1.
  [[nodiscard]] virtual float nitroReserve() const = 0;
};

}  // namespace engine
