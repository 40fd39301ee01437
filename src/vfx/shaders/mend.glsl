// Healing over a card ("card": x, y, w, h inside the quad): a bright band wipes across it
// ("wipe" passes 1 when it has crossed) leaving a green sheen, then a ring spreads from its
// edge ("ring" its step, -1 for none); "keep" fades the whole.
uniform vec4 ink;
uniform vec4 mid;
uniform vec4 light;
uniform vec4 core;
uniform vec4 card;
uniform float seed;
uniform float wipe;
uniform float ring;
uniform float keep;
uniform float t;

float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7)) + seed) * 43758.5453); }

vec4 shade() {
  vec2 px = floor(local_pos);
  vec2 q = px - card.xy;
  bool on_card = q.x >= 0.0 && q.x < card.z && q.y >= 0.0 && q.y < card.w;
  // The ring: a one-pixel outline spreading outward from the card's edge, fading as it goes.
  if (ring >= 0.0) {
    float out_x = max(-q.x - 1.0, q.x - card.z);
    float out_y = max(-q.y - 1.0, q.y - card.w);
    float out_d = max(out_x, out_y) + 1.0;
    float at = 1.0 + ring * 1.4;
    if (!on_card && abs(out_d - at) < 0.75) {
      vec4 c = ring < 2.5 ? core : light;
      return vec4(c.rgb, (1.0 - ring / 6.5) * keep);
    }
  }
  if (!on_card) return vec4(0.0);
  // The wipe runs along the diagonal from the top left.
  float along = (q.x + q.y * 0.6) / max(1.0, card.z + card.w * 0.6);
  float front = wipe;
  float d = front - along;
  float beat = floor(t / 0.05 + 0.5);
  if (d < 0.0) return vec4(0.0);
  if (d < 0.05) return vec4(core.rgb, 0.95 * keep);
  if (d < 0.12) return vec4(light.rgb, 0.85 * keep);
  // Behind the band a green sheen, fading as the wipe runs on, with little crosses of light
  // rising through it beat by beat.
  vec2 cell = floor((q + vec2(0.0, beat)) / 7.0);
  vec2 in_cell = mod(q + vec2(0.0, beat), 7.0);
  if (hash(cell) > 0.72) {
    vec2 c = floor(vec2(1.0 + hash(cell + 5.0) * 4.0, 1.0 + hash(cell + 9.0) * 4.0));
    vec2 o = abs(in_cell - c);
    if ((o.x < 0.5 && o.y < 1.5) || (o.y < 0.5 && o.x < 1.5))
      return vec4((o.x + o.y < 0.5 ? core : light).rgb, 0.9 * keep);
  }
  float sheen = clamp(0.55 - d * 0.3, 0.12, 0.55);
  return vec4(mix(mid.rgb, light.rgb, 0.2 * (1.0 - d)), sheen * keep);
}
