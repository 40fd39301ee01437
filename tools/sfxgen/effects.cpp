/*
 * Synthesises the named sound effects. make looks a name up in the recipe table, and the recipe
 * layers drums, gongs, plucks, bells and filtered noise with mix, whose last two arguments are a
 * start time in seconds and a gain. The result then goes through finish, normalise and fade_edges,
 * with the per-name values of _longest and _lift_db. Recipes draw their randomness from the Rng
 * passed down to them, and the order of draws is part of the sound: moving one random layer can
 * change those after it.
 */
#include "tools/sfxgen/effects.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace effects {

namespace {

using synth::mix;
using synth::note_hz;
using synth::PI;
using synth::RATE;
using synth::Samples;
using synth::scale;
using Recipe = std::function<Samples(Rng&)>;

// ---- Building blocks shared by several effects ----

synth::PluckTone _zheng(double decay = 1.2) { return {decay, 0.65, 0.2, 0.45}; }
// Like the two beside it, this fixes the last three values of the tone and leaves only the decay
// to the caller.
synth::PluckTone _pipa(double decay = 0.5) { return {decay, 0.9, 0.12, 0.3}; }
synth::PluckTone _muted(double decay = 0.15) { return {decay, 0.35, 0.25, 0.5}; }

Samples _big_drum(Rng& rng, double hz = 72, double decay = 0.3) {
  return synth::drum({hz, decay, 1.3, 0.55, 0.5, 0}, rng);
}

Samples _small_gong(Rng& rng, double hz = 640, double decay = 0.5) {
  return synth::gong({hz, decay, 0.13, 0.55, 0.004}, rng);
}

Samples _big_gong(Rng& rng, double hz = 150, double decay = 2.2) {
  return synth::gong({hz, decay, -0.07, 0.75, 0.09}, rng);
}

// Plucked notes one after another.
Samples _arpeggio(Rng& rng, const std::vector<const char*>& notes, double gap, const synth::PluckTone& tone,
                  double ring, double gain_step = 0.0) {
  Samples out;
  double gain = 1.0;
  for (size_t i = 0; i < notes.size(); ++i) {
    mix(out, synth::pluck(note_hz(notes[i]), ring, tone, rng), gap * double(i), gain);
    // In _heal the step of -0.1 gives gains of 1.0, 0.9, 0.8 and 0.7. The floor of 0.2 keeps a
    // long falling run audible and stops the gain from going negative, which would flip the
    // waveform.
    gain = std::max(0.2, gain + gain_step);
  }
  return out;
}

Samples _lowpassed(Samples s, double hz) {
  synth::Biquad lp;
  lp.lowpass(hz, 0.7);
  lp.process(s);
  return s;
}

Samples _highpassed(Samples s, double hz) {
  synth::Biquad hp;
  hp.highpass(hz, 0.7);
  hp.process(s);
  return s;
}

// Tremolo: the level swings between 1 - depth and 1 at `hz`.
void _tremolo(Samples& s, double hz, double depth) {
  // The swing starts halfway: with depth 0.6 the first sample is multiplied by 0.7, the level dips
  // to 0.4 a quarter period later and reaches 1 at three quarters.
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = float(s[i] * (1 - depth * 0.5 * (1 + std::sin(2 * PI * hz * double(i) / RATE))));
}

// Wood ticks scattered over `span` seconds, e.g. dice rattling or embers popping.
Samples _rattle(Rng& rng, int count, double span, double lo_hz, double hi_hz, double decay, double gain_from,
                double gain_to) {
  Samples out;
  for (int i = 0; i < count; ++i) {
    double u = count > 1 ? double(i) / (count - 1) : 0.0;
    // Ticks sit on an even grid with random lateness. For 13 ticks in 0.32 s the grid step is
    // about 0.022 s and the lateness up to 0.047 s, so neighbours can swap places. No tick starts
    // after 98% of the span, though its tail may ring past it.
    double at = span * (u * 0.85 + 0.15 * rng.real()) * 0.98;
    double g = (gain_from + (gain_to - gain_from) * u) * (0.6 + 0.4 * rng.real());
    mix(out, synth::wood(rng.real_range(lo_hz, hi_hz), decay * (0.7 + 0.6 * rng.real()), rng), at, g);
  }
  return out;
}

// A thunder-like rumble: low noise with a slow, uneven swell.
Samples _rumble(Rng& rng, double seconds, double hz) {
  Samples s(synth::frames(seconds), 0.f);
  synth::Biquad lp1, lp2;
  lp1.lowpass(hz, 0.8);
  lp2.lowpass(hz * 1.5, 0.7);
  double wobble = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    double t = double(i) / RATE;
    // A new level is drawn every 400 samples, the first at sample 0, so the initial zero is never
    // used. It lies between 0.5 and 1, which moves the output gain between 0.8 and 1.
    if (i % 400 == 0) wobble = 0.5 + 0.5 * rng.real();
    // A 30 ms ramp avoids a click at the start, and the decay leaves about 6% at the end whatever
    // the length, since exp(-1/0.35) is 0.057.
    double env = std::min(1.0, t / 0.03) * std::exp(-t / (seconds * 0.35));
    s[i] = float(lp2.run(lp1.run(synth::white(rng))) * env * (0.6 + 0.4 * wobble) * 3.0);
  }
  return s;
}

// ---- Recipes ----

Samples _click(Rng& rng) {
  Samples s = synth::wood(1650, 0.012, rng);
  mix(s, synth::wood(3300, 0.004, rng), 0, 0.25);
  return s;
}

// Two muted notes, the second a tritone lower and 0.1 s later, each with a wooden knock at the
// same moment. The low-pass runs last so that it dulls the whole mix.
Samples _error(Rng& rng) {
  Samples s;
  mix(s, synth::pluck(note_hz("G3"), 0.22, _muted(0.18), rng), 0);
  mix(s, synth::wood(420, 0.025, rng), 0, 0.5);
  mix(s, synth::pluck(note_hz("C#3"), 0.3, _muted(0.2), rng), 0.1);
  mix(s, synth::wood(330, 0.03, rng), 0.1, 0.5);
  return _lowpassed(std::move(s), 2500);
}

Samples _card_pick(Rng& rng) {
  Samples s = synth::noise_sweep(0.09, 2800, 6000, 1.2, 0.012, rng);
  mix(s, synth::wood(2300, 0.006, rng), 0, 0.25);
  return s;
}

Samples _card_play(Rng& rng) {
  Samples s = synth::noise_sweep(0.13, 2600, 1100, 0.8, 0.004, rng);
  mix(s, synth::drum({190, 0.05, 0.5, 0.8, 0.7, 0}, rng), 0, 0.6);
  mix(s, synth::pluck(note_hz("A4"), 0.6, _pipa(0.45), rng), 0.01, 0.35);
  mix(s, synth::pluck(note_hz("E5"), 0.55, _pipa(0.4), rng), 0.05, 0.3);
  return s;
}

Samples _whoosh(Rng& rng) {
  Samples s = synth::noise_sweep(0.34, 450, 2200, 1.6, 0.19, rng);
  mix(s, synth::noise_sweep(0.34, 700, 3200, 2.6, 0.21, rng), 0, 0.5);
  return s;
}

Samples _slash(Rng& rng) {
  Samples s = synth::noise_sweep(0.22, 1500, 7500, 1.3, 0.07, rng);
  // The two bell pitches stand about 1.4 to 1, neither an octave nor a fifth, so they are heard as
  // struck metal and not as a musical chord; _clang, _duel_round and _zx_slash use nearly the same
  // ratio.
  mix(s, synth::bell(2750, 0.12, 0.8, rng), 0.05, 0.22);
  mix(s, synth::bell(3850, 0.08, 0.8, rng), 0.055, 0.12);
  return s;
}

Samples _graze(Rng& rng) {
  Samples s = synth::noise_sweep(0.13, 3200, 6500, 2.0, 0.03, rng);
  mix(s, synth::wood(950, 0.01, rng), 0.01, 0.25);
  return s;
}

Samples _hit(Rng& rng) {
  Samples s = synth::drum({92, 0.09, 1.5, 0.9, 0.9, 0}, rng);
  mix(s, synth::noise_sweep(0.08, 900, 300, 0.7, 0.004, rng), 0, 0.7);
  return s;
}

Samples _crit(Rng& rng) {
  Samples s = synth::drum({62, 0.22, 2.0, 1.0, 1.0, 0}, rng);
  mix(s, synth::noise_sweep(0.18, 2400, 6500, 1.0, 0.02, rng), 0, 0.6);
  mix(s, synth::gong({540, 0.35, 0.05, 0.9, 0.002}, rng), 0.005, 0.4);
  mix(s, synth::cymbal(0.25, 0.8, rng), 0.005, 0.3);
  return s;
}

Samples _thud(Rng& rng) { return _lowpassed(synth::drum({58, 0.12, 0.8, 0.2, 1.2, 0}, rng), 1500); }

Samples _clang(Rng& rng) {
  Samples s = synth::bell(1240, 0.22, 0.9, rng);
  mix(s, synth::bell(1735, 0.18, 0.9, rng), 0.002, 0.7);
  mix(s, synth::cymbal(0.05, 1.0, rng), 0, 0.6);
  return s;
}

Samples _crack(Rng& rng) {
  Samples s = _lowpassed(synth::drum({50, 0.18, 0.6, 0.5, 1.0, 0}, rng), 2000);
  mix(s, synth::noise_sweep(0.25, 1800, 380, 0.6, 0.004, rng), 0, 0.7);
  mix(s, _rattle(rng, 7, 0.14, 300, 1200, 0.006, 0.9, 0.4), 0, 0.6);
  return s;
}

Samples _shield(Rng& rng) {
  Samples s = synth::drum({120, 0.08, 0.4, 0.7, 0.5, 0}, rng);
  mix(s, synth::gong({340, 0.5, -0.02, 0.6, 0.01}, rng), 0, 0.6);
  return s;
}

Samples _arrow_hit(Rng& rng) {
  Samples s = synth::wood(250, 0.03, rng);
  mix(s, synth::noise_sweep(0.05, 2500, 1200, 1.0, 0.003, rng), 0, 0.6);
  mix(s, synth::pluck(175, 0.3, {0.22, 0.4, 0.5, 0.45}, rng), 0.004, 0.45);
  return s;
}

Samples _bow(Rng& rng) {
  Samples s = synth::pluck(98, 0.45, {0.35, 0.9, 0.5, 0.3}, rng);
  mix(s, synth::noise_sweep(0.25, 800, 2600, 1.5, 0.06, rng), 0.02, 0.45);
  return s;
}

Samples _shatter(Rng& rng) {
  Samples s = _highpassed(synth::cymbal(0.18, 1.0, rng), 2500);
  scale(s, 0.6);
  mix(s, synth::drum({210, 0.04, 0.6, 1.0, 0.3, 0}, rng), 0, 0.3);
  for (int i = 0; i < 14; ++i) {
    // Squaring u below crowds the fragments at the start and thins them out: the second falls
    // about 2 ms after the first, while the last two are some 52 ms apart. Gains sink from 0.5 to
    // 0.2.
    double u = i / 13.0;
    mix(s, synth::bell(rng.real_range(2000, 5000), rng.real_range(0.05, 0.2), 0.7, rng), 0.35 * u * u,
        0.5 * (1 - 0.6 * u));
  }
  return s;
}

Samples _rend(Rng& rng) {
  Samples s = synth::noise_sweep(0.36, 1700, 450, 1.2, 0.03, rng);
  // The tremolo is applied before the drum is mixed in, so only the noise flutters and the blow
  // stays steady.
  _tremolo(s, 36, 0.6);
  mix(s, _lowpassed(synth::drum({70, 0.1, 1.0, 0.5, 0.8, 0}, rng), 1500), 0, 0.5);
  return s;
}

Samples _zap(Rng& rng) {
  Samples s(synth::frames(0.36), 0.f);
  double phase = 0, hz = 600;
  synth::Biquad hp;
  hp.highpass(2500, 0.7);
  for (size_t i = 0; i < s.size(); ++i) {
    double t = double(i) / RATE;
    // The pitch jumps every 15 ms, starting at sample 0, where it replaces the initial 600 Hz. The
    // phase carries on across each jump, so the pitch changes but the wave does not restart.
    if (i % synth::frames(0.015) == 0) hz = rng.real_range(280, 1300);
    phase += hz / RATE;
    phase -= std::floor(phase);
    double buzz = (phase < 0.5 ? 1.0 : -1.0) * 0.5;
    // About 4% of samples carry a noise spike. The high-pass still runs on the zeros between them,
    // so that each spike rings out through the filter's memory.
    double crackle = rng.real() < 0.04 ? synth::white(rng) * 3.0 : 0.0;
    double env = std::min(1.0, t / 0.005) * std::exp(-t / 0.12);
    s[i] = float(env * (buzz + hp.run(float(crackle))));
  }
  return _lowpassed(std::move(s), 6000);
}

Samples _fire(Rng& rng) {
  Samples s = synth::noise_sweep(0.62, 380, 1300, 0.5, 0.15, rng);
  mix(s, synth::noise_sweep(0.62, 140, 260, 0.7, 0.1, rng), 0, 0.8);
  mix(s, _rattle(rng, 10, 0.5, 1500, 3500, 0.003, 0.6, 0.3), 0.03, 0.5);
  return s;
}

Samples _freeze(Rng& rng) {
  Samples s;
  const std::vector<const char*> up = {"D6", "E6", "F#6", "A6", "B6", "D7"};
  for (size_t i = 0; i < up.size(); ++i) mix(s, synth::bell(note_hz(up[i]), 0.18, 0.6, rng), 0.04 * double(i), 0.5);
  mix(s, synth::noise_sweep(0.45, 4000, 8500, 3, 0.32, rng), 0, 0.35);
  mix(s, _rattle(rng, 5, 0.08, 2500, 4000, 0.003, 0.5, 0.3), 0.26, 0.5);
  return s;
}

Samples _poison(Rng& rng) {
  Samples s = _lowpassed(synth::noise_sweep(0.5, 250, 180, 1.0, 0.1, rng), 500);
  scale(s, 0.4);
  for (int i = 0; i < 9; ++i) {
    double f = rng.real_range(300, 700);
    Samples bubble = synth::glide_tone(0.06, f, f * 1.9, 0.004, 0.1);
    synth::decay_env(bubble, 0.025);
    // Nine slots of 50 ms with at most 20 ms of random delay: the bubbles come unevenly but stay
    // in order, the last by 0.42 s.
    mix(s, bubble, 0.45 * i / 9.0 + 0.02 * rng.real(), 0.6 + 0.4 * rng.real());
  }
  return s;
}

Samples _bleed(Rng& rng) {
  Samples s = synth::noise_sweep(0.1, 2500, 5200, 1.2, 0.02, rng);
  scale(s, 0.6);
  mix(s, synth::noise_sweep(0.15, 650, 250, 1.5, 0.02, rng), 0.02, 0.6);
  for (double at : {0.15, 0.33}) {
    Samples drip = synth::glide_tone(0.07, 950, 420, 0.004, 0.2);
    synth::decay_env(drip, 0.03);
    mix(s, drip, at, at < 0.2 ? 0.5 : 0.35);
  }
  return s;
}

Samples _scatter(Rng& rng) {
  Samples s = synth::noise_sweep(0.55, 400, 1700, 2.5, 0.2, rng);
  _tremolo(s, 9, 0.5);
  mix(s, synth::noise_sweep(0.55, 1900, 700, 3.0, 0.25, rng), 0, 0.6);
  return s;
}

Samples _hex(Rng& rng) {
  Samples s = synth::glide_tone(0.6, 523, 370, 0.06, 0.5);
  // Two tones about a semitone apart glide down together and beat against each other: 31 times a
  // second at the start (554 - 523) and 22 at the end (392 - 370).
  mix(s, synth::glide_tone(0.6, 554, 392, 0.06, 0.5), 0, 0.8);
  _tremolo(s, 7, 0.5);
  mix(s, synth::gong({110, 0.9, -0.12, 0.4, 0.05}, rng), 0, 0.35);
  return synth::reverb(_lowpassed(std::move(s), 3000), 0.5, 0.35);
}

Samples _status(Rng& rng) { return _small_gong(rng, 640, 0.45); }

Samples _heal(Rng& rng) {
  Samples s = _arpeggio(rng, {"D5", "F#5", "A5", "D6"}, 0.07, _zheng(1.0), 0.9, -0.1);
  mix(s, synth::bell(note_hz("D6") * 2, 0.5, 0.5, rng), 0.24, 0.15);
  return synth::reverb(s, 0.5, 0.3);
}

Samples _cure(Rng& rng) {
  Samples s = synth::bell(note_hz("A5"), 0.45, 0.5, rng);
  mix(s, synth::bell(note_hz("D6"), 0.55, 0.5, rng), 0.1, 0.8);
  return synth::reverb(s, 0.4, 0.3);
}

Samples _levelup(Rng& rng) {
  Samples s = _arpeggio(rng, {"D5", "E5", "F#5", "A5", "B5", "D6"}, 0.06, _pipa(0.6), 0.7, -0.05);
  // The run has six notes 0.06 s apart, so 0.36 s is the next beat after the last, and the layers
  // from here on land there together. Changing the note count or the gap means moving these starts
  // too.
  mix(s, synth::pluck(note_hz("D5"), 1.0, _zheng(1.2), rng), 0.36, 0.6);
  mix(s, synth::pluck(note_hz("A5"), 1.0, _zheng(1.2), rng), 0.36, 0.5);
  mix(s, _small_gong(rng, 700, 0.6), 0.36, 0.5);
  mix(s, synth::cymbal(0.4, 0.6, rng), 0.36, 0.15);
  return synth::reverb(s, 0.4, 0.25);
}

Samples _drums(Rng& rng) {
  Samples s;
  // The gaps halve from 0.18 s to 0.09 s, so the beat doubles its pace into the last stroke, which
  // is the loudest and gets the longer decay of 0.4.
  const double at[] = {0.0, 0.18, 0.36, 0.45, 0.54};
  const double gain[] = {0.8, 0.75, 0.55, 0.65, 1.0};
  for (size_t i = 0; i < 5; ++i) mix(s, _big_drum(rng, 74, i == 4 ? 0.4 : 0.25), at[i], gain[i]);
  return s;
}

Samples _turn_start(Rng& rng) {
  Samples s = _big_drum(rng, 84, 0.25);
  mix(s, _small_gong(rng, 620, 0.5), 0.12, 0.7);
  return s;
}

Samples _end_turn(Rng& rng) {
  Samples s = synth::wood(1200, 0.02, rng);
  mix(s, synth::wood(1000, 0.025, rng), 0.11, 0.9);
  mix(s, _big_drum(rng, 90, 0.15), 0.11, 0.5);
  return s;
}

Samples _ambush(Rng& rng) {
  Samples s = synth::wood(2000, 0.014, rng);
  mix(s, synth::wood(2000, 0.014, rng), 0.06, 0.9);
  mix(s, _big_drum(rng, 68, 0.3), 0.12, 1.0);
  mix(s, synth::cymbal(0.45, 0.6, rng), 0.12, 0.45);
  // Seven quick repeats of one note, 45 ms apart, beginning with the drum stroke at 0.12 s. The
  // gains fall from 0.45 to about 0.11, so the last one is still heard.
  for (int i = 0; i < 7; ++i)
    mix(s, synth::pluck(note_hz("A3"), 0.2, _pipa(0.25), rng), 0.12 + 0.045 * i, 0.45 * (1 - i / 8.0));
  return s;
}

Samples _banner(Rng& rng) {
  // Cloth catching the wind: band noise opened and shut by irregular flaps.
  Samples s(synth::frames(0.55), 0.f);
  synth::Biquad band;
  band.bandpass(1100, 0.9);
  double flap = 0, target = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    double t = double(i) / RATE;
    if (i % synth::frames(0.035) == 0) target = 0.3 + 0.7 * rng.real();
    // Moves flap 0.4% of the way to the target each sample, which turns the jumps every 35 ms into
    // smooth swells; using target directly would click.
    flap += (target - flap) * 0.004;
    // Rises over 40 ms and falls in a straight line to zero at 0.55 s, exactly the buffer's
    // length. A longer buffer needs the same number here, or the factor turns negative.
    double env = std::min(1.0, t / 0.04) * (1 - t / 0.55);
    s[i] = float(band.run(synth::white(rng)) * flap * env * 1.6);
  }
  mix(s, _big_drum(rng, 80, 0.2), 0.03, 0.8);
  mix(s, _small_gong(rng, 660, 0.45), 0.22, 0.45);
  return s;
}

Samples _cash(Rng& rng) {
  Samples s;
  for (int i = 0; i < 10; ++i)
    mix(s, synth::bell(rng.real_range(2600, 4200), rng.real_range(0.07, 0.14), 0.8, rng),
        0.42 * i / 10.0 + 0.02 * rng.real(), 0.35 + 0.3 * rng.real());
  mix(s, synth::bell(3150, 0.32, 0.8, rng), 0.45, 0.8);
  return s;
}

Samples _coin(Rng& rng) {
  Samples s = synth::bell(3300, 0.17, 0.9, rng);
  mix(s, synth::bell(4700, 0.11, 0.9, rng), 0.003, 0.5);
  mix(s, synth::bell(3330, 0.09, 0.9, rng), 0.075, 0.4);
  return s;
}

Samples _tally(Rng& rng) {
  Samples s = synth::pluck(note_hz("A5"), 0.35, _zheng(0.3), rng);
  mix(s, synth::wood(2600, 0.005, rng), 0, 0.3);
  return s;
}

Samples _charged(Rng& rng) {
  Samples s = synth::noise_sweep(0.75, 800, 5000, 4, 0.6, rng);
  scale(s, 0.45);
  mix(s, _arpeggio(rng, {"D5", "E5", "F#5", "A5", "B5", "D6", "E6"}, 0.045, _pipa(0.5), 0.6, 0.0), 0, 0.6);
  mix(s, synth::bell(note_hz("D6"), 0.8, 0.8, rng), 0.34, 0.5);
  mix(s, _small_gong(rng, 720, 0.7), 0.34, 0.5);
  mix(s, synth::cymbal(0.5, 0.7, rng), 0.34, 0.25);
  return synth::reverb(s, 0.5, 0.25);
}

Samples _dice_roll(Rng& rng) {
  Samples s = _rattle(rng, 13, 0.32, 1700, 3200, 0.008, 0.5, 0.9);
  mix(s, _lowpassed(synth::noise_sweep(0.32, 900, 1400, 0.7, 0.05, rng), 2500), 0, 0.15);
  return s;
}

Samples _dice_land(Rng& rng) {
  Samples s = synth::wood(900, 0.02, rng);
  mix(s, synth::wood(1100, 0.012, rng), 0.07, 0.4);
  mix(s, synth::wood(1000, 0.01, rng), 0.11, 0.2);
  return s;
}

Samples _dice_high(Rng& rng) {
  Samples s = synth::wood(900, 0.02, rng);
  mix(s, _arpeggio(rng, {"D5", "A5", "D6"}, 0.06, _pipa(0.6), 0.7, 0.0), 0.03, 0.8);
  // The arpeggio begins at 0.03 s with 0.06 s steps, so this lands exactly on its third and top
  // note.
  mix(s, _small_gong(rng, 700, 0.5), 0.15, 0.55);
  return s;
}

Samples _dice_low(Rng& rng) {
  Samples s = synth::wood(800, 0.02, rng);
  synth::BowTone bow{0.004, 0.09, 0.03, 0.12, 900};
  // Each entry is start, length, pitch and level. The line falls a fifth from A4 to D4, against
  // the rising notes of _dice_high, and the pluck below strikes with the second note at 0.16 s.
  mix(s, synth::bowed({{0.02, 0.14, note_hz("A4"), 0.9}, {0.16, 0.32, note_hz("D4"), 0.8}}, bow, rng), 0, 1.0);
  mix(s, synth::pluck(note_hz("D3"), 0.4, _muted(0.3), rng), 0.16, 0.5);
  return s;
}

Samples _duel_start(Rng& rng) {
  Samples s = _big_gong(rng, 150, 1.6);
  mix(s, _big_drum(rng, 66, 0.35), 0, 0.9);
  mix(s, synth::cymbal(0.5, 0.6, rng), 0, 0.2);
  return s;
}

Samples _duel_round(Rng& rng) {
  Samples s = _big_drum(rng, 80, 0.22);
  mix(s, synth::bell(1350, 0.2, 0.9, rng), 0.01, 0.5);
  mix(s, synth::bell(1890, 0.15, 0.9, rng), 0.011, 0.3);
  mix(s, synth::cymbal(0.12, 0.9, rng), 0.01, 0.4);
  return s;
}

Samples _defeat_unit(Rng& rng) {
  Samples s = _lowpassed(synth::drum({55, 0.25, 0.8, 0.4, 1.0, 0}, rng), 2000);
  mix(s, synth::glide_tone(0.5, 300, 90, 0.01, 0.6), 0.02, 0.35);
  mix(s, synth::pluck(note_hz("D3"), 0.5, _muted(0.35), rng), 0.02, 0.5);
  return s;
}

Samples _dying(Rng& rng) {
  synth::BowTone bow{0.012, 0.08, 0.06, 0.2, 950};
  Samples s = synth::bowed(
      {{0.0, 0.22, note_hz("A4"), 0.9}, {0.22, 0.22, note_hz("F#4"), 0.8}, {0.44, 0.5, note_hz("D4"), 0.6}}, bow, rng);
  return synth::reverb(s, 0.5, 0.3);
}

Samples _deploy(Rng& rng) {
  Samples s = synth::drum({95, 0.1, 1.0, 0.6, 0.8, 0}, rng);
  mix(s, synth::wood(1300, 0.015, rng), 0.02, 0.5);
  mix(s, synth::noise_sweep(0.2, 1200, 500, 0.8, 0.01, rng), 0.01, 0.3);
  return s;
}

Samples _ultimate(Rng& rng) {
  Samples s = synth::noise_sweep(0.55, 300, 3000, 2.5, 0.5, rng);
  scale(s, 0.4);
  for (int i = 0; i < 8; ++i) {
    // The start times below follow an ease-out curve, so the roll speeds up: the first gap is
    // about 0.13 s and the last 0.01 s. It ends at 0.5 s, just ahead of the gong, drum and cymbal
    // at 0.52 s.
    double u = i / 7.0;
    mix(s, _big_drum(rng, 80, 0.12), 0.5 * (1 - (1 - u) * (1 - u)), 0.4 + 0.4 * u);
  }
  mix(s, _big_gong(rng, 140, 1.5), 0.52, 0.9);
  mix(s, _big_drum(rng, 62, 0.4), 0.52, 1.0);
  mix(s, synth::cymbal(0.6, 0.7, rng), 0.52, 0.4);
  return s;
}

Samples _zx_rise(Rng& rng) {
  Samples s = synth::noise_sweep(1.6, 300, 4200, 3, 1.5, rng);
  scale(s, 0.5);
  mix(s, synth::glide_tone(1.6, 110, 440, 1.45, 0.8), 0, 0.35);
  for (int i = 0; i < 20; ++i) {
    double u = i / 19.0;
    // The square root draws the strokes closer together as the noise rises: the first gap is about
    // 0.36 s, the last 0.04 s.
    double at = 1.55 * std::sqrt(u);
    mix(s, _big_drum(rng, 78, 0.1), at, 0.2 + 0.6 * u);
  }
  // The last stroke, at 1.55 s, would ring on, so the sound is cut at 1.62 s, the length _longest
  // gives this name. std::min stops resize from padding a shorter buffer with silence, and the
  // fade below softens the cut edge.
  s.resize(std::min(s.size(), synth::frames(1.62)));
  synth::fade_edges(s, 0.002, 0.03);
  return s;
}

Samples _zx_slash(Rng& rng) {
  Samples s = synth::noise_sweep(0.36, 800, 8500, 1.0, 0.12, rng);
  mix(s, synth::bell(2600, 0.28, 0.8, rng), 0.1, 0.3);
  mix(s, synth::bell(3650, 0.2, 0.8, rng), 0.102, 0.15);
  return s;
}

Samples _zx_crack(Rng& rng) {
  Samples s = _highpassed(synth::cymbal(0.08, 1.0, rng), 2000);
  mix(s, _rattle(rng, 9, 0.12, 1500, 3500, 0.004, 1.0, 0.4), 0, 0.7);
  mix(s, synth::drum({48, 0.35, 1.0, 0.8, 1.2, 0}, rng), 0, 0.8);
  mix(s, _rumble(rng, 1.2, 180), 0.03, 0.7);
  return s;
}

Samples _zx_fall(Rng& rng) {
  Samples s = synth::glide_tone(0.42, 1800, 220, 0.05, 0.3);
  scale(s, 0.4);
  mix(s, synth::noise_sweep(0.42, 3200, 300, 2.0, 0.3, rng), 0, 0.6);
  // The blow lands at 0.4 s, 20 ms before the falling tone and noise end, so no gap opens between
  // fall and impact.
  mix(s, synth::drum({45, 0.4, 1.2, 0.7, 1.2, 0}, rng), 0.4, 1.0);
  mix(s, synth::cymbal(0.35, 0.5, rng), 0.4, 0.3);
  return s;
}

Samples _xp_fill(Rng& rng) {
  Samples s =
      _arpeggio(rng, {"D5", "E5", "F#5", "A5", "B5", "D6", "E6", "F#6", "A6", "B6"}, 0.07, _zheng(0.25), 0.3, 0.0);
  scale(s, 0.7);
  mix(s, synth::glide_tone(0.72, 400, 900, 0.1, 0.3), 0, 0.15);
  return s;
}

// Effects are short; the few that carry a show's big moments may ring longer.
double _longest(std::string_view name) {
  static const std::map<std::string, double, std::less<>> LONGER = {
      {"charged", 1.4}, {"drums", 1.2},    {"duel_start", 2.0}, {"dying", 1.4},   {"levelup", 1.4},
      {"heal", 1.2},    {"ultimate", 2.2}, {"zx_crack", 1.5},   {"zx_fall", 1.2}, {"zx_rise", 1.62}};
  auto it = LONGER.find(name);
  return it == LONGER.end() ? 0.8 : it->second;
}

// Sounds that the ear-weighted window rates loud although they sound thin beside the rest
// (short bright coins, ringing blades and glass, a soft arpeggio): they are brought this many
// dB above the common loudness.
double _lift_db(std::string_view name) {
  // An extra 3 dB is about 1.41 times the amplitude, and the 5 dB of coin about 1.78 times. Names
  // not listed get 0 and stay at the common level.
  static const std::map<std::string, double, std::less<>> LIFT = {{"cash", 2.5}, {"clang", 3.0},   {"coin", 5.0},
                                                                  {"heal", 3.0}, {"shatter", 3.5}, {"zx_slash", 4.0}};
  auto it = LIFT.find(name);
  return it == LIFT.end() ? 0.0 : it->second;
}

// Built once, on first use. make reaches a recipe only through its entry here, and the map's
// sorting gives names() its alphabetical order. Renaming an entry also changes its random seed and
// detaches it from _longest and _lift_db.
const std::map<std::string, Recipe, std::less<>>& _recipes() {
  static const std::map<std::string, Recipe, std::less<>> RECIPES = {
      {"ambush", _ambush},
      {"arrow_hit", _arrow_hit},
      {"banner", _banner},
      {"bleed", _bleed},
      {"bow", _bow},
      {"card_pick", _card_pick},
      {"card_play", _card_play},
      {"cash", _cash},
      {"charged", _charged},
      {"clang", _clang},
      {"click", _click},
      {"coin", _coin},
      {"crack", _crack},
      {"crit", _crit},
      {"cure", _cure},
      {"defeat_unit", _defeat_unit},
      {"deploy", _deploy},
      {"dice_high", _dice_high},
      {"dice_land", _dice_land},
      {"dice_low", _dice_low},
      {"dice_roll", _dice_roll},
      {"drums", _drums},
      {"duel_round", _duel_round},
      {"duel_start", _duel_start},
      {"dying", _dying},
      {"end_turn", _end_turn},
      {"error", _error},
      {"fire", _fire},
      {"freeze", _freeze},
      {"graze", _graze},
      {"heal", _heal},
      {"hex", _hex},
      {"hit", _hit},
      {"levelup", _levelup},
      {"poison", _poison},
      {"rend", _rend},
      {"scatter", _scatter},
      {"shatter", _shatter},
      {"shield", _shield},
      {"slash", _slash},
      {"status", _status},
      {"tally", _tally},
      {"thud", _thud},
      {"turn_start", _turn_start},
      {"ultimate", _ultimate},
      {"whoosh", _whoosh},
      {"xp_fill", _xp_fill},
      {"zap", _zap},
      {"zx_crack", _zx_crack},
      {"zx_fall", _zx_fall},
      {"zx_rise", _zx_rise},
      {"zx_slash", _zx_slash},
  };
  return RECIPES;
}

}  // namespace

std::vector<std::string> names() {
  std::vector<std::string> out;
  for (const auto& [name, recipe] : _recipes()) out.push_back(name);
  return out;
}

std::optional<synth::Samples> make(std::string_view name) {
  auto it = _recipes().find(name);
  if (it == _recipes().end()) return std::nullopt;
  // Seeding from the name gives each effect the same random numbers on each run, whatever was made
  // before it, so adding a recipe leaves the others as they were.
  Rng rng(fnv1a64(name));
  Samples s = it->second(rng);
  // The level is set on the sound as finish leaves it, and the fades come last so that no later
  // step alters the edges.
  synth::finish(s, _longest(name));
  synth::normalise(s, TARGET_DB + _lift_db(name), CEILING);
  synth::fade_edges(s, 0.002, 0.015);
  return s;
}

}  // namespace effects
