/*
 * Composes the music as text scores and renders each one to samples. A lookup by name runs one
 * score function, which creates a Score with its own seed, lays parts onto the Score's single mix
 * buffer, turns that mix into a loop or a one-shot with reverb, and last scales it to a common
 * peak. Melodies, chord patterns and drones pass through parse_line, which turns tokens into timed
 * notes for the synth voices. All parts of a score draw from one generator, so moving a part
 * changes the random detail of those after it.
 */
#include "tools/sfxgen/music.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <sstream>

namespace music {

namespace {

using synth::note_hz;
using synth::Samples;

constexpr double PEAK = 0.84;

// Pentatonic modes as semitones above the tonic.
constexpr std::array<int, 5> GONG = {0, 2, 4, 7, 9};  // major: D E F# A B
constexpr std::array<int, 5> YU = {0, 3, 5, 7, 10};   // minor: E G A B D

// The note `steps` scale steps above `root` (which must lie in the scale) in the mode on `tonic`.
std::string _degree(std::string_view tonic, const std::array<int, 5>& mode, std::string_view root, int steps) {
  static constexpr std::array<const char*, 12> NAMES = {"C",  "C#", "D",  "D#", "E",  "F",
                                                        "F#", "G",  "G#", "A",  "A#", "B"};
  // The tonic's pitch class: "D" becomes "D0", which is MIDI 14, and 14 % 12 is 2.
  int t = int(synth::note_midi(std::string(tonic) + "0")) % 12;
  std::vector<int> notes;
  for (int m = 24; m < 110; ++m) {
    int rel = ((m - t) % 12 + 12) % 12;
    if (std::find(mode.begin(), mode.end(), rel) != mode.end()) notes.push_back(m);
  }
  int r = int(std::lround(synth::note_midi(root)));
  // A root outside the scale would land on the next scale note above it. With tonic D, GONG and
  // root D3 (MIDI 50), three steps up pass E3 and F#3 and reach A3 (57). Results past the table's
  // ends stay on its first or last note.
  auto it = std::lower_bound(notes.begin(), notes.end(), r);
  auto idx = std::clamp(long(it - notes.begin()) + steps, 0L, long(notes.size()) - 1);
  int m = notes[size_t(idx)];
  return std::string(NAMES[size_t(m % 12)]) + std::to_string(m / 12 - 1);
}

std::vector<std::string> _tokens(std::string_view text) {
  std::istringstream in{std::string(text)};
  std::vector<std::string> out;
  for (std::string tok; in >> tok;)
    if (tok != "|") out.push_back(tok);
  return out;
}

// A score on a step grid: parts are mixed into one buffer that may run past the last bar.
class Score {
 public:
  // At 76 beats a minute and two steps a beat, a step lasts 60 / 76 / 2 = 0.395 s and a bar of
  // eight steps 3.16 s.
  Score(double bpm, int steps_per_beat, int steps_per_bar, uint64_t seed)
      : step_(60.0 / bpm / steps_per_beat), steps_per_bar_(steps_per_bar), rng_(seed) {}

  double step() const { return step_; }
  double bar(int n) const { return step_ * steps_per_bar_ * n; }
  Rng& rng() { return rng_; }

  // Timing jitter can put a stroke on the first step slightly before zero; it then starts at zero.
  void add(const Samples& part, double at, double gain) { synth::mix(mix_, part, std::max(0.0, at), gain); }

  // Plucked notes: each rings at least `ring` seconds; a tremolo re-plucks the string every
  // `tremolo` seconds for the note's length (the pipa's rolled fingers).
  void pluck(std::string_view line, int at_bar, const synth::PluckTone& tone, double gain, double ring,
             double tremolo = 0) {
    for (const synth::Note& n : parse_line(line, step_, bar(at_bar), 1.0)) {
      double humanise = rng_.real_range(-0.004, 0.004);
      double level = gain * rng_.real_range(0.85, 1.0);
      if (tremolo <= 0) {
        add(synth::pluck(n.hz, std::max(n.dur, ring), tone, rng_), n.at + humanise, level);
        continue;
      }
      // Whole strokes only, and at least one. In the battle score a two-step note lasts 0.435 s,
      // so a 0.058 s tremolo gives int(7.5) = 7 strokes.
      int count = std::max(1, int(n.dur / tremolo));
      for (int k = 0; k < count; ++k) {
        // Each stroke but the last is cut to 2.5 stroke spacings, enough to overlap the next
        // without piling up; the last one rings on for `ring`.
        double ring_k = k + 1 == count ? ring : tremolo * 2.5;
        add(synth::pluck(n.hz, ring_k, tone, rng_), n.at + k * tremolo, level * (k % 2 ? 0.7 : 1.0));
      }
    }
  }

  void bowed(std::string_view line, int at_bar, const synth::BowTone& tone, double gain) {
    // The notes already carry their absolute times from bar(at_bar), so the rendered phrase is
    // mixed in at zero. Rendering the line whole lets neighbouring notes slide into each other.
    add(synth::bowed(parse_line(line, step_, bar(at_bar), 1.0), tone, rng_), 0, gain);
  }

  void flute(std::string_view line, int at_bar, const synth::FluteTone& tone, double gain) {
    add(synth::flute(parse_line(line, step_, bar(at_bar), 1.0), tone, rng_), 0, gain);
  }

  // A percussion row: one character a step, 'X' an accent, 'x' a soft stroke, anything else
  // nothing; the row repeats over `bars` bars from `at_bar`.
  void row(std::string_view pattern, int at_bar, int bars, const std::function<Samples(Rng&)>& voice, double gain) {
    for (int b = 0; b < bars; ++b)
      for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != 'X' && pattern[i] != 'x') continue;
        double level = gain * (pattern[i] == 'X' ? 1.0 : 0.55) * rng_.real_range(0.9, 1.0);
        add(voice(rng_), bar(at_bar + b) + step_ * double(i) + rng_.real_range(-0.003, 0.003), level);
      }
  }

  // Broken chords from one root a bar: `shape` gives, for each step, the scale steps above the
  // root (or a rest for "."), so the same hand pattern follows the harmony.
  void arpeggio(std::string_view tonic, const std::array<int, 5>& mode, const std::vector<std::string>& roots,
                std::string_view shape, int at_bar, const synth::PluckTone& tone, double gain, double ring) {
    // The shape needs one token per step of the bar, or the roots drift off the bar lines, since
    // all bars are joined into one line. "." and "-" pass through; any other token must be a
    // number, because std::stoi throws on one that is not.
    std::vector<std::string> steps = _tokens(shape);
    std::string line;
    for (const std::string& root : roots) {
      for (const std::string& s : steps) {
        line += s == "." || s == "-" ? s : _degree(tonic, mode, root, std::stoi(s));
        line += ' ';
      }
    }
    pluck(line, at_bar, tone, gain, ring);
  }

  // Roots held as long bowed notes, one a bar.
  void drone(const std::vector<std::string>& roots, int at_bar, const synth::BowTone& tone, double gain) {
    std::string line;
    for (const std::string& root : roots) {
      line += root;
      // The root takes one step and the holds the other steps_per_bar_ - 1, so each note fills its
      // bar exactly and meets the next with no gap.
      for (int i = 1; i < steps_per_bar_; ++i) line += " -";
      line += ' ';
    }
    bowed(line, at_bar, tone, gain);
  }

  Samples loop(int bars, double room, double wet) const {
    return loop_cycle(mix_, synth::frames(bar(bars)), room, wet);
  }

  Samples once(double room, double wet) const {
    // Reverb comes first so that finish can trim and fade its tail; the result is capped at 12
    // seconds.
    Samples out = synth::reverb(mix_, room, wet);
    synth::finish(out, 12.0);
    return out;
  }

 private:
  double step_;
  int steps_per_bar_;
  Rng rng_;
  Samples mix_;
};

void _peak_normalise(Samples& s) {
  float peak = 0;
  for (float x : s) peak = std::max(peak, std::abs(x));
  // Silence is left as it is, which avoids a division by zero. One gain for the whole buffer
  // leaves the join of a loop intact.
  if (peak > 0) synth::scale(s, PEAK / peak);
}

// ---- Instruments as this music uses them ----

const synth::PluckTone ZHENG{1.6, 0.55, 0.21, 0.45};
const synth::PluckTone PIPA{0.55, 0.9, 0.12, 0.3};
const synth::PluckTone PIPA_LOW{0.4, 0.8, 0.15, 0.35};
const synth::BowTone ERHU{0.008, 0.05, 0.06, 0.14, 950};
const synth::BowTone ZHONGHU{0.004, 0.08, 0.25, 0.35, 600};
const synth::FluteTone DIZI{0.007, 0.1, 0.12, 0.04, 0.1};

Samples _tanggu(Rng& rng) { return synth::drum({70, 0.32, 1.3, 0.5, 0.5, 0}, rng); }
Samples _tanggu_soft(Rng& rng) { return synth::drum({76, 0.22, 0.9, 0.2, 0.4, 0}, rng); }
Samples _bangu(Rng& rng) { return synth::drum({420, 0.045, 0.4, 1.0, 0.3, 0.25}, rng); }
Samples _bangzi(Rng& rng) { return synth::wood(1900, 0.012, rng); }
Samples _muyu(Rng& rng) { return synth::wood(820, 0.03, rng); }
Samples _xiaoluo(Rng& rng) { return synth::gong({620, 0.5, 0.13, 0.55, 0.004}, rng); }
Samples _daluo(Rng& rng) { return synth::gong({140, 2.6, -0.07, 0.7, 0.09}, rng); }
Samples _naobo(Rng& rng) { return synth::cymbal(0.7, 0.55, rng); }
Samples _naobo_short(Rng& rng) { return synth::cymbal(0.18, 0.5, rng); }

// ---- Title: calm and wide, D major pentatonic, 76 beats a minute, 24 bars ----

Track _title() {
  Score sc(76, 2, 8, fnv1a64("title"));
  const std::string a_melody =
      "A4 - - - B4 - D5 - | E5 - - - D5 B4 A4 - | F#4 - A4 - B4 - - - | A4 - - - - - . . |"
      "D5 - - E5 F#5 - E5 D5 | E5 - - - B4 - A4 - | B4 - A4 F#4 E4 - F#4 - | D4 - - - - - . .";
  // The same tune as a_melody except for its last two steps, where E4 F#4 replaces the rests and
  // leads back to the A4 that opens the loop.
  const std::string a_last =
      "A4 - - - B4 - D5 - | E5 - - - D5 B4 A4 - | F#4 - A4 - B4 - - - | A4 - - - - - . . |"
      "D5 - - E5 F#5 - E5 D5 | E5 - - - B4 - A4 - | B4 - A4 F#4 E4 - F#4 - | D4 - - - - - E4 F#4";
  const std::string b_melody =
      "F#5 - A5 - B5 - A5 - | D6 - - - B5 A5 F#5 - | E5 - F#5 - A5 - - - | B5 - A5 F#5 E5 - - - |"
      "F#5 - - E5 D5 - E5 - | F#5 - A5 - E5 - D5 - | B4 - D5 - E5 - F#5 E5 | D5 - - - - - . .";
  const std::vector<std::string> a_roots = {"D3", "B2", "D3", "A2", "D3", "E3", "B2", "D3"};
  const std::vector<std::string> b_roots = {"D3", "B2", "A2", "B2", "D3", "A2", "E3", "D3"};
  const std::string shape = "0 3 5 6 7 6 5 3";
  const std::string shape_sparse = "0 . 5 . 7 . 6 .";

  // A: erhu over guzheng; B: dizi, busier wood; A': erhu with the dizi an octave above.
  sc.bowed(a_melody, 0, ERHU, 0.55);
  sc.flute(b_melody, 8, DIZI, 0.5);
  sc.bowed(a_last, 16, ERHU, 0.5);
  const std::string a_high =
      ". . . . . . . . | . . . . . . . . | F#5 - A5 - B5 - - - | A5 - - - - - . . |"
      "D6 - - E6 F#6 - E6 D6 | E6 - - - B5 - A5 - | . . . . . . . . | . . . . . . . .";
  sc.flute(a_high, 16, DIZI, 0.22);

  sc.arpeggio("D", GONG, a_roots, shape_sparse, 0, ZHENG, 0.3, 1.6);
  sc.arpeggio("D", GONG, b_roots, shape, 8, ZHENG, 0.26, 1.4);
  sc.arpeggio("D", GONG, a_roots, shape, 16, ZHENG, 0.26, 1.4);
  sc.drone(a_roots, 0, ZHONGHU, 0.22);
  sc.drone(b_roots, 8, ZHONGHU, 0.22);
  sc.drone(a_roots, 16, ZHONGHU, 0.22);

  sc.row("X....x..", 0, 24, _tanggu_soft, 0.55);
  sc.row("..x...x.", 8, 16, _muyu, 0.18);
  for (int b : {0, 8, 16}) sc.add(_daluo(sc.rng()), sc.bar(b), 0.35);
  for (int b = 4; b < 24; b += 8) sc.add(_xiaoluo(sc.rng()), sc.bar(b), 0.18);
  sc.add(_naobo(sc.rng()), sc.bar(8), 0.12);
  sc.add(_naobo(sc.rng()), sc.bar(16), 0.12);

  // 24 bars last about 75.8 s. The count has to match the bars written above: a smaller one would
  // fold the last bars onto the opening, a larger one would add a gap before the repeat.
  Track t{sc.loop(24, 0.6, 0.32), true};
  _peak_normalise(t.samples);
  return t;
}

// ---- Battle: driving, E minor pentatonic, 138 beats a minute, 40 bars ----

Track _battle() {
  Score sc(138, 2, 8, fnv1a64("battle"));
  const std::string a_melody =
      "E5 - - D5 B4 - A4 - | B4 - - - G4 - A4 - | B4 - D5 - E5 - G5 - | E5 - - - - - D5 - |"
      "E5 - G5 - A5 - G5 E5 | D5 - B4 - A4 - B4 - | G4 - A4 - B4 D5 B4 A4 | E4 - - - - - . .";
  const std::string b_melody =
      "A5 - - - G5 - E5 - | G5 - A5 - B5 - - - | E5 - - D5 E5 - G5 - | A5 - G5 - E5 - - - |"
      "D6 - B5 - A5 - G5 - | A5 - - G5 E5 - D5 - | E5 - G5 - A5 - B5 - | E6 - - - - - . .";
  // The tune of b_melody an octave lower, note for note, so a change to one needs the same change
  // in the other.
  const std::string b_pipa =
      "A4 - - - G4 - E4 - | G4 - A4 - B4 - - - | E4 - - D4 E4 - G4 - | A4 - G4 - E4 - - - |"
      "D5 - B4 - A4 - G4 - | A4 - - G4 E4 - D4 - | E4 - G4 - A4 - B4 - | E5 - - - - - . .";
  const std::vector<std::string> intro_roots = {"E2", "E2", "G2", "D2"};
  const std::vector<std::string> a_roots = {"E2", "G2", "E2", "E2", "A2", "D2", "G2", "E2"};
  const std::vector<std::string> b_roots = {"A2", "G2", "E2", "A2", "G2", "A2", "E2", "E2"};
  // Over root E2 in YU this plays E2 E2 B2 E2 D3 E2 B2 A2.
  const std::string riff = "0 0 3 0 4 0 3 2";

  // Sections: intro 0-3, A 4-11, B 12-19, drum break 20-23, A' 24-31, B' 32-39.
  sc.arpeggio("E", YU, intro_roots, riff, 0, PIPA_LOW, 0.35, 0.3);
  sc.arpeggio("E", YU, a_roots, riff, 4, PIPA_LOW, 0.3, 0.3);
  sc.arpeggio("E", YU, b_roots, riff, 12, PIPA_LOW, 0.28, 0.3);
  sc.arpeggio("E", YU, a_roots, riff, 24, PIPA_LOW, 0.3, 0.3);
  sc.arpeggio("E", YU, b_roots, riff, 32, PIPA_LOW, 0.28, 0.3);

  sc.bowed(a_melody, 4, ERHU, 0.6);
  sc.flute(b_melody, 12, DIZI, 0.5);
  sc.pluck(b_pipa, 12, PIPA, 0.2, 0.3, 0.058);
  sc.bowed(a_melody, 24, ERHU, 0.55);
  sc.flute(b_melody, 32, DIZI, 0.45);
  sc.bowed(b_pipa, 32, ERHU, 0.35);
  sc.pluck(b_pipa, 32, PIPA, 0.18, 0.3, 0.058);

  sc.row("X.x.XX.x", 0, 20, _tanggu, 0.7);
  sc.row("X.x.XX.x", 24, 16, _tanggu, 0.7);
  sc.row("..X...X.", 4, 16, _bangu, 0.35);
  sc.row("..X...X.", 24, 16, _bangu, 0.35);
  sc.row(".x.x.x.x", 4, 8, _bangzi, 0.2);
  sc.row(".x.x.x.x", 24, 8, _bangzi, 0.2);
  sc.row("....x...", 12, 8, _naobo_short, 0.2);
  sc.row("....x...", 32, 8, _naobo_short, 0.2);
  // The break: big drum and clappers answer each other under the gong.
  sc.row("X.XX..X.", 20, 3, _tanggu, 0.8);
  // The drum strikes steps 0, 2, 3 and 6 and the wood 4, 5 and 7, so the two never share a step.
  sc.row("....XX.X", 20, 3, _bangzi, 0.3);
  sc.row("XxXxXXXX", 23, 1, _tanggu, 0.75);
  sc.add(_daluo(sc.rng()), sc.bar(20), 0.45);
  for (int b : {0, 4, 12, 24, 32}) {
    sc.add(_naobo(sc.rng()), sc.bar(b), 0.3);
    sc.add(_tanggu(sc.rng()), sc.bar(b), 0.4);
  }
  for (int b = 2; b < 40; b += 2) sc.add(_xiaoluo(sc.rng()), sc.bar(b) + sc.step() * 4, 0.12);

  Track t{sc.loop(40, 0.35, 0.22), true};
  _peak_normalise(t.samples);
  return t;
}

// ---- Victory: a short fanfare that lands on the tonic ----

Track _victory() {
  Score sc(120, 4, 16, fnv1a64("victory"));
  for (int i = 0; i < 8; ++i) {
    double u = i / 7.0;
    // The spacing shrinks as the roll speeds up: the first gap is 133 ms and the last 10 ms,
    // ending at 0.5 s, while the gain climbs from 0.3 to 0.7.
    sc.add(_tanggu_soft(sc.rng()), 0.5 * (1 - (1 - u) * (1 - u)), 0.3 + 0.4 * u);
  }
  const std::vector<const char*> run = {"D4", "E4", "F#4", "A4", "B4", "D5", "E5", "F#5"};
  for (size_t i = 0; i < run.size(); ++i)
    sc.add(synth::pluck(note_hz(run[i]), 0.5, PIPA, sc.rng()), 0.12 + 0.06 * double(i), 0.35);
  sc.add(_tanggu(sc.rng()), 0.6, 1.0);
  sc.add(_naobo(sc.rng()), 0.6, 0.5);
  sc.add(_daluo(sc.rng()), 0.6, 0.4);
  const std::string tune = ". . . . . A5 - F#5 A5 B5 - D6 - - - - - E6 D6 B5 A5 - - - . . . . . . . .";
  sc.flute(tune, 0, DIZI, 0.55);
  sc.bowed(". . . . . A4 - F#4 A4 B4 - D5 - - - - - E5 D5 B4 A4 - - -", 0, ERHU, 0.4);
  sc.row("....X...X...X.X.", 0, 1, _tanggu, 0.5);
  // Step 24 at 120 beats a minute, 3.0 s, where the tune's closing rests begin. The 0.125 is the
  // step length written out, so a new tempo has to be put in here too.
  const double end = 0.125 * 24;
  for (const char* n : {"D3", "A3", "D4", "F#4", "A4"})
    sc.add(synth::pluck(note_hz(n), 2.5, ZHENG, sc.rng()), end, 0.3);
  sc.add(synth::bowed({{end, 1.6, note_hz("D5"), 1.0}}, ERHU, sc.rng()), 0, 0.45);
  sc.add(synth::flute({{end, 1.6, note_hz("A5"), 1.0}}, DIZI, sc.rng()), 0, 0.35);
  sc.add(_tanggu(sc.rng()), end, 1.0);
  sc.add(_naobo(sc.rng()), end, 0.45);
  sc.add(_xiaoluo(sc.rng()), end, 0.35);
  Track t{sc.once(0.5, 0.3), false};
  _peak_normalise(t.samples);
  return t;
}

// ---- Defeat: a slow falling erhu line in A minor pentatonic over a muffled drum ----

Track _defeat() {
  Score sc(72, 2, 8, fnv1a64("defeat"));
  sc.bowed("E5 - D5 C5 A4 - - G4 | A4 - - - - - . .", 0, {0.012, 0.09, 0.08, 0.4, 900}, 0.6);
  sc.add(synth::bowed({{0.0, 6.2, note_hz("A2"), 0.8}}, ZHONGHU, sc.rng()), 0, 0.35);
  sc.row("X...X...", 0, 1, _tanggu_soft, 0.45);
  sc.row("X.......", 1, 1, _tanggu_soft, 0.6);
  sc.pluck(". . . . . . . . | A3 - - - E3 - - -", 0, ZHENG, 0.3, 2.0);
  sc.add(synth::gong({120, 1.8, -0.08, 0.4, 0.12}, sc.rng()), sc.bar(1), 0.4);
  Track t{sc.once(0.6, 0.3), false};
  _peak_normalise(t.samples);
  return t;
}

// std::less<> lets make search with a string_view without building a string, and the map's order
// is what keeps names() sorted. Scores are stored as functions, so nothing is rendered until a
// track is asked for.
const std::map<std::string, std::function<Track()>, std::less<>>& _scores() {
  static const std::map<std::string, std::function<Track()>, std::less<>> SCORES = {
      {"battle", _battle}, {"defeat", _defeat}, {"title", _title}, {"victory", _victory}};
  return SCORES;
}

}  // namespace

std::vector<synth::Note> parse_line(std::string_view text, double step, double start, double gain) {
  std::vector<synth::Note> out;
  double t = start;
  bool holding = false;
  for (const std::string& tok : _tokens(text)) {
    if (tok == "-") {
      // A hold after a rest lengthens nothing but still uses its step; the test also keeps back()
      // off an empty list. With 0.5 s steps from zero, "A4 - . B4" gives A4 at 0 for 1 s and B4 at
      // 1.5 s.
      if (holding) out.back().dur += step;
    } else if (tok == ".") {
      holding = false;
    } else if (double hz = note_hz(tok); hz > 0) {
      out.push_back({t, step, hz, gain});
      holding = true;
    } else {
      holding = false;  // an unknown token rests rather than guessing a pitch
    }
    t += step;
  }
  return out;
}

synth::Samples loop_cycle(const synth::Samples& mix, size_t length, double room, double wet) {
  if (length == 0) return {};
  Samples cycle(length, 0.f);
  // A mix of any length is wrapped, even over several cycles: with a length of 100, sample 230 is
  // added to sample 30.
  for (size_t i = 0; i < mix.size(); ++i) cycle[i % length] += mix[i];
  // Two cycles through the room: the second holds its own echo and the echo of the one before,
  // as every later pass does (the room dies out well within a cycle).
  Samples twice(cycle);
  twice.insert(twice.end(), cycle.begin(), cycle.end());
  Samples wet_twice = synth::reverb(twice, room, wet);
  // The reverb's output is at least as long as its input, so the second cycle is there in full;
  // the tail after it is dropped.
  Samples out(wet_twice.begin() + long(length), wet_twice.begin() + long(2 * length));
  // Taking one constant from every sample keeps the seam as it is, where a running filter would
  // start from rest and leave a step.
  double mean = 0;
  for (float x : out) mean += x;
  mean /= double(out.size());
  for (float& x : out) x = float(x - mean);
  return out;
}

std::vector<std::string> names() {
  std::vector<std::string> out;
  for (const auto& [name, score] : _scores()) out.push_back(name);
  return out;
}

std::optional<Track> make(std::string_view name) {
  auto it = _scores().find(name);
  if (it == _scores().end()) return std::nullopt;
  return it->second();
}

}  // namespace music
