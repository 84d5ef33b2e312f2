#pragma once
// What the driving HUD points at and draws on its map. A level's components say what they are by
// deriving from these (next to engine::Component), so the HUD finds them by type: a finish volume
// or hazard renamed or rewritten keeps showing, and one that stops deriving fails the HUD's tests
// instead of blanking the HUD in silence.

// A finish point's volume: while its object is active it is a current objective, and the HUD's
// arrow and map point at the nearest one.
class FinishVolume {
 public:
  virtual ~FinishVolume() = default;
};

// A volume that loses the level or the car (a fail zone, deep water): drawn on the map in red.
class HazardVolume {
 public:
  virtual ~HazardVolume() = default;
};
