#pragma once
// A MeshRenderer draws one primitive mesh (box, cylinder, sphere, cone or plane, each of unit size
// centred on its object) with one flat colour under the scene's sun, ambient light and fog, scaled
// and placed by the object's transform. Nothing is textured: a `pattern` asks the shader for a
// procedural surface (painted road, water, warning stripes) instead. The firm rule: what is drawn
// comes only from these fields and the transform, so a headless run and a window agree on the scene.
#include "engine/core/color.h"
#include "engine/core/component.h"

namespace engine {

enum class PrimitiveMesh { Box, Cylinder, Sphere, Cone, Plane };
// Procedural surfaces the shader paints in the mesh's own coordinates (6 is the sky dome's).
enum class SurfacePattern { None, Road, Grass, Water, Stripes, Checker, Sleepers = 7, Hazard = 8 };

class MeshRenderer : public Component {
  DRIVETIME_COMPONENT_TYPE(MeshRenderer)

 public:
  // Box: 1 x 1 x 1. Cylinder and cone: diameter 1, height 1 along Y. Sphere: diameter 1.
  // Plane: 1 x 1 in X and Z, facing +Y.
  PrimitiveMesh mesh = PrimitiveMesh::Box;
  Color color = Color::white();
  // Glowing objects are unlit and bright (finish columns, lamps, nitro flames).
  bool emissive = false;
  // Below 1 the object is translucent and drawn after every opaque object, farthest first.
  float alpha = 1.0F;
  SurfacePattern pattern = SurfacePattern::None;
  // Wheels and the like turn about their own X axis with the distance travelled (set by code).
  float spin = 0.0F;

  void fields(Fields& f) override;

  [[nodiscard]] bool translucent() const { return alpha < 0.999F; }
};

}  // namespace engine
