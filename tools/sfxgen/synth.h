// Sound synthesis for the generated effects and music: mono float buffers at one fixed rate, the
// voices the game's sounds are built from (plucked and bowed strings, flute, drums, gongs,
// cymbals, wood, bells, shaped noise), a few filters, and the finishing steps (DC removal, edge
// fades, loudness). Every random choice comes from an Rng the caller seeds, so the same calls
// always give the same samples.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/base/rng.h"

namespace synth {

constexpr int RATE = 22050;
constexpr double PI = 3.14159265358979323846;

using Samples = std::vector<float>;

size_t frames(double seconds);
Samples silence(double seconds);
// Adds `part` times `gain` into `into` starting at `at` seconds, growing `into` as needed.
void mix(Samples& into, const Samples& part, double at, double gain = 1.0);
void scale(Samples& s, double gain);

// Equal-tempered pitch: 69 is A4 (440 Hz). `note` takes names such as "D4", "F#5", "Bb3";
// an unknown name gives 0.
double midi_hz(double midi);
double note_hz(std::string_view name);
double note_midi(std::string_view name);

float white(Rng& rng);

// RBJ biquad; the setters may be called while running (for sweeps).
class Biquad {
 public:
  void lowpass(double hz, double q = 0.707);
  void highpass(double hz, double q = 0.707);
  void bandpass(double hz, double q);
  void peak(double hz, double q, double gain_db);
  void highshelf(double hz, double gain_db);
  float run(float x);
  void process(Samples& s);

 private:
  void _set(double b0, double b1, double b2, double a0, double a1, double a2);
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Plucked string (pipa, guzheng, bowstring), a Karplus-Strong loop with a tuned fractional delay.
struct PluckTone {
  double decay = 1.2;      // seconds to fall 60 dB at the fundamental
  double bright = 0.6;     // 0 soft fingertip .. 1 hard plectrum
  double position = 0.18;  // where the string is plucked, as a part of its length
  double damp = 0.5;       // loop lowpass weight: higher loses the top faster
};
Samples pluck(double hz, double seconds, const PluckTone& tone, Rng& rng);

// One note of a melodic voice: start and length in seconds, pitch in Hz, level 0..1.
struct Note {
  double at = 0;
  double dur = 0;
  double hz = 0;
  double gain = 1;
};

// Bowed string (erhu): a legato voice that slides between touching notes, with a nasal body.
struct BowTone {
  double vibrato = 0.007;  // depth as a part of the pitch
  double glide = 0.045;    // seconds of portamento between touching notes
  double attack = 0.06;
  double release = 0.12;
  double body_hz = 950;  // the main body resonance
};
Samples bowed(const std::vector<Note>& phrase, const BowTone& tone, Rng& rng);

// Bamboo flute (dizi): soft sine-rich tone with breath and the buzz of its membrane.
struct FluteTone {
  double vibrato = 0.006;
  double breath = 0.12;
  double buzz = 0.10;
  double attack = 0.04;
  double release = 0.09;
};
Samples flute(const std::vector<Note>& phrase, const FluteTone& tone, Rng& rng);

// Membrane drum: a pitch that drops onto `hz`, a second mode, a stick click and skin noise.
struct DrumTone {
  double hz = 70;
  double decay = 0.35;
  double sweep = 1.2;  // starting pitch is hz * (1 + sweep)
  double click = 0.5;
  double skin = 0.3;
  double snare = 0;  // rattle of a small drum's head
};
Samples drum(const DrumTone& tone, Rng& rng);

// Bronze gong: inharmonic partials whose pitch bends after the strike (up for a small opera gong,
// down for a large one), a bloom of the upper partials and a soft mallet noise.
struct GongTone {
  double hz = 180;
  double decay = 2.5;
  double bend = -0.06;  // final pitch change as a part of the pitch
  double bright = 0.5;
  double bloom = 0.08;  // seconds for the upper partials to swell
};
Samples gong(const GongTone& tone, Rng& rng);

// Cymbals (bo): shaped noise and a bank of inharmonic square waves.
Samples cymbal(double decay, double bright, Rng& rng);

// Struck wood (woodblock, clappers, a die on a board): a few short modes and a click.
Samples wood(double hz, double decay, Rng& rng);

// Struck metal bar or bell: partial ratios with their levels, longer for the lower ones.
Samples bell(double hz, double decay, double bright, Rng& rng);

// Band-passed noise whose centre glides from f_from to f_to; the level rises over `attack`
// seconds and then falls to the end.
Samples noise_sweep(double seconds, double f_from, double f_to, double q, double attack, Rng& rng);

// Rising or falling sine glide with an exponential pitch path.
Samples glide_tone(double seconds, double f_from, double f_to, double attack, double harmonics);

// Envelopes applied in place.
void decay_env(Samples& s, double tau);
void fade_edges(Samples& s, double fade_in, double fade_out);

// Simple feedback-delay reverb (four combs, two allpasses) mixed in at `wet`; the result is
// longer than `dry` by the time the room takes to fall 60 dB, 0.4 + 2.2 × room seconds.
Samples reverb(const Samples& dry, double room, double wet);

// Finishing: removes DC, cuts the tail once it is near silence (and at `max_seconds` at the
// latest) and fades both ends, so the sound starts and ends at 0.
void finish(Samples& s, double max_seconds, double fade_in = 0.002);
// Loudness as the loudest 100 ms window of an ear-weighted RMS (linear, full scale 1).
double loudness(const Samples& s);
// Scales to `target_db` loudness; peaks above `ceiling` are rounded off softly.
void normalise(Samples& s, double target_db, double ceiling);

}  // namespace synth
