// The game's music tracks, written as pentatonic parts (erhu, dizi, pipa, guzheng, drums, gongs)
// on a step grid and rendered with the synth voices. A looping track is rendered as one exact
// cycle: whatever rings past its end (notes, reverb) is folded back onto its start, so the last
// sample runs straight into the first. A one-shot track ends in silence.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/sfxgen/synth.h"

namespace music {

struct Track {
  synth::Samples samples;
  bool looped = false;
};

// The names that have a score, sorted.
std::vector<std::string> names();

// The rendered track, or nullopt for a name with no score.
std::optional<Track> make(std::string_view name);

// One exact cycle of `length` samples from a mix that may run past it: the overhang is added
// onto the start, the room (synth::reverb) is heard in its steady state, and DC is removed, so
// the cycle's last sample leads into its first as any two neighbours do.
synth::Samples loop_cycle(const synth::Samples& mix, size_t length, double room, double wet);

// One voice's line on the step grid: whitespace-separated tokens, a note name ("D5", "F#4")
// starting a note, "-" holding the previous one a step longer, "." a rest, "|" a bar line
// (ignored). Notes start at `start` seconds; each step lasts `step` seconds.
std::vector<synth::Note> parse_line(std::string_view text, double step, double start, double gain);

}  // namespace music
