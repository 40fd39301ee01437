// The movie decoder: the headers and the first frames of any Ogg stream. The pages' checksums
// are set right first, so that a change the search makes reaches the decoder instead of being
// skipped as a damaged page.
#include <array>
#include <vector>

#include "fuzz_target.h"
#include "platform/gfx/video_player.h"

namespace {

constexpr int FRAMES = 6;
constexpr size_t PAGE_HEAD = 27;

uint32_t _crc(const uint8_t* bytes, size_t size) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t r = i << 24;
      for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  uint32_t crc = 0;
  for (size_t i = 0; i < size; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ bytes[i]) & 0xff];
  return crc;
}

// Rewrites the checksum of every whole page: "OggS", the header, the lacing table, the body.
void _fix_pages(std::vector<uint8_t>& bytes) {
  size_t at = 0;
  while (at + PAGE_HEAD <= bytes.size()) {
    if (bytes[at] != 'O' || bytes[at + 1] != 'g' || bytes[at + 2] != 'g' || bytes[at + 3] != 'S') {
      ++at;
      continue;
    }
    const size_t segments = bytes[at + 26];
    if (at + PAGE_HEAD + segments > bytes.size()) return;
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += bytes[at + PAGE_HEAD + i];
    const size_t page = PAGE_HEAD + segments + body;
    if (at + page > bytes.size()) return;
    for (size_t i = 22; i < 26; ++i) bytes[at + i] = 0;
    const uint32_t crc = _crc(bytes.data() + at, page);
    for (size_t i = 0; i < 4; ++i) bytes[at + 22 + i] = uint8_t(crc >> (8 * i));
    at += page;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  _fix_pages(bytes);
  TheoraDecoder decoder;
  if (!decoder.open(std::move(bytes))) {
    fuzz::check(!decoder.error().empty(), "a refused movie says why");
    return 0;
  }
  fuzz::check(decoder.width() > 0 && decoder.height() > 0 && decoder.fps() > 0, "an open movie has a size and a rate");
  fuzz::check(decoder.width() <= TheoraDecoder::MAX_FRAME_WIDTH && decoder.height() <= TheoraDecoder::MAX_FRAME_HEIGHT,
              "an open movie is within the largest frame");
  Image frame;
  for (int i = 0; i < FRAMES; ++i) {
    if (!decoder.next_frame(frame)) break;
    fuzz::check(frame.width() == decoder.width() && frame.height() == decoder.height(), "a frame has the movie's size");
  }
  return 0;
}
