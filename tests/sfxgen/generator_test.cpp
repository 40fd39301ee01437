// The sound generator's own guarantees: a looping track is one seamless cycle (its overhang
// folded back, its room in the steady state), step-grid lines parse as written, and the same
// call always gives the same samples.
#include <gtest/gtest.h>

#include <cmath>

#include "tools/sfxgen/effects.h"
#include "tools/sfxgen/music.h"
#include "tools/sfxgen/synth.h"

namespace {

using synth::Samples;

// 441 Hz is exactly 50 samples a period, so a whole cycle holds whole periods.
float tone(size_t i) { return float(0.5 * std::sin(2 * synth::PI * 441.0 * double(i) / synth::RATE)); }

TEST(LoopCycle, OverhangIsFoldedOntoTheStartAndDcRemoved) {
  const size_t n = 22050;
  // A tone that starts half-way through the cycle and rings on past its end, over an offset.
  Samples mix(n + n / 2, 0.f);
  for (size_t i = n / 2; i < n + n / 2; ++i) mix[i] = tone(i) + 0.05f;
  Samples out = music::loop_cycle(mix, n, 0.5, 0.0);
  ASSERT_EQ(out.size(), n);
  double worst = 0;
  for (size_t i = 0; i < n; ++i) worst = std::max(worst, double(std::abs(out[i] - tone(i))));
  EXPECT_LT(worst, 1e-4) << "the cycle is not the whole tone, so the loop would gap or jump";
}

TEST(LoopCycle, RoomSoundsAsItDoesOnEveryLaterPass) {
  const size_t n = 2 * 22050;  // longer than the room rings
  Samples cycle(n);
  for (size_t i = 0; i < n; ++i) cycle[i] = tone(i) * float(i < n / 3 ? 1.0 : 0.2);  // loud then soft
  Samples out = music::loop_cycle(cycle, n, 0.5, 0.4);
  // Reference: the cycle played five times through the room, the fourth pass cut out.
  Samples five;
  for (int k = 0; k < 5; ++k) five.insert(five.end(), cycle.begin(), cycle.end());
  Samples heard = synth::reverb(five, 0.5, 0.4);
  double mean = 0;
  for (size_t i = 3 * n; i < 4 * n; ++i) mean += heard[i];
  mean /= double(n);
  double worst = 0;
  for (size_t i = 0; i < n; ++i) worst = std::max(worst, std::abs(out[i] - (heard[3 * n + i] - mean)));
  EXPECT_LT(worst, 2e-3);
}

TEST(ParseLine, StepsHoldsRestsAndBarLines) {
  struct Case {
    const char* line;
    std::vector<synth::Note> notes;  // hz by name below
    std::vector<const char*> names;
  };
  const Case cases[] = {
      {"D4 - - E4", {{1.0, 1.5, 0, 1}, {2.5, 0.5, 0, 1}}, {"D4", "E4"}},
      {"A4 . A4 -", {{1.0, 0.5, 0, 1}, {2.0, 1.0, 0, 1}}, {"A4", "A4"}},
      {"| F#4 | - .", {{1.0, 1.0, 0, 1}}, {"F#4"}},
      {"- X9 - B3", {{2.5, 0.5, 0, 1}}, {"B3"}},  // nothing to hold, an unknown token rests
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto notes = music::parse_line(c.line, 0.5, 1.0, 1.0);
    ASSERT_EQ(notes.size(), c.notes.size());
    for (size_t i = 0; i < notes.size(); ++i) {
      EXPECT_DOUBLE_EQ(notes[i].at, c.notes[i].at);
      EXPECT_DOUBLE_EQ(notes[i].dur, c.notes[i].dur);
      EXPECT_DOUBLE_EQ(notes[i].hz, synth::note_hz(c.names[i]));
    }
  }
}

TEST(NoteNames, PitchesOfTheScale) {
  EXPECT_DOUBLE_EQ(synth::note_hz("A4"), 440.0);
  EXPECT_NEAR(synth::note_hz("D4"), 293.665, 1e-3);
  EXPECT_NEAR(synth::note_hz("F#5"), 739.989, 1e-3);
  EXPECT_DOUBLE_EQ(synth::note_hz("Bb3"), synth::note_hz("A#3"));
  for (const char* bad : {"", "H4", "C", "C#", "4", "Cx4"}) EXPECT_EQ(synth::note_hz(bad), 0.0) << bad;
}

TEST(Generator, SameCallSameSamples) {
  for (const std::string& name : effects::names()) {
    SCOPED_TRACE(name);
    auto a = effects::make(name), b = effects::make(name);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(*a == *b);
  }
  auto a = music::make("victory"), b = music::make("victory");
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(a->samples == b->samples);
  EXPECT_FALSE(effects::make("no_such_sound"));
  EXPECT_FALSE(music::make("no_such_track"));
}

}  // namespace
