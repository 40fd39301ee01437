/*
 * Turns tone settings and note lists into mono sample buffers. Each voice fills a new buffer:
 * pluck runs noise round a tuned delay line, bowed and flute follow a shared level and pitch
 * track, and the percussion voices add decaying partials or square waves to filtered noise.
 * Callers combine the results with mix, while reverb, finish and normalise work on a whole buffer
 * afterwards. A voice keeps nothing between calls; what carries over is the state of the caller's
 * generator, so the number of draws a voice makes affects every sound made after it.
 */
#include "tools/sfxgen/synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace synth {

namespace {

// Held below half the sample rate, and above zero, so that sin(w) in the filter formulas stays
// positive and the filters stay stable.
double _clamp_hz(double hz) { return std::clamp(hz, 10.0, RATE * 0.45); }

// The correction for a saw wave's jump, spread over one step on each side of it. At t = 0 the raw
// saw is -1 and this returns -1, so the difference is 0, the middle of the jump. The two branches
// must not overlap, so dt has to stay below 0.5.
double _poly_blep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// Per-sample level and pitch of a monophonic phrase: level eases toward the sounding note's
// gain (attack or release speed), the pitch slides when a note follows while still sounding.
struct PhraseTrack {
  std::vector<float> level;
  std::vector<float> hz;
  std::vector<float> since;  // seconds since the current note began
};

PhraseTrack _track_phrase(const std::vector<Note>& phrase, double attack, double release, double glide, size_t length) {
  PhraseTrack tr;
  tr.level.assign(length, 0.f);
  tr.hz.assign(length, 0.f);
  tr.since.assign(length, 0.f);
  std::vector<float> target_gain(length, 0.f), target_hz(length, 0.f), start(length, -1.f);
  for (const Note& n : phrase) {
    // Where notes overlap, the later one in the phrase wins, which keeps the voice to one pitch at
    // a time. start stays -1 in the rests.
    size_t a = frames(n.at), b = std::min(length, frames(n.at + n.dur));
    for (size_t i = a; i < b; ++i) {
      target_gain[i] = float(n.gain);
      target_hz[i] = float(n.hz);
      start[i] = float(n.at);
    }
  }
  // The time constant is a third of the given time, so 95% of a change is done when that time is
  // up (1 - e^-3). The 2 ms floor keeps the divisor above zero.
  double k_att = 1.0 - std::exp(-1.0 / (std::max(attack, 0.002) * RATE / 3.0));
  double k_rel = 1.0 - std::exp(-1.0 / (std::max(release, 0.002) * RATE / 3.0));
  double k_glide = 1.0 - std::exp(-1.0 / (std::max(glide, 0.002) * RATE / 3.0));
  double lv = 0, f = 0, last_hz = 0;
  float begun = 0;
  for (size_t i = 0; i < length; ++i) {
    double tg = target_gain[i];
    if (target_hz[i] > 0) {
      if (start[i] != begun && i > 0 && start[i] >= 0) begun = start[i];
      // From near silence the pitch jumps straight to the note; a slide there would be heard as a
      // swoop out of the rest.
      if (lv < 0.02 || f <= 0) f = target_hz[i];
      last_hz = target_hz[i];
      // A short dip where the bow changes direction or the player tongues a new note.
      double t_in = double(i) / RATE - begun;
      if (t_in < 0.03 && i > 0 && target_hz[i - 1] > 0) tg *= 0.8;
    }
    lv += (tg - lv) * (tg > lv ? k_att : k_rel);
    if (last_hz > 0) f += (last_hz - f) * k_glide;
    tr.level[i] = float(lv);
    tr.hz[i] = float(f);
    tr.since[i] = float(double(i) / RATE - begun);
  }
  return tr;
}

size_t _phrase_length(const std::vector<Note>& phrase, double release) {
  double end = 0;
  for (const Note& n : phrase) end = std::max(end, n.at + n.dur);
  // Four release times are twelve time constants of the fade, and e^-12 is about 6e-6, below the
  // 1e-5 under which bowed and flute write nothing. Even an empty phrase gets a length here, so
  // those two test for that themselves.
  return frames(end + release * 4 + 0.02);
}

}  // namespace

// Negative times become zero instead of wrapping to a huge unsigned count.
size_t frames(double seconds) { return seconds <= 0 ? 0 : size_t(std::llround(seconds * RATE)); }

Samples silence(double seconds) { return Samples(frames(seconds), 0.f); }

void mix(Samples& into, const Samples& part, double at, double gain) {
  size_t off = frames(at);
  if (into.size() < off + part.size()) into.resize(off + part.size(), 0.f);
  for (size_t i = 0; i < part.size(); ++i) into[off + i] += float(part[i] * gain);
}

void scale(Samples& s, double gain) {
  for (float& x : s) x = float(x * gain);
}

double midi_hz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

double note_midi(std::string_view name) {
  // Octave numbers change at C, so A and B sit high in the table: A4 is 12 * (4 + 1) + 9 = 69 and
  // F#4 is 60 + 5 + 1 = 66. A malformed name gives -1.
  static constexpr std::array<int, 7> STEPS = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2) return -1;
  char letter = name[0];
  if (letter < 'A' || letter > 'G') return -1;
  int semis = STEPS[size_t(letter - 'A')];
  size_t i = 1;
  while (i < name.size() && (name[i] == '#' || name[i] == 'b')) {
    semis += name[i] == '#' ? 1 : -1;
    ++i;
  }
  if (i >= name.size()) return -1;
  int octave = 0;
  bool negative = false;
  if (name[i] == '-') {
    negative = true;
    ++i;
  }
  if (i >= name.size()) return -1;
  for (; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return -1;
    octave = octave * 10 + (name[i] - '0');
  }
  if (negative) octave = -octave;
  return 12.0 * (octave + 1) + semis;
}

double note_hz(std::string_view name) {
  double m = note_midi(name);
  return m < 0 ? 0.0 : midi_hz(m);
}

float white(Rng& rng) { return float(rng.real() * 2.0 - 1.0); }

// ---- Biquad ----

void Biquad::_set(double b0, double b1, double b2, double a0, double a1, double a2) {
  // Only the coefficients change, not the stored samples, so a filter can be retuned while it
  // runs, as noise_sweep does. Dividing by a0 here spares run the division.
  b0_ = b0 / a0;
  b1_ = b1 / a0;
  b2_ = b2 / a0;
  a1_ = a1 / a0;
  a2_ = a2 / a0;
}

void Biquad::lowpass(double hz, double q) {
  double w = 2 * PI * _clamp_hz(hz) / RATE, c = std::cos(w), al = std::sin(w) / (2 * q);
  _set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + al, -2 * c, 1 - al);
}

void Biquad::highpass(double hz, double q) {
  double w = 2 * PI * _clamp_hz(hz) / RATE, c = std::cos(w), al = std::sin(w) / (2 * q);
  _set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + al, -2 * c, 1 - al);
}

void Biquad::bandpass(double hz, double q) {
  double w = 2 * PI * _clamp_hz(hz) / RATE, c = std::cos(w), al = std::sin(w) / (2 * q);
  _set(al, 0, -al, 1 + al, -2 * c, 1 - al);
}

void Biquad::peak(double hz, double q, double gain_db) {
  double a = std::pow(10.0, gain_db / 40.0);
  double w = 2 * PI * _clamp_hz(hz) / RATE, c = std::cos(w), al = std::sin(w) / (2 * q);
  _set(1 + al * a, -2 * c, 1 - al * a, 1 + al / a, -2 * c, 1 - al / a);
}

void Biquad::highshelf(double hz, double gain_db) {
  double a = std::pow(10.0, gain_db / 40.0);
  double w = 2 * PI * _clamp_hz(hz) / RATE, c = std::cos(w);
  double al = std::sin(w) / 2 * std::sqrt(2.0), sa = 2 * std::sqrt(a) * al;
  _set(a * ((a + 1) + (a - 1) * c + sa), -2 * a * ((a - 1) + (a + 1) * c), a * ((a + 1) + (a - 1) * c - sa),
       (a + 1) - (a - 1) * c + sa, 2 * ((a - 1) - (a + 1) * c), (a + 1) - (a - 1) * c - sa);
}

float Biquad::run(float x) {
  double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return float(y);
}

void Biquad::process(Samples& s) {
  for (float& x : s) x = run(x);
}

// ---- Voices ----

Samples pluck(double hz, double seconds, const PluckTone& tone, Rng& rng) {
  Samples out(frames(seconds), 0.f);
  if (out.empty()) return out;
  hz = std::clamp(hz, 30.0, RATE / 5.0);
  double s = std::clamp(tone.damp, 0.05, 0.5);
  // One trip round the loop must last a period. The averaging filter below delays by about s
  // samples, the line by n and the all-pass by frac. With RATE / hz = 100.1 and s = 0.3, d is
  // 99.8, n 99, frac 0.8 and c 0.11.
  double d = RATE / hz - s;
  auto n = size_t(std::floor(d));
  double frac = d - double(n);
  // A fraction near zero would push c towards 1, where the all-pass rings for long, so one sample
  // moves from the line to the fraction: d = 99.1 gives n = 98 and frac = 1.1.
  if (frac < 0.2 && n > 2) {
    --n;
    frac += 1.0;
  }
  double c = (1 - frac) / (1 + frac);
  // Loss per trip, chosen so that the hz trips a second add up to 60 dB (a factor of 10^-3) after
  // `decay` seconds.
  double rho = std::pow(10.0, -3.0 / (std::max(tone.decay, 0.05) * hz));

  // The excitation: noise shaped by how hard the string is plucked and where.
  std::vector<double> line(n);
  double a = 0.08 + 0.9 * std::clamp(tone.bright, 0.0, 1.0), y = 0;
  for (double& v : line) {
    y += a * (white(rng) - y);
    v = y;
  }
  auto p = size_t(std::clamp(tone.position, 0.02, 0.5) * double(n));
  std::vector<double> shaped(line);
  // Subtracting the noise from p samples earlier weakens the harmonics that have a node at the
  // plucking point.
  for (size_t i = p; i < n; ++i) shaped[i] -= line[i - p];
  double mean = 0, peak = 1e-9;
  // A constant offset would circulate in the loop as a slowly fading DC, so it is removed; scaling
  // to a peak of 1 then makes the starting level independent of the noise drawn.
  for (double v : shaped) mean += v;
  mean /= double(n);
  for (double& v : shaped) {
    v -= mean;
    peak = std::max(peak, std::abs(v));
  }
  for (double& v : shaped) v /= peak;

  size_t idx = 0;
  double prev = 0, ap_x1 = 0, ap_y1 = 0;
  for (float& o : out) {
    // The sample is heard first, then replaced by its damped and slightly delayed self for the
    // next trip, which is why high harmonics die before low ones.
    double cur = shaped[idx];
    double lp = ((1 - s) * cur + s * prev) * rho;
    prev = cur;
    double ap = c * lp + ap_x1 - c * ap_y1;
    ap_x1 = lp;
    ap_y1 = ap;
    shaped[idx] = ap;
    o = float(cur);
    idx = (idx + 1) % n;
  }
  fade_edges(out, 0.0008, std::min(0.04, seconds * 0.3));
  return out;
}

Samples bowed(const std::vector<Note>& phrase, const BowTone& tone, Rng& rng) {
  size_t length = _phrase_length(phrase, tone.release);
  if (phrase.empty() || length == 0) return {};
  PhraseTrack tr = _track_phrase(phrase, tone.attack, tone.release, tone.glide, length);
  Samples out(length, 0.f);
  double phase = 0, vib_phase = rng.real();
  Biquad noise_band;
  noise_band.bandpass(2600, 0.8);
  for (size_t i = 0; i < length; ++i) {
    double lv = tr.level[i];
    // Silent samples are skipped before any noise is drawn, so the number of draws depends on how
    // long the phrase sounds.
    if (lv < 1e-5) continue;
    // Vibrato waits 0.12 s and is full at 0.47 s, so short notes stay straight.
    double depth = tone.vibrato * std::clamp((tr.since[i] - 0.12) / 0.35, 0.0, 1.0);
    vib_phase += 5.6 / RATE;
    double f = tr.hz[i] * (1.0 + depth * std::sin(2 * PI * vib_phase));
    double dt = std::min(f / RATE, 0.45);
    phase += dt;
    if (phase >= 1) phase -= 1;
    double saw = 2 * phase - 1 - _poly_blep(phase, dt);
    double bow_noise = noise_band.run(white(rng)) * 0.35;
    out[i] = float(lv * (saw + bow_noise));
  }
  Biquad hp, body1, body2, lp1, lp2;
  hp.highpass(170, 0.7);
  body1.peak(tone.body_hz, 1.3, 9);
  body2.peak(tone.body_hz * 2.4, 2.0, 5);
  lp1.lowpass(4200, 0.6);
  lp2.lowpass(6000, 0.7);
  for (float& x : out) x = lp2.run(lp1.run(body2.run(body1.run(hp.run(x))))) * 0.3f;
  return out;
}

Samples flute(const std::vector<Note>& phrase, const FluteTone& tone, Rng& rng) {
  size_t length = _phrase_length(phrase, tone.release);
  if (phrase.empty() || length == 0) return {};
  PhraseTrack tr = _track_phrase(phrase, tone.attack, tone.release, 0.02, length);
  Samples out(length, 0.f);
  double phase = 0, vib_phase = rng.real();
  Biquad breath_band;
  breath_band.bandpass(1800, 0.6);
  for (size_t i = 0; i < length; ++i) {
    double lv = tr.level[i];
    double br = breath_band.run(white(rng));
    if (lv < 1e-5) continue;
    double depth = tone.vibrato * std::clamp((tr.since[i] - 0.18) / 0.4, 0.0, 1.0);
    vib_phase += 5.2 / RATE;
    double f = tr.hz[i] * (1.0 + depth * std::sin(2 * PI * vib_phase));
    phase += f / RATE;
    if (phase >= 1) phase -= 1;
    double w = 2 * PI * phase;
    double tonal = std::sin(w) + 0.28 * std::sin(2 * w) + 0.1 * std::sin(3 * w);
    // The membrane's buzz lives in the upper partials, kept below the top of the band.
    double buzz = 0;
    for (int h = 4; h <= 7; ++h)
      if (f * h < RATE * 0.42) buzz += std::sin(h * w) / h;
    double chiff = tr.since[i] < 0.05 ? (1.0 - tr.since[i] / 0.05) * 0.6 : 0.0;
    out[i] = float(lv * (tonal + tone.buzz * 2.5 * buzz + (tone.breath + chiff) * br * 2.0));
  }
  Biquad lp;
  lp.lowpass(7000, 0.7);
  for (float& x : out) x = lp.run(x) * 0.35f;
  return out;
}

Samples drum(const DrumTone& tone, Rng& rng) {
  Samples out(frames(tone.decay * 5 + 0.06), 0.f);
  Biquad click_band, skin_lp, snare_hp;
  click_band.bandpass(2400, 0.9);
  skin_lp.lowpass(700, 0.7);
  snare_hp.highpass(1800, 0.7);
  double phase = 0, phase2 = 0.3;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = double(i) / RATE;
    // The skin starts sharp and settles with an 18 ms time constant: hz = 100 and sweep = 1 give
    // 200 Hz at the stroke and 137 Hz after 18 ms.
    double f = tone.hz * (1 + tone.sweep * std::exp(-t / 0.018));
    phase += f / RATE;
    phase2 += f * 1.59 / RATE;
    double body = std::sin(2 * PI * phase) * std::exp(-t / tone.decay);
    double mode2 = std::sin(2 * PI * phase2) * 0.35 * std::exp(-t / (tone.decay * 0.45));
    // One noise value feeds all three filters, so a sample takes one draw whatever the tone.
    double n = white(rng);
    double click = click_band.run(float(n)) * tone.click * 2.5 * std::exp(-t / 0.006);
    double skin = skin_lp.run(float(n)) * tone.skin * std::exp(-t / 0.05);
    double snare = snare_hp.run(float(n)) * tone.snare * std::exp(-t / 0.11);
    out[i] = float(body + mode2 + click + skin + snare);
  }
  fade_edges(out, 0.0005, 0.02);
  return out;
}

Samples gong(const GongTone& tone, Rng& rng) {
  static constexpr std::array<double, 12> RATIO = {1.0, 1.48, 1.98, 2.44, 2.99, 3.57, 4.09, 4.66, 5.3, 6.02, 6.88, 7.6};
  static constexpr std::array<double, 12> LEVEL = {1.0, 0.7, 0.55, 0.5, 0.42, 0.35, 0.3, 0.25, 0.2, 0.16, 0.12, 0.1};
  static constexpr std::array<double, 12> LAST = {1.0, 0.85, 0.7, 0.6, 0.52, 0.45, 0.4, 0.35, 0.3, 0.26, 0.22, 0.2};
  Samples out(frames(std::min(tone.decay * 3.5, 6.0) + 0.05), 0.f);
  std::array<double, 24> phase{};
  for (double& p : phase) p = rng.real();
  double tilt = 0.5 + 0.5 * std::clamp(tone.bright, 0.0, 1.0);
  Biquad mallet;
  mallet.lowpass(1400, 0.7);
  for (size_t i = 0; i < out.size(); ++i) {
    double t = double(i) / RATE;
    double bend = 1 + tone.bend * (1 - std::exp(-t / 0.22));
    double v = 0;
    for (size_t p = 0; p < RATIO.size(); ++p) {
      double f = tone.hz * RATIO[p] * bend;
      // The ratios rise, so once one partial is too high all later ones are as well.
      if (f > RATE * 0.45) break;
      // Higher partials build up later: partial 0 has a 1 ms time constant, and partial 6 adds the
      // whole of bloom to that.
      double swell = 1 - std::exp(-t / (0.001 + tone.bloom * double(p) / 6.0));
      double env = LEVEL[p] * std::pow(tilt, double(p) * 0.5) * swell * std::exp(-t / (tone.decay * LAST[p]));
      phase[p] += f / RATE;
      phase[p + 12] += f * 1.0031 / RATE;  // a close twin makes the bronze shimmer
      v += env * (std::sin(2 * PI * phase[p]) + 0.6 * std::sin(2 * PI * phase[p + 12]));
    }
    v += mallet.run(white(rng)) * 0.8 * std::exp(-t / 0.012);
    out[i] = float(v * 0.4);
  }
  fade_edges(out, 0.0005, 0.05);
  return out;
}

Samples cymbal(double decay, double bright, Rng& rng) {
  static constexpr std::array<double, 6> BANK = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
  Samples out(frames(decay * 4 + 0.05), 0.f);
  std::array<double, 6> phase{};
  for (double& p : phase) p = rng.real();
  Biquad metal_bp, metal_hp, noise_hp, top;
  metal_bp.bandpass(6200, 0.9);
  metal_hp.highpass(3000, 0.7);
  noise_hp.highpass(3800, 0.7);
  top.lowpass(4500 + 5000 * std::clamp(bright, 0.0, 1.0), 0.7);
  for (size_t i = 0; i < out.size(); ++i) {
    double t = double(i) / RATE;
    // Square waves at unrelated pitches give a dense, unpitched spectrum; the two filters below
    // keep mainly its upper part.
    double sq = 0;
    for (size_t k = 0; k < BANK.size(); ++k) {
      phase[k] += BANK[k] * 2.4 / RATE;
      phase[k] -= std::floor(phase[k]);
      sq += phase[k] < 0.5 ? 1.0 : -1.0;
    }
    double metal = metal_hp.run(metal_bp.run(float(sq / 6)));
    double hiss = noise_hp.run(white(rng));
    double env = std::exp(-t / decay) * (1 + 2.5 * std::exp(-t / 0.012));
    out[i] = top.run(float(env * (0.9 * metal + 0.7 * hiss)));
  }
  fade_edges(out, 0.0005, 0.04);
  return out;
}

Samples wood(double hz, double decay, Rng& rng) {
  static constexpr std::array<double, 3> RATIO = {1.0, 2.61, 4.3};
  static constexpr std::array<double, 3> LEVEL = {1.0, 0.45, 0.2};
  static constexpr std::array<double, 3> LAST = {1.0, 0.55, 0.35};
  Samples out(frames(decay * 6 + 0.02), 0.f);
  Biquad click_band;
  click_band.bandpass(std::min(hz * 3, RATE * 0.4), 1.0);
  for (size_t i = 0; i < out.size(); ++i) {
    double t = double(i) / RATE;
    double v = 0;
    for (size_t k = 0; k < RATIO.size(); ++k) {
      double f = hz * RATIO[k];
      if (f > RATE * 0.45) break;
      v += LEVEL[k] * std::sin(2 * PI * f * t) * std::exp(-t / (decay * LAST[k]));
    }
    v += click_band.run(white(rng)) * 1.5 * std::exp(-t / 0.0025);
    out[i] = float(v);
  }
  fade_edges(out, 0.0003, 0.01);
  return out;
}

Samples bell(double hz, double decay, double bright, Rng& rng) {
  static constexpr std::array<double, 6> RATIO = {1.0, 2.0, 2.76, 4.07, 5.4, 6.8};
  static constexpr std::array<double, 6> LEVEL = {1.0, 0.5, 0.45, 0.3, 0.22, 0.12};
  static constexpr std::array<double, 6> LAST = {1.0, 0.6, 0.45, 0.3, 0.22, 0.15};
  Samples out(frames(decay * 4 + 0.03), 0.f);
  std::array<double, 6> phase{};
  for (double& p : phase) p = rng.real() * 0.2;
  double tilt = 0.4 + 0.6 * std::clamp(bright, 0.0, 1.0);
  Biquad tick;
  tick.highpass(3000, 0.7);
  for (size_t i = 0; i < out.size(); ++i) {
    double t = double(i) / RATE;
    double v = 0;
    for (size_t k = 0; k < RATIO.size(); ++k) {
      double f = hz * RATIO[k];
      if (f > RATE * 0.45) break;
      phase[k] += f / RATE;
      v += LEVEL[k] * std::pow(tilt, double(k)) * std::sin(2 * PI * phase[k]) * std::exp(-t / (decay * LAST[k]));
    }
    v += tick.run(white(rng)) * 0.3 * std::exp(-t / 0.002);
    out[i] = float(v);
  }
  fade_edges(out, 0.0004, 0.03);
  return out;
}

Samples noise_sweep(double seconds, double f_from, double f_to, double q, double attack, Rng& rng) {
  Samples out(frames(seconds), 0.f);
  // Two bands in series: steeper sides make the sweep heard as air moving, not as hiss.
  Biquad band1, band2;
  attack = std::clamp(attack, 0.001, seconds * 0.95);
  for (size_t i = 0; i < out.size(); ++i) {
    double t = double(i) / RATE;
    // Retuning every 16 samples saves most of the trigonometry, and the first pass tunes the bands
    // before they run. The pitch moves by equal ratios: from 200 to 3200 Hz it is at 800 halfway.
    if (i % 16 == 0) {
      double f = f_from * std::pow(f_to / f_from, t / seconds);
      band1.bandpass(f, q);
      band2.bandpass(f, q);
    }
    double env =
        t < attack ? std::pow(std::sin(PI / 2 * t / attack), 2) : std::pow(1 - (t - attack) / (seconds - attack), 2);
    out[i] = float(band2.run(band1.run(white(rng))) * env * 2.0);
  }
  return out;
}

Samples glide_tone(double seconds, double f_from, double f_to, double attack, double harmonics) {
  Samples out(frames(seconds), 0.f);
  double phase = 0;
  attack = std::clamp(attack, 0.001, seconds * 0.95);
  for (size_t i = 0; i < out.size(); ++i) {
    double t = double(i) / RATE;
    double f = f_from * std::pow(f_to / f_from, t / seconds);
    // The phase is summed step by step because sin(2 * PI * f * t) with a moving f would not sound
    // at pitch f.
    phase += f / RATE;
    double w = 2 * PI * phase;
    double env = t < attack ? t / attack : 1 - (t - attack) / (seconds - attack);
    double v = std::sin(w);
    if (f * 2 < RATE * 0.45) v += harmonics * 0.5 * std::sin(2 * w);
    if (f * 3 < RATE * 0.45) v += harmonics * 0.25 * std::sin(3 * w);
    out[i] = float(v * env);
  }
  return out;
}

void decay_env(Samples& s, double tau) {
  for (size_t i = 0; i < s.size(); ++i) s[i] = float(s[i] * std::exp(-double(i) / RATE / tau));
}

void fade_edges(Samples& s, double fade_in, double fade_out) {
  size_t n_in = std::min(s.size(), frames(fade_in)), n_out = std::min(s.size(), frames(fade_out));
  // With fades of at least one sample, the first and last samples are multiplied by exactly zero.
  // A fade of zero length runs no loop, so the division by its count is not reached.
  for (size_t i = 0; i < n_in; ++i) s[i] = float(s[i] * 0.5 * (1 - std::cos(PI * double(i) / double(n_in))));
  for (size_t i = 0; i < n_out; ++i) {
    size_t j = s.size() - 1 - i;
    s[j] = float(s[j] * 0.5 * (1 - std::cos(PI * double(i) / double(n_out))));
  }
}

Samples reverb(const Samples& dry, double room, double wet) {
  static constexpr std::array<double, 4> COMB_MS = {29.7, 37.1, 41.1, 43.7};
  static constexpr std::array<double, 2> PASS_MS = {5.0, 1.7};
  double t60 = 0.4 + 2.2 * std::clamp(room, 0.0, 1.0);
  Samples out(dry.size() + frames(t60), 0.f);
  Samples wet_sum(out.size(), 0.f);
  for (double ms : COMB_MS) {
    size_t d = frames(ms / 1000.0 * (0.8 + 0.6 * room));
    // Feedback that loses 60 dB in t60 whatever the line's length: a 0.04 s delay with t60 = 2 s
    // gives 10^-0.06 = 0.87 a trip. The damping filter passes the lowest tones unchanged, so they
    // last the longest.
    double g = std::pow(10.0, -3.0 * (double(d) / RATE) / t60);
    std::vector<double> line(d, 0.0);
    size_t idx = 0;
    double lp = 0;
    for (size_t i = 0; i < out.size(); ++i) {
      double x = i < dry.size() ? dry[i] : 0.0;
      double y = line[idx];
      lp = 0.6 * y + 0.4 * lp;  // the top dies first, as in a wooden hall
      line[idx] = x + g * lp;
      idx = (idx + 1) % d;
      wet_sum[i] += float(y * 0.25);
    }
  }
  for (double ms : PASS_MS) {
    size_t d = frames(ms / 1000.0);
    std::vector<double> line(d, 0.0);
    size_t idx = 0;
    for (float& x : wet_sum) {
      double b = line[idx];
      // An all-pass: it thickens the echoes without favouring any frequency, and the two run in
      // series on the same buffer.
      double y = -0.7 * x + b;
      line[idx] = x + 0.7 * y;
      idx = (idx + 1) % d;
      x = float(y);
    }
  }
  for (size_t i = 0; i < out.size(); ++i) out[i] = (i < dry.size() ? dry[i] : 0.f) + float(wet * wet_sum[i]);
  return out;
}

// ---- Finishing ----

void finish(Samples& s, double max_seconds, double fade_in) {
  if (s.empty()) return;
  // First-order DC blocker: an offset left in would click when the sound starts and stops.
  double x1 = 0, y1 = 0, r = 1.0 - 2 * PI * 20.0 / RATE;
  for (float& x : s) {
    double y = x - x1 + r * y1;
    x1 = x;
    y1 = y;
    x = float(y);
  }
  // The tail is cut where its envelope has fallen 42 dB below the peak (or at the longest
  // length allowed), and faded over its last part so the decay still sounds natural.
  float peak = 0;
  for (float x : s) peak = std::max(peak, std::abs(x));
  size_t end = 0;
  double env = 0, k = 1.0 - std::exp(-1.0 / (0.01 * RATE));
  // The follower has a 10 ms time constant, and end lands just after the last sample where it
  // exceeds 0.008 of the peak, so a quiet gap inside the sound does not cut it. A silent buffer
  // leaves end at 0 and is cut to at most 20 ms.
  for (size_t i = 0; i < s.size(); ++i) {
    env += (std::abs(s[i]) - env) * k;
    if (env > peak * 0.008) end = i + 1;
  }
  end = std::min({s.size(), end + frames(0.02), std::max<size_t>(1, frames(max_seconds))});
  s.resize(end);
  // 30% of the length, held between 10 and 250 ms: a 0.5 s sound fades over its last 150 ms.
  double tail = std::min(0.25, std::max(0.01, 0.3 * double(end) / RATE));
  fade_edges(s, fade_in, 0);
  size_t n_out = std::min(s.size(), frames(tail));
  for (size_t i = 0; i < n_out; ++i) {
    size_t j = s.size() - 1 - i;
    double u = double(i) / double(n_out);  // 0 at the last sample
    s[j] = float(s[j] * u * u);
  }
}

double loudness(const Samples& s) {
  Samples w(s);
  Biquad hp, shelf;
  hp.highpass(40, 0.5);
  shelf.highshelf(1500, 4);
  for (float& x : w) x = shelf.run(hp.run(x));
  size_t win = frames(0.1), hop = frames(0.025);
  double best = 0;
  // The first window is measured however short the sound is; later ones only if more than half
  // full. The sum is divided by a full window, so a 20 ms burst reads about 7 dB below its own
  // level.
  for (size_t a = 0; a == 0 || a + win / 2 < w.size(); a += hop) {
    double sum = 0;
    for (size_t i = a; i < std::min(w.size(), a + win); ++i) sum += double(w[i]) * w[i];
    best = std::max(best, std::sqrt(sum / double(win)));
  }
  return best;
}

void normalise(Samples& s, double target_db, double ceiling) {
  double loud = loudness(s);
  if (loud <= 0) return;
  scale(s, std::pow(10.0, target_db / 20.0) / loud);
  // Samples up to 70% of the ceiling pass unchanged and louder ones are bent towards it: with a
  // ceiling of 0.89 the knee is 0.623, and 1.2 becomes 0.623 + 0.267 * tanh(2.16) = 0.883.
  double knee = ceiling * 0.7, room = ceiling - knee;
  for (float& x : s) {
    double a = std::abs(x);
    if (a > knee) x = float(std::copysign(knee + room * std::tanh((a - knee) / room), x));
  }
}

}  // namespace synth
