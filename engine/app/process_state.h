#pragma once
// The engine's process-wide state, reset in one place. A run of the game (or a test) leaves
// scenes, routines, clocks, input, the quit request, the focus, the open preference store, the
// UI's held pointer and the random source behind; resetProcessState() puts all of it back as a
// fresh process has it. What start-up installed stays: the modules, the scene build list and
// source, the overlays and UI layers, the assets folder, the log's sinks.
//
// Each layer has one of these (sdk::resetProcessState, the game's resetProcessState); a test
// fixture calls them, from the game's down to the engine's, instead of knowing every global.
namespace engine {

// Leaves no data directory set: a caller that needs one sets it afterwards.
void resetProcessState();

}  // namespace engine
