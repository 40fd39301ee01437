/*
 * Turns mono sample vectors into WAV and Ogg Vorbis files. Each writer builds the whole file in a
 * string and hands it to _write_all at the end, so an encoder that fails to start leaves an
 * existing file untouched. For Ogg, samples flow from the analysis buffer into blocks, then
 * packets, then pages, and Encoder holds the libraries' state between those steps.
 */
#include "tools/sfxgen/audio_files.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace audio_files {

namespace {

void _put_u32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xff));
}

void _put_u16(std::string& out, uint16_t v) {
  out.push_back(char(v & 0xff));
  out.push_back(char(v >> 8));
}

bool _write_all(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f.write(bytes.data(), std::streamsize(bytes.size()));
  return bool(f);
}

void _append_page(std::string& out, const ogg_page& page) {
  out.append(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
  out.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
}

// Owns the encoder state so every exit path releases it.
struct Encoder {
  vorbis_info info{};
  vorbis_comment comment{};
  vorbis_dsp_state dsp{};
  vorbis_block block{};
  ogg_stream_state stream{};
  // These flags record how far write_ogg got, so the destructor clears only what was initialised.
  // The block and the dsp state share one flag because they are set up together.
  bool dsp_ready = false;
  bool stream_ready = false;
  Encoder() {
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
  }
  ~Encoder() {
    if (stream_ready) ogg_stream_clear(&stream);
    if (dsp_ready) {
      vorbis_block_clear(&block);
      vorbis_dsp_clear(&dsp);
    }
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
  }
  Encoder(const Encoder&) = delete;
  Encoder& operator=(const Encoder&) = delete;
};

}  // namespace

bool write_wav(const std::filesystem::path& path, const synth::Samples& s) {
  std::string out;
  auto data_bytes = uint32_t(s.size() * 2);
  out += "RIFF";
  // The RIFF size leaves out its own eight-byte header: 36 covers WAVE, the fmt chunk and the data
  // chunk's header. For 100 samples data_bytes is 200, this field 236 and the file 244 bytes.
  _put_u32(out, 36 + data_bytes);
  out += "WAVEfmt ";
  _put_u32(out, 16);
  _put_u16(out, 1);  // PCM
  _put_u16(out, 1);  // mono
  _put_u32(out, synth::RATE);
  _put_u32(out, synth::RATE * 2);
  _put_u16(out, 2);
  _put_u16(out, 16);
  out += "data";
  _put_u32(out, data_bytes);
  for (float x : s) {
    // Scaling by 32767 keeps +1.0 inside 16 bits; -1.0 becomes -32767, so -32768 is never
    // produced.
    long v = std::lround(std::clamp(double(x), -1.0, 1.0) * 32767.0);
    _put_u16(out, uint16_t(int16_t(v)));
  }
  return _write_all(path, out);
}

bool write_ogg(const std::filesystem::path& path, const synth::Samples& s, double quality, bool looped,
               const std::string& title) {
  Encoder enc;
  if (vorbis_encode_init_vbr(&enc.info, 1, synth::RATE, float(quality)) != 0) return false;
  vorbis_comment_add_tag(&enc.comment, "TITLE", title.c_str());
  if (looped) {
    vorbis_comment_add_tag(&enc.comment, "LOOPSTART", "0");
    vorbis_comment_add_tag(&enc.comment, "LOOPLENGTH", std::to_string(s.size()).c_str());
  }
  if (vorbis_analysis_init(&enc.dsp, &enc.info) != 0) return false;
  vorbis_block_init(&enc.dsp, &enc.block);
  enc.dsp_ready = true;
  // A fixed serial keeps the file the same from run to run.
  if (ogg_stream_init(&enc.stream, 0x436f7276) != 0) return false;
  enc.stream_ready = true;

  std::string out;
  ogg_packet header, header_comment, header_code;
  vorbis_analysis_headerout(&enc.dsp, &enc.comment, &header, &header_comment, &header_code);
  ogg_stream_packetin(&enc.stream, &header);
  ogg_stream_packetin(&enc.stream, &header_comment);
  ogg_stream_packetin(&enc.stream, &header_code);
  // The headers are flushed so that audio data starts on a fresh page, as Vorbis in Ogg requires.
  ogg_page page;
  while (ogg_stream_flush(&enc.stream, &page) != 0) _append_page(out, page);

  constexpr size_t CHUNK = 1024;
  size_t pos = 0;
  bool done = false;
  while (!done) {
    // For 2500 samples n runs 1024, 1024, 452 and then 0. Reporting zero samples written tells the
    // encoder that the input has ended and lets it release its last blocks; an empty input gets
    // there at once.
    size_t n = std::min(CHUNK, s.size() - pos);
    if (n == 0) {
      vorbis_analysis_wrote(&enc.dsp, 0);
    } else {
      float** buf = vorbis_analysis_buffer(&enc.dsp, int(n));
      for (size_t i = 0; i < n; ++i) buf[0][i] = std::clamp(s[pos + i], -1.f, 1.f);
      vorbis_analysis_wrote(&enc.dsp, int(n));
      pos += n;
    }
    while (vorbis_analysis_blockout(&enc.dsp, &enc.block) == 1) {
      vorbis_analysis(&enc.block, nullptr);
      vorbis_bitrate_addblock(&enc.block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&enc.dsp, &packet) == 1) {
        ogg_stream_packetin(&enc.stream, &packet);
        while (ogg_stream_pageout(&enc.stream, &page) != 0) {
          _append_page(out, page);
          if (ogg_page_eos(&page)) done = true;
        }
      }
    }
    // The zero-length pass is the last one. If no page marked as end of stream came out above, the
    // leftovers are flushed here and the loop is ended.
    if (n == 0 && !done) {
      while (ogg_stream_flush(&enc.stream, &page) != 0) _append_page(out, page);
      done = true;
    }
  }
  return _write_all(path, out);
}

}  // namespace audio_files
