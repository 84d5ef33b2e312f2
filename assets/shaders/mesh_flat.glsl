// Flat-coloured primitive meshes (no pattern, no glow): the sun, the ambient term and the fog are
// worked out at the corners and blended across each face, so a pixel only writes its colour.
// Small meshes only (the renderer picks them): the fog of a face many metres wide needs the
// per-pixel program's distance. Drawn instanced: every copy of one primitive is one draw, each
// with its own placement and colour.
//# vertex
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;         // locations 2-5
layout(location = 6) in mat3 aNormalMatrix;  // locations 6-8
layout(location = 9) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uTowardsSun;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform vec3 uEye;
invariant gl_Position;
out vec4 vColour;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vec3 n = normalize(aNormalMatrix * aNormal);
  float diffuse = max(dot(n, uTowardsSun), 0.0);
  vec3 lit = aColor.rgb * (uAmbient + uSunColor * diffuse);
  float dist = length(uEye - world.xyz);
  float fog = clamp((dist - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1.0), 0.0, 1.0);
  vColour = vec4(mix(lit, uFogColor, fog), aColor.a);
  gl_Position = uViewProjection * world;
}
//# pass 0 lit
in vec4 vColour;
out vec4 fragColor;
void main() {
  fragColor = vColour;
}
