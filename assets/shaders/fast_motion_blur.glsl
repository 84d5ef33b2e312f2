// Camera motion blur. Each pixel is pushed back through the reprojection matrix to where it was
// on screen in the previous frame, taken at a fixed depth (about 15 m ahead, where the road and
// the cars are), and the image is smeared along that path. Pass 0 blurs into a small target;
// pass 1 blends it over the full frame where there was motion and where the mask allows.
//# common
in vec2 uv;
out vec4 fragColor;
uniform sampler2D _MainTex;
uniform mat4 _CurrentToPreviousViewProjectionMatrix;
// 1 keeps every sample on the pixel (no blur), 0 spreads them over the whole motion.
uniform float _Distance;
// The longest smear, as a fraction of the screen, so a camera cut does not smear the frame away.
const float kMaxStep = 0.06;
const float kDepth = 0.96;

vec2 motion(vec2 p) {
  vec4 prev = _CurrentToPreviousViewProjectionMatrix * vec4(p * 2.0 - 1.0, kDepth, 1.0);
  // The first frame's matrix is all zero: no previous frame, no motion.
  if (abs(prev.w) < 1e-5) return vec2(0.0);
  vec2 prevUv = prev.xy / prev.w * 0.5 + 0.5;
  vec2 v = (p - prevUv) * clamp(1.0 - _Distance, 0.0, 1.0);
  float len = length(v);
  if (len > kMaxStep) v *= kMaxStep / len;
  return v;
}

//# pass 0 blur
void main() {
  vec2 v = motion(uv);
  vec4 sum = vec4(0.0);
  const int kSamples = 8;
  for (int i = 0; i < kSamples; ++i) {
    float t = float(i) / float(kSamples - 1) - 0.5;
    sum += texture(_MainTex, clamp(uv - v * t, vec2(0.0), vec2(1.0)));
  }
  fragColor = sum / float(kSamples);
}

//# pass 1 combine
uniform sampler2D _BlurTex;
uniform sampler2D _MotionBlurMask;
void main() {
  vec4 sharp = texture(_MainTex, uv);
  vec4 blurred = texture(_BlurTex, uv);
  float amount = clamp(length(motion(uv)) * 60.0, 0.0, 1.0) * texture(_MotionBlurMask, uv).r;
  fragColor = vec4(mix(sharp.rgb, blurred.rgb, amount), 1.0);
}
