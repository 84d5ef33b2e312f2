// Every UI shape from its parameters: rectangles with rounded corners, discs, rings, arrows and
// triangles, each with an outline and a fill amount (horizontal, vertical or radial), and the
// glyphs of texts from the font's atlas (coverage in the red channel, tinted by the colour).
// Distances are in pixels, so edges stay one pixel soft at any size.
//# vertex
// Each quad's parameters come with its six corners, so a run of quads is one draw.
layout(location = 0) in vec2 aCorner;  // 0..1
layout(location = 1) in vec4 aRect;    // min x, min y, max x, max y in pixels, origin top left
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aOutline;
layout(location = 4) in vec4 aShapeA;  // rotation (radians, clockwise on screen), outline width, radius, fill amount
layout(location = 5) in vec4 aShapeB;  // shape, fill, fill reversed, fill start
// A glyph (shape 6) is drawn as laid out: aRect holds this corner's position and atlas place.
uniform vec2 uScreen;
out vec2 vLocal;                       // pixels from the centre, unrotated; a glyph's atlas place
flat out vec4 vRect;
flat out vec4 vColor;
flat out vec4 vOutline;
flat out vec4 vShapeA;
flat out vec4 vShapeB;
void main() {
  vColor = aColor;
  vShapeB = aShapeB;
  if (aShapeB.x > 5.5) {
    vLocal = aRect.zw;
    vRect = vec4(0.0);
    vOutline = vec4(0.0);
    vShapeA = vec4(0.0);
    gl_Position = vec4(aRect.x / uScreen.x * 2.0 - 1.0, 1.0 - aRect.y / uScreen.y * 2.0, 0.0, 1.0);
    return;
  }
  vec2 size = aRect.zw - aRect.xy;
  vec2 centre = (aRect.xy + aRect.zw) * 0.5;
  vec2 local = (aCorner - 0.5) * size;
  // One pixel of margin so the soft edge is not cut off.
  local += sign(aCorner - 0.5) * 1.0;
  vLocal = local;
  vRect = aRect;
  vOutline = aOutline;
  vShapeA = aShapeA;
  float c = cos(aShapeA.x);
  float s = sin(aShapeA.x);
  vec2 p = centre + vec2(local.x * c - local.y * s, local.x * s + local.y * c);
  vec2 ndc = vec2(p.x / uScreen.x * 2.0 - 1.0, 1.0 - p.y / uScreen.y * 2.0);
  gl_Position = vec4(ndc, 0.0, 1.0);
}
//# pass 0 shape
in vec2 vLocal;
flat in vec4 vRect;
flat in vec4 vColor;
flat in vec4 vOutline;
flat in vec4 vShapeA;
flat in vec4 vShapeB;
out vec4 fragColor;
uniform sampler2D uAtlas;

float boxDistance(vec2 p, vec2 halfSize, float r) {
  vec2 q = abs(p) - halfSize + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

float triangleDistance(vec2 p, vec2 halfSize) {
  // An upward triangle filling the box: apex at the top centre.
  vec2 a = vec2(0.0, -halfSize.y);
  vec2 b = vec2(halfSize.x, halfSize.y);
  vec2 c = vec2(-halfSize.x, halfSize.y);
  vec2 e0 = b - a, e1 = c - b, e2 = a - c;
  vec2 v0 = p - a, v1 = p - b, v2 = p - c;
  vec2 pq0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
  vec2 pq1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
  vec2 pq2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
  float s = sign(e0.x * e2.y - e0.y * e2.x);
  vec2 d = min(min(vec2(dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),
                   vec2(dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
               vec2(dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
  return -sqrt(d.x) * sign(d.y);
}

void main() {
  int shape = int(vShapeB.x + 0.5);  // 0 rect, 1 rounded rect, 2 circle, 3 ring, 4 arrow, 5 triangle, 6 glyph
  if (shape == 6) {
    float coverage = textureLod(uAtlas, vLocal, 0.0).r;
    fragColor = vec4(vColor.rgb, vColor.a * coverage);
    return;
  }
  vec4 fillColor = vColor;
  vec4 outlineColor = vOutline;
  float outlineWidth = vShapeA.y;
  float radius = vShapeA.z;
  float fillAmount = vShapeA.w;
  int fill = int(vShapeB.y + 0.5);   // 0 none, 1 horizontal, 2 vertical, 3 radial
  bool reversed = vShapeB.z > 0.5;
  float fillStart = vShapeB.w;
  vec2 halfSize = (vRect.zw - vRect.xy) * 0.5;
  vec2 p = vLocal;
  float d;
  if (shape == 1) {
    d = boxDistance(p, halfSize, min(radius, min(halfSize.x, halfSize.y)));
  } else if (shape == 2) {
    d = length(p) - min(halfSize.x, halfSize.y);
  } else if (shape == 3) {
    float r = min(halfSize.x, halfSize.y);
    d = abs(length(p) - (r - radius * 0.5)) - radius * 0.5;
  } else if (shape == 4) {
    // An arrow pointing up: a triangle head on a shaft.
    vec2 headHalf = vec2(halfSize.x, halfSize.y * 0.5);
    float head = triangleDistance(p + vec2(0.0, halfSize.y * 0.5), headHalf);
    float shaft = boxDistance(p - vec2(0.0, halfSize.y * 0.5), vec2(halfSize.x * 0.35, halfSize.y * 0.5), 0.0);
    d = min(head, shaft);
  } else if (shape == 5) {
    d = triangleDistance(p, halfSize);
  } else {
    d = boxDistance(p, halfSize, 0.0);
  }
  float inside = clamp(0.5 - d, 0.0, 1.0);
  if (inside <= 0.0) discard;

  // Fill amount: what lies beyond the filled part is not drawn.
  vec2 t = (p + halfSize) / max(halfSize * 2.0, vec2(1.0));  // 0..1, y down
  float shown = 1.0;
  if (fill == 1) {
    float x = reversed ? 1.0 - t.x : t.x;
    shown = step(x, fillAmount);
  } else if (fill == 2) {
    float y = reversed ? t.y : 1.0 - t.y;
    shown = step(y, fillAmount);
  } else if (fill == 3) {
    // Clockwise from the top.
    float a = atan(p.x, -p.y) / 6.2831853;
    a = a < 0.0 ? a + 1.0 : a;
    a = fract(a - fillStart);
    if (reversed) a = 1.0 - a;
    shown = step(a, fillAmount);
  }
  if (shown <= 0.0) discard;

  vec4 colour = fillColor;
  if (outlineWidth > 0.0) {
    float border = clamp(d + outlineWidth + 0.5, 0.0, 1.0);
    colour = mix(fillColor, outlineColor, border);
  }
  fragColor = vec4(colour.rgb, colour.a * inside);
}
