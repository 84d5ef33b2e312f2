#pragma once
// The game's process-wide state, reset in one place (see engine/app/process_state.h): the game
// state record and with it the live progress record, and the level records read from disk. The ad
// service's process-wide objects go with its component, which the engine's reset destroys.
// Fixtures call this, then the SDK's and the engine's.
void resetProcessState();
