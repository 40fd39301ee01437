// The glow behind running poison: a green light round the poisoned part of the card.
uniform vec4 card;
uniform float run;
uniform float keep;
uniform vec2 origin;
uniform vec4 glow_tint;
uniform vec4 glow_hot;
uniform float glow_reach;
uniform float glow_power;

vec4 shade() {
  vec2 p = floor((local_pos - origin) / 2.0) * 2.0 + 1.0;
  vec2 lo = card.xy, hi = card.xy + vec2(card.z, card.w * run);
  vec2 nearest = clamp(p, lo, hi);
  float d = length(p - nearest);
  float fall = 1.0 - clamp(d / max(glow_reach, 1.0), 0.0, 1.0);
  float light = fall * fall * glow_power * keep;
  vec3 c = mix(glow_tint.rgb, glow_hot.rgb, fall * fall * fall);
  return vec4(c, light * 0.5);
}
