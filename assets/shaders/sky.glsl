// The sky: a dome round the camera, horizon to zenith along the view ray's height, fog below the
// horizon and a soft sun. Its own program, as it covers most of a frame's pixels: a pixel reads
// one direction and runs nothing else.
//# vertex
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
invariant gl_Position;
out vec3 vRay;
void main() {
  vRay = aPosition;
  gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0));
}
//# pass 0 sky
in vec3 vRay;
out vec4 fragColor;
uniform vec3 uTowardsSun;
uniform vec3 uFogColor;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
void main() {
  vec3 ray = normalize(vRay);
  float h = ray.y;
  vec3 sky = mix(uSkyHorizon, uSkyTop, sqrt(clamp(h, 0.0, 1.0)));
  vec3 below = mix(uSkyHorizon, uFogColor, clamp(-h * 8.0, 0.0, 1.0));
  vec3 colour = h >= 0.0 ? sky : below;
  colour += vec3(1.0, 0.95, 0.8) * smoothstep(0.9975, 0.9995, dot(ray, uTowardsSun));
  fragColor = vec4(colour, 1.0);
}
