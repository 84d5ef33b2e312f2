// Primitive meshes under one sun, an ambient term and distance fog, with the procedural surfaces
// that MeshRenderer.pattern names. Patterns work in the mesh's own coordinates times its world
// scale, so a stripe is as wide in metres on a long road as on a short one.
// The device builds one program of this for each pattern, plain and glowing, defining PATTERN
// and EMISSIVE in front: a software rasteriser works out every side of a branch for every pixel,
// so a pattern picked by a uniform made every surface pay for all of them.
//# vertex
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec3 uScale;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
// The same depth as mesh_flat's for the same corner, so the two programs' faces meet cleanly.
invariant gl_Position;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = normalize(uNormalMatrix * aNormal);
  vLocal = aPosition * uScale;
  gl_Position = uViewProjection * world;
}
//# pass 0 lit
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
out vec4 fragColor;
uniform vec4 uColor;
#ifndef PATTERN
#define PATTERN 0
#endif
#ifndef EMISSIVE
#define EMISSIVE 0
#endif
const int kPattern = PATTERN;  // 0 none, 1 road, 2 grass, 3 water, 4 stripes, 5 checker, 7 sleepers,
                               // 8 hazard
const float kEmissive = float(EMISSIVE);
uniform vec3 uTowardsSun;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform vec3 uEye;
uniform float uTime;
uniform vec3 uScale;

float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }

vec3 surface(vec3 base) {
  if (kPattern == 1) {
    // Asphalt with white edge lines and a dashed centre line along the road's length (Z).
    float halfWidth = uScale.x * 0.5;
    float x = abs(vLocal.x);
    float edge = step(halfWidth - 0.45, x) * step(x, halfWidth - 0.25);
    float dash = step(x, 0.08) * step(fract(vLocal.z / 6.0), 0.5);
    float grain = hash(floor(vLocal.xz * 4.0)) * 0.05;
    return mix(base + grain, vec3(0.92), max(edge, dash));
  }
  if (kPattern == 2) {
    float n = hash(floor(vLocal.xz * 0.5)) * 0.10 + hash(floor(vLocal.xz * 2.0)) * 0.05;
    return base * (0.92 + n);
  }
  if (kPattern == 3) {
    float w = sin(vLocal.x * 1.3 + uTime * 1.7) * sin(vLocal.z * 1.1 - uTime * 1.3);
    return base + vec3(0.06, 0.10, 0.14) * w;
  }
  if (kPattern == 4) {
    float band = step(0.5, fract((vLocal.x + vLocal.z) * 0.5));
    return mix(base, vec3(0.95), band);
  }
  if (kPattern == 5) {
    vec2 cell = floor(vLocal.xz * 1.0);
    return mix(vec3(0.08), vec3(0.95), mod(cell.x + cell.y, 2.0));
  }
  if (kPattern == 7) {
    // A track bed: grey ballast with a wooden sleeper every 0.9 m along the track (Z).
    float grain = hash(floor(vLocal.xz * 6.0)) * 0.12;
    float sleeper = step(fract(vLocal.z / 0.9), 0.32) * step(abs(vLocal.x), 1.3);
    return mix(base * (0.88 + grain), vec3(0.36, 0.25, 0.16), sleeper);
  }
  if (kPattern == 8) {
    // Hazard bands: the base colour and near black at 45 degrees over every face, 0.5 m each, the
    // mark of a dangerous edge that reads without its colour.
    float band = step(0.5, fract((vLocal.x + vLocal.y + vLocal.z) * 1.0));
    return mix(base, vec3(0.05), band);
  }
  return base;
}

void main() {
  vec3 base = surface(uColor.rgb);
  vec3 n = normalize(vNormal);
  float diffuse = max(dot(n, uTowardsSun), 0.0);
  vec3 lit = base * (uAmbient + uSunColor * diffuse);
  // Emissive surfaces glow at their own colour, a little brighter at grazing angles.
  vec3 colour = lit;
  float rim = 0.0;
  if (kEmissive > 0.5) {
    vec3 viewDir = normalize(uEye - vWorld);
    rim = 1.0 - abs(dot(n, viewDir));
    colour = base * (1.1 + 0.6 * rim + 0.15 * sin(uTime * 4.0));
  }
  float dist = length(uEye - vWorld);
  float fog = clamp((dist - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1.0), 0.0, 1.0);
  colour = mix(colour, uFogColor, fog * (1.0 - 0.7 * kEmissive));
  float alpha = uColor.a;
  if (kEmissive > 0.5 && alpha < 1.0) alpha *= 0.6 + 0.4 * rim;
  fragColor = vec4(colour, alpha);
}
