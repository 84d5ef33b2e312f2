#include "engine/render/mesh_renderer.h"

#include "engine/core/component_registry.h"
#include "engine/serial/fields.h"

DRIVETIME_ENUM_NAMES(engine::PrimitiveMesh, {engine::PrimitiveMesh::Box, "Box"},
                     {engine::PrimitiveMesh::Cylinder, "Cylinder"}, {engine::PrimitiveMesh::Sphere, "Sphere"},
                     {engine::PrimitiveMesh::Cone, "Cone"}, {engine::PrimitiveMesh::Plane, "Plane"})
DRIVETIME_ENUM_NAMES(engine::SurfacePattern, {engine::SurfacePattern::None, "None"},
                     {engine::SurfacePattern::Road, "Road"}, {engine::SurfacePattern::Grass, "Grass"},
                     {engine::SurfacePattern::Water, "Water"}, {engine::SurfacePattern::Stripes, "Stripes"},
                     {engine::SurfacePattern::Checker, "Checker"}, {engine::SurfacePattern::Sleepers, "Sleepers"},
                     {engine::SurfacePattern::Hazard, "Hazard"})

namespace engine {

DRIVETIME_REGISTER_COMPONENT(MeshRenderer)

void MeshRenderer::fields(Fields& f) {
  f("mesh", mesh);
  f("color", color);
  f("emissive", emissive);
  f("alpha", alpha);
  f("pattern", pattern);
  f("spin", spin);
}

}  // namespace engine
