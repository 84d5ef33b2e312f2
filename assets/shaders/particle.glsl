// Particles as soft round billboards facing the camera, blended additively so sprays glow.
//# vertex
layout(location = 0) in vec3 aCentre;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in float aSize;
layout(location = 3) in vec4 aColor;
uniform mat4 uView;
uniform mat4 uProjection;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vec4 viewPos = uView * vec4(aCentre, 1.0);
  viewPos.xy += aCorner * aSize * 0.5;
  vCorner = aCorner;
  vColor = aColor;
  gl_Position = uProjection * viewPos;
}
//# pass 0 additive
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float falloff = clamp(1.0 - dot(vCorner, vCorner), 0.0, 1.0);
  fragColor = vec4(vColor.rgb * vColor.a * falloff, falloff * vColor.a);
}
