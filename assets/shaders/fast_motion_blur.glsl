// Camera motion blur. Each pixel is pushed back through the reprojection matrix to where it was
// on screen in the previous frame, taken at a fixed depth (about 15 m ahead, where the road and
// the cars are), and the image is smeared along that path. Pass 0 blurs into a small target;
// pass 1 blends it over the full frame where there was motion and where the mask allows.
// At a fixed depth the previous frame's clip position is linear across the screen, so the
// vertex stage works it out once per corner and the pixels only divide.
//# common
uniform sampler2D _MainTex;
uniform mat4 _CurrentToPreviousViewProjectionMatrix;
// 1 keeps every sample on the pixel (no blur), 0 spreads them over the whole motion.
uniform float _Distance;
const float kDepth = 0.96;

//# vertex
out vec2 uv;
out vec4 previousClip;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  uv = p;
  previousClip = _CurrentToPreviousViewProjectionMatrix * vec4(p * 2.0 - 1.0, kDepth, 1.0);
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}

//# pass 0 blur
in vec2 uv;
in vec4 previousClip;
out vec4 fragColor;
// The longest smear, as a fraction of the screen, so a camera cut does not smear the frame away.
const float kMaxStep = 0.06;

vec2 motion() {
  // The first frame's matrix is all zero: no previous frame, no motion.
  if (abs(previousClip.w) < 1e-5) return vec2(0.0);
  vec2 prevUv = previousClip.xy / previousClip.w * 0.5 + 0.5;
  vec2 v = (uv - prevUv) * clamp(1.0 - _Distance, 0.0, 1.0);
  float len = length(v);
  if (len > kMaxStep) v *= kMaxStep / len;
  return v;
}

void main() {
  vec2 v = motion();
  vec4 sum = vec4(0.0);
  const int kSamples = 8;
  for (int i = 0; i < kSamples; ++i) {
    float t = float(i) / float(kSamples - 1) - 0.5;
    sum += texture(_MainTex, clamp(uv - v * t, vec2(0.0), vec2(1.0)));
  }
  // How much moved here, for pass 1 to blend by.
  fragColor = vec4(sum.rgb / float(kSamples), clamp(length(v) * 60.0, 0.0, 1.0));
}

//# pass 1 combine
in vec2 uv;
in vec4 previousClip;
out vec4 fragColor;
uniform sampler2D _BlurTex;
// MOTION_BLUR_MASK: the material has a mask. The default (white) mask's read is compiled out
// rather than skipped by a uniform, since a software rasteriser reads it for every pixel either way.
#ifdef MOTION_BLUR_MASK
uniform sampler2D _MotionBlurMask;
#endif
void main() {
  vec4 sharp = texture(_MainTex, uv);
  vec4 blurred = texture(_BlurTex, uv);
  float amount = blurred.a;
#ifdef MOTION_BLUR_MASK
  amount *= texture(_MotionBlurMask, uv).r;
#endif
  fragColor = vec4(mix(sharp.rgb, blurred.rgb, amount), 1.0);
}
