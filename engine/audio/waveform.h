#pragma once
// The tone a synthesised clip is made of.
namespace engine {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

}  // namespace engine
