// Poison running down a card ("card": x, y, w, h inside the quad): uneven runs reach "run" of
// its height, each with a bright head, a darker body and an ink rim; "keep" fades the whole.
uniform vec4 ink;
uniform vec4 dark;
uniform vec4 mid;
uniform vec4 light;
uniform vec4 core;
uniform vec4 card;
uniform float seed;
uniform float run;
uniform float keep;
uniform float t;

float hash(float n) { return fract(sin(n * 127.1 + seed * 311.7) * 43758.5453); }

float reach_of(float col) {
  // Runs of one to three columns share a length; some run far, most stop short.
  float group = floor(col / 3.0);
  return card.w > 0.0 ? (0.35 + 0.65 * hash(group)) * (0.7 + 0.3 * hash(col + 17.0)) : 0.0;
}

vec4 shade() {
  vec2 px = floor(local_pos);
  vec2 q = px - card.xy;
  if (q.x < 0.0 || q.x >= card.z || q.y < 0.0 || q.y >= card.w) return vec4(0.0);
  float col = floor(q.x / 2.0);
  float beat = floor(t / 0.05 + 0.5);
  float len = floor(card.w * run * reach_of(col)) + 3.0;
  float here = q.y;
  if (here > len) return vec4(0.0);
  // Rim: the neighbour column is shorter here.
  float left_len = floor(card.w * run * reach_of(floor((q.x - 1.0) / 2.0))) + 3.0;
  float right_len = floor(card.w * run * reach_of(floor((q.x + 1.0) / 2.0))) + 3.0;
  bool rim = here > min(left_len, right_len) || here >= len - 0.5;
  float depth = here / max(len, 1.0);
  vec4 c = dark;
  if (rim) c = ink;
  else if (len - here < 2.5) c = mod(beat + col, 2.0) < 1.0 ? core : light;
  else if (depth > 0.6) c = mid;
  else if (hash(col * 3.0 + floor(here / 3.0) + beat) > 0.86) c = light;
  return vec4(c.rgb, 0.9 * keep);
}
