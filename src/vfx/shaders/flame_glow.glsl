// The glow behind a fire: a soft light round the burning part, in the glow tint going hot near
// the flames. "origin" is the fire quad's top left inside this one.
uniform float foot;
uniform float left;
uniform float right;
uniform float height;
uniform float front;
uniform float grow;
uniform float reach;
uniform float keep;
uniform vec2 origin;
uniform vec4 glow_tint;
uniform vec4 glow_hot;
uniform float glow_reach;
uniform float glow_power;

vec4 shade() {
  // Two-pixel steps keep the light in the pixel look.
  vec2 p = floor((local_pos - origin) / 2.0) * 2.0 + 1.0;
  float x0 = max(left, front - reach), x1 = min(right, front + reach);
  if (x1 < x0) return vec4(0.0);
  float top = foot - height * grow * 0.7;
  vec2 nearest = clamp(p, vec2(x0, top), vec2(x1, foot));
  float d = length(p - nearest);
  float inside = step(d, 0.5);
  float fall = 1.0 - clamp(d / max(glow_reach, 1.0), 0.0, 1.0);
  float light = fall * fall * glow_power * keep * min(1.0, grow * 1.4);
  vec3 c = mix(glow_tint.rgb, glow_hot.rgb, fall * fall);
  return vec4(c, light * (0.55 - 0.2 * inside));
}
