#pragma once
// The SDK stand-ins' process-wide state, reset in one place (see engine/app/process_state.h): the
// ad SDK's settings (configuration file, seed, event delivery), the review service with its
// scripted outcomes, and the reward scheduler's clock, back on the system clock.
namespace sdk {

void resetProcessState();

}  // namespace sdk
