// Every UI shape from its parameters: rectangles with rounded corners, discs, rings, arrows and
// triangles, each with an outline and a fill amount (horizontal, vertical or radial). Distances
// are in pixels, so edges stay one pixel soft at any size.
//# vertex
layout(location = 0) in vec2 aCorner;  // 0..1
uniform vec4 uRect;                    // min x, min y, max x, max y in pixels, origin top left
uniform vec2 uScreen;
uniform float uRotation;               // radians, clockwise on screen
out vec2 vLocal;                       // pixels from the centre, unrotated
void main() {
  vec2 size = uRect.zw - uRect.xy;
  vec2 centre = (uRect.xy + uRect.zw) * 0.5;
  vec2 local = (aCorner - 0.5) * size;
  // One pixel of margin so the soft edge is not cut off.
  local += sign(aCorner - 0.5) * 1.0;
  vLocal = local;
  float c = cos(uRotation);
  float s = sin(uRotation);
  vec2 p = centre + vec2(local.x * c - local.y * s, local.x * s + local.y * c);
  vec2 ndc = vec2(p.x / uScreen.x * 2.0 - 1.0, 1.0 - p.y / uScreen.y * 2.0);
  gl_Position = vec4(ndc, 0.0, 1.0);
}
//# pass 0 shape
in vec2 vLocal;
out vec4 fragColor;
uniform vec4 uRect;
uniform vec4 uColor;
uniform vec4 uOutline;
uniform float uOutlineWidth;
uniform int uShape;     // 0 rect, 1 rounded rect, 2 circle, 3 ring, 4 arrow, 5 triangle
uniform float uRadius;
uniform int uFill;      // 0 none, 1 horizontal, 2 vertical, 3 radial
uniform float uFillAmount;
uniform int uFillReversed;
uniform float uFillStart;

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
  vec2 halfSize = (uRect.zw - uRect.xy) * 0.5;
  vec2 p = vLocal;
  float d;
  if (uShape == 1) {
    d = boxDistance(p, halfSize, min(uRadius, min(halfSize.x, halfSize.y)));
  } else if (uShape == 2) {
    d = length(p) - min(halfSize.x, halfSize.y);
  } else if (uShape == 3) {
    float r = min(halfSize.x, halfSize.y);
    d = abs(length(p) - (r - uRadius * 0.5)) - uRadius * 0.5;
  } else if (uShape == 4) {
    // An arrow pointing up: a triangle head on a shaft.
    vec2 headHalf = vec2(halfSize.x, halfSize.y * 0.5);
    float head = triangleDistance(p + vec2(0.0, halfSize.y * 0.5), headHalf);
    float shaft = boxDistance(p - vec2(0.0, halfSize.y * 0.5), vec2(halfSize.x * 0.35, halfSize.y * 0.5), 0.0);
    d = min(head, shaft);
  } else if (uShape == 5) {
    d = triangleDistance(p, halfSize);
  } else {
    d = boxDistance(p, halfSize, 0.0);
  }
  float inside = clamp(0.5 - d, 0.0, 1.0);
  if (inside <= 0.0) discard;

  // Fill amount: what lies beyond the filled part is not drawn.
  vec2 t = (p + halfSize) / max(halfSize * 2.0, vec2(1.0));  // 0..1, y down
  float shown = 1.0;
  if (uFill == 1) {
    float x = uFillReversed == 1 ? 1.0 - t.x : t.x;
    shown = step(x, uFillAmount);
  } else if (uFill == 2) {
    float y = uFillReversed == 1 ? t.y : 1.0 - t.y;
    shown = step(y, uFillAmount);
  } else if (uFill == 3) {
    // Clockwise from the top.
    float a = atan(p.x, -p.y) / 6.2831853;
    a = a < 0.0 ? a + 1.0 : a;
    a = fract(a - uFillStart);
    if (uFillReversed == 1) a = 1.0 - a;
    shown = step(a, uFillAmount);
  }
  if (shown <= 0.0) discard;

  vec4 colour = uColor;
  if (uOutlineWidth > 0.0) {
    float border = clamp(d + uOutlineWidth + 0.5, 0.0, 1.0);
    colour = mix(uColor, uOutline, border);
  }
  fragColor = vec4(colour.rgb, colour.a * inside);
}
