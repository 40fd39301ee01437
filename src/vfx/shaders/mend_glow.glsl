// The glow behind a healing wipe: a pale green light round the card, strongest while the band
// crosses it.
uniform vec4 card;
uniform float wipe;
uniform float keep;
uniform vec2 origin;
uniform vec4 glow_tint;
uniform vec4 glow_hot;
uniform float glow_reach;
uniform float glow_power;

vec4 shade() {
  vec2 p = floor((local_pos - origin) / 2.0) * 2.0 + 1.0;
  vec2 nearest = clamp(p, card.xy, card.xy + card.zw);
  float d = length(p - nearest);
  float fall = 1.0 - clamp(d / max(glow_reach, 1.0), 0.0, 1.0);
  float crossing = 1.0 - clamp(abs(wipe - 0.6) / 0.9, 0.0, 1.0);
  float light = fall * fall * glow_power * keep * (0.35 + 0.65 * crossing);
  vec3 c = mix(glow_tint.rgb, glow_hot.rgb, fall * fall * fall);
  return vec4(c, light * 0.55);
}
