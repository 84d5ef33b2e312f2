// The sky behind everything: a gradient from the horizon colour to the zenith colour along the
// view ray's height, fading into the fog colour below the horizon.
//# vertex
out vec2 uv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  uv = p;
  // On the far plane, so that the depth test leaves only the pixels no mesh covered.
  gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
//# pass 0 sky
in vec2 uv;
out vec4 fragColor;
uniform mat4 uInverseViewProjection;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uFogColor;
uniform vec3 uTowardsSun;
void main() {
  vec4 far = uInverseViewProjection * vec4(uv * 2.0 - 1.0, 1.0, 1.0);
  vec4 near = uInverseViewProjection * vec4(uv * 2.0 - 1.0, -1.0, 1.0);
  vec3 ray = normalize(far.xyz / far.w - near.xyz / near.w);
  float h = ray.y;
  vec3 colour = h >= 0.0 ? mix(uHorizon, uTop, pow(clamp(h, 0.0, 1.0), 0.6)) : mix(uHorizon, uFogColor, clamp(-h * 8.0, 0.0, 1.0));
  float sun = pow(max(dot(ray, uTowardsSun), 0.0), 400.0);
  colour += vec3(1.0, 0.95, 0.8) * sun;
  fragColor = vec4(colour, 1.0);
}
