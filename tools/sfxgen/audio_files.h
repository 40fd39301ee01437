// Writing the generated sounds: 16-bit mono PCM WAV files for effects and Ogg Vorbis streams for
// music. Both are byte-for-byte the same for the same samples (fixed stream serial, no dates),
// and a failed write is reported, never thrown.
#pragma once

#include <filesystem>
#include <string>

#include "tools/sfxgen/synth.h"

namespace audio_files {

// Samples are clamped to [-1, 1] and rounded to 16 bits.
[[nodiscard]] bool write_wav(const std::filesystem::path& path, const synth::Samples& s);

// Variable-bitrate Vorbis at `quality` (-0.1 .. 1). A looping track gets LOOPSTART/LOOPLENGTH
// comments covering the whole stream.
[[nodiscard]] bool write_ogg(const std::filesystem::path& path, const synth::Samples& s, double quality, bool looped,
                             const std::string& title);

}  // namespace audio_files
