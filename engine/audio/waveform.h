#pragma once
// The tone a synthesised clip is made of, and the mix a clip is heard in: effects and music have
// a volume each (the player's two sliders), under the master volume and the global pause.
namespace engine {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

enum class AudioOutput { Effects, Music };

}  // namespace engine
