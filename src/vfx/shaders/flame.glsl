// Fire standing on the row "foot" between "left" and "right", at most "height" tall scaled by
// "grow"; only the part within "reach" of "front" burns. Tongues flicker by beat.
uniform vec4 ink;
uniform vec4 dark;
uniform vec4 mid;
uniform vec4 light;
uniform vec4 core;
uniform float foot;
uniform float left;
uniform float right;
uniform float height;
uniform float front;
uniform float seed;
uniform float grow;
uniform float reach;
uniform float keep;
uniform float t;

float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }

float noise(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  float a = hash(i), b = hash(i + vec2(1.0, 0.0));
  float c = hash(i + vec2(0.0, 1.0)), d = hash(i + vec2(1.0, 1.0));
  return mix(mix(a, b, u.x), mix(c, d, u.x), u.y);
}

vec4 shade() {
  vec2 px = floor(local_pos);
  float up = foot - px.y;
  float off = abs(px.x + 0.5 - front);
  if (px.x < left || px.x > right || up < 0.0 || off > reach) return vec4(0.0);
  float beat = floor(t / 0.05 + 0.5);
  float col = floor(px.x / 2.0);
  // Each two-pixel column is a tongue whose height wavers from beat to beat.
  float tongue = 0.45 + 0.55 * noise(vec2(col * 0.61 + seed * 7.3, beat * 0.83 + seed * 1.7));
  tongue *= 0.8 + 0.2 * sin(col * 1.9 + beat * 1.4 + seed);
  float edge = clamp(min(px.x - left, right - px.x) / 7.0, 0.25, 1.0);
  float front_edge = clamp((reach - off) / 12.0, 0.15, 1.0);
  float h = max(2.0, height * grow * tongue * edge * front_edge);
  if (up > h) return vec4(0.0);
  float heat = 1.0 - up / h + (hash(px + vec2(beat, seed)) - 0.5) * 0.22;
  // Hot at the foot's middle, cooler at the sides.
  heat *= 0.75 + 0.25 * edge;
  vec4 c = ink;
  if (heat > 0.82) c = core;
  else if (heat > 0.62) c = light;
  else if (heat > 0.4) c = mid;
  else if (heat > 0.17) c = dark;
  return vec4(c.rgb, keep);
}
