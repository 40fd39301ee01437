/*
 * Decodes Ogg Theora bytes held in memory into RGBA images and paces them onto a texture. open()
 * parses the headers and sets up the decoder; next_frame() then pulls one packet, decodes it and
 * converts its planes, and at the end of the data _rewind() feeds the same bytes again. The player
 * reaches next_frame() through _step(), first when _start() finds its conditions met and
 * afterwards from on_tick() as its clock passes frame times. A decoder error ends in _fail(),
 * which stops the ticking.
 */
#include "platform/gfx/video_player.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/renderer.h"

namespace {

// Theora's three header packets come before any frame.
constexpr int HEADER_PACKETS = 3;

// Needed because the colour sums can leave the byte range: Y 81, Cb 90, Cr 240 gives a blue of
// -110 >> 8 = -1, stored as 0.
uint8_t _clamp_byte(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

}  // namespace

// The libogg and libtheora objects of one open movie. `setup` outlives the header parsing because
// _rewind() allocates a new decoder from it.
struct TheoraDecoder::State {
  ogg_sync_state sync{};
  ogg_stream_state stream{};
  bool stream_made = false;
  long serial = -1;
  th_info info{};
  th_comment comment{};
  th_setup_info* setup = nullptr;
  th_dec_ctx* decoder = nullptr;
  // A data packet read while looking for the headers' end.
  bool held = false;
  std::vector<uint8_t> held_bytes;
  ogg_packet held_packet{};

  State() {
    ogg_sync_init(&sync);
    th_info_init(&info);
    th_comment_init(&comment);
  }
  ~State() {
    if (decoder) th_decode_free(decoder);
    if (setup) th_setup_free(setup);
    th_comment_clear(&comment);
    th_info_clear(&info);
    if (stream_made) ogg_stream_clear(&stream);
    ogg_sync_clear(&sync);
  }
  void feed(const std::vector<uint8_t>& bytes) {
    // Drops what is left of an earlier pass, so page reading starts again at the first byte.
    ogg_sync_reset(&sync);
    if (bytes.empty()) return;
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
    if (!buffer) return;
    std::memcpy(buffer, bytes.data(), bytes.size());
    ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
  }
};

// Defined here, where State is complete; the header only declares it, and the unique_ptr needs the
// full type to delete it.
TheoraDecoder::TheoraDecoder() = default;
TheoraDecoder::~TheoraDecoder() = default;

bool TheoraDecoder::open(std::vector<uint8_t> bytes) {
  _s = std::make_unique<State>();
  _bytes = std::move(bytes);
  _open = false;
  _error.clear();
  _frame = 0;
  _s->feed(_bytes);
  if (!_read_headers()) {
    if (_error.empty()) _error = "no Theora stream";
    _s.reset();
    return false;
  }
  const th_info& info = _s->info;
  if (info.frame_width > unsigned(MAX_FRAME_WIDTH) || info.frame_height > unsigned(MAX_FRAME_HEIGHT)) {
    _error = "frame of " + std::to_string(info.frame_width) + " x " + std::to_string(info.frame_height) +
             " is larger than " + std::to_string(MAX_FRAME_WIDTH) + " x " + std::to_string(MAX_FRAME_HEIGHT);
    _s.reset();
    return false;
  }
  _s->decoder = th_decode_alloc(&_s->info, _s->setup);
  if (!_s->decoder) {
    _error = "bad Theora header";
    _s.reset();
    return false;
  }
  _width = static_cast<int>(_s->info.pic_width);
  _height = static_cast<int>(_s->info.pic_height);
  // The rate is a fraction: 30000 / 1001 gives about 29.97. A zero denominator becomes 0 and is
  // refused below, so on_tick() can divide by the rate of an open movie.
  _fps = _s->info.fps_denominator > 0 ? double(_s->info.fps_numerator) / _s->info.fps_denominator : 0;
  if (_fps <= 0 || _width <= 0 || _height <= 0) {
    _error = "bad Theora header";
    _s.reset();
    return false;
  }
  _open = true;
  return true;
}

bool TheoraDecoder::_read_headers() {
  State& s = *_s;
  ogg_page page;
  int headers = 0;
  // The beginning pages name the streams; the first whose packet is a Theora header is ours.
  while (ogg_sync_pageout(&s.sync, &page) == 1) {
    if (ogg_page_bos(&page)) {
      if (s.stream_made) {
        // Another stream's start after ours: skipped.
        continue;
      }
      // The page is tried in a stream of its own, since its codec is unknown until the first
      // packet is parsed. On a match the struct copy takes over the trial's buffers, so only a
      // rejected trial is cleared.
      ogg_stream_state trial;
      ogg_stream_init(&trial, ogg_page_serialno(&page));
      ogg_stream_pagein(&trial, &page);
      ogg_packet packet;
      if (ogg_stream_packetout(&trial, &packet) == 1 &&
          th_decode_headerin(&s.info, &s.comment, &s.setup, &packet) > 0) {
        s.stream = trial;
        s.stream_made = true;
        s.serial = ogg_page_serialno(&page);
        headers = 1;
      } else {
        ogg_stream_clear(&trial);
      }
      continue;
    }
    // Ogg puts the beginning pages of all streams before any other page, so no Theora stream can
    // still follow here.
    if (!s.stream_made) {
      _error = "no Theora stream";
      return false;
    }
    if (ogg_page_serialno(&page) != s.serial) continue;
    ogg_stream_pagein(&s.stream, &page);
    ogg_packet packet;
    int got;
    // Stops right after the third header: packets already paged in stay queued in the stream, and
    // next_frame() gets the first of them.
    while (headers < HEADER_PACKETS && (got = ogg_stream_packetout(&s.stream, &packet)) != 0) {
      if (got < 0) continue;
      const int r = th_decode_headerin(&s.info, &s.comment, &s.setup, &packet);
      if (r < 0) {
        _error = "bad Theora header";
        return false;
      }
      if (r == 0) break;
      ++headers;
    }
    if (headers >= HEADER_PACKETS) return true;
  }
  if (s.stream_made) _error = "bad Theora header";
  return false;
}

// Takes queued packets first and pages in more data only when the stream runs dry; pages of other
// serials are dropped. The packet points into the stream's buffers, so it must be used before the
// next call. False means the end of the data.
bool TheoraDecoder::_next_packet(void* out) {
  auto* packet = static_cast<ogg_packet*>(out);
  State& s = *_s;
  for (;;) {
    const int got = ogg_stream_packetout(&s.stream, packet);
    if (got == 1) return true;
    if (got < 0) continue;  // a gap in the stream: the next packet
    ogg_page page;
    if (ogg_sync_pageout(&s.sync, &page) != 1) return false;
    if (ogg_page_serialno(&page) == s.serial) ogg_stream_pagein(&s.stream, &page);
  }
}

// Starts the movie over with a new decoder, as the first frame must not build on the last ones.
// The info, setup and serial from open() still hold, so the three header packets are just skipped,
// not parsed.
void TheoraDecoder::_rewind() {
  State& s = *_s;
  s.feed(_bytes);
  ogg_stream_reset(&s.stream);
  if (s.decoder) th_decode_free(s.decoder);
  s.decoder = th_decode_alloc(&s.info, s.setup);
  _frame = 0;
  // Past the headers again.
  ogg_packet packet;
  for (int i = 0; i < HEADER_PACKETS; ++i)
    if (!_next_packet(&packet)) return;
}

bool TheoraDecoder::next_frame(Image& out) {
  if (!_open) return false;
  State& s = *_s;
  ogg_packet packet;
  bool have = _next_packet(&packet);
  if (!have) {
    // Ending with no frame decoded since the start means another pass would find none either, so
    // this does not loop.
    if (_frame == 0) {
      _error = "no frame in the Theora stream";
      return false;
    }
    _rewind();
    have = _next_packet(&packet);
    if (!have) {
      _error = "no frame in the Theora stream";
      return false;
    }
  }
  ogg_int64_t granule = 0;
  const int r = th_decode_packetin(s.decoder, &packet, &granule);
  if (r < 0) {
    _error = "bad Theora packet";
    return false;
  }
  ++_frame;
  // A duplicate frame leaves the picture unchanged, so `out` is kept as it is. That relies on the
  // caller passing the same image each time; one of another size gets the full conversion.
  if (r == TH_DUPFRAME && out.width() == _width && out.height() == _height) return true;
  th_ycbcr_buffer planes;
  if (th_decode_ycbcr_out(s.decoder, planes) != 0) {
    _error = "bad Theora packet";
    return false;
  }
  // Chroma planes are halved both ways in 4:2:0, only across in 4:2:2 and not at all in 4:4:4. In
  // 4:2:0, luma (101, 51) uses chroma (50, 25).
  const int x_shift = s.info.pixel_fmt == TH_PF_444 ? 0 : 1;
  const int y_shift = s.info.pixel_fmt == TH_PF_420 ? 1 : 0;
  const int px = static_cast<int>(s.info.pic_x), py = static_cast<int>(s.info.pic_y);
  std::vector<uint8_t> rgba(static_cast<size_t>(_width) * _height * 4);
  for (int y = 0; y < _height; ++y) {
    // Shifted after the picture offset is added, because the chroma grid belongs to the coded
    // frame, not to the cropped picture.
    const int fy = py + y;
    const unsigned char* luma = planes[0].data + static_cast<ptrdiff_t>(fy) * planes[0].stride;
    const unsigned char* cb = planes[1].data + static_cast<ptrdiff_t>(fy >> y_shift) * planes[1].stride;
    const unsigned char* cr = planes[2].data + static_cast<ptrdiff_t>(fy >> y_shift) * planes[2].stride;
    uint8_t* row = rgba.data() + static_cast<size_t>(y) * _width * 4;
    for (int x = 0; x < _width; ++x) {
      const int fx = px + x;
      // Video-range YCbCr to RGB in 8-bit fixed point; the 128 added below rounds. With neutral
      // chroma, Y 16 gives 0 and Y 235 gives (298 * 219 + 128) >> 8 = 255.
      const int c = 298 * (luma[fx] - 16);
      const int d = cb[fx >> x_shift] - 128, e = cr[fx >> x_shift] - 128;
      row[x * 4 + 0] = _clamp_byte((c + 409 * e + 128) >> 8);
      row[x * 4 + 1] = _clamp_byte((c - 100 * d - 208 * e + 128) >> 8);
      row[x * 4 + 2] = _clamp_byte((c + 516 * d + 128) >> 8);
      row[x * 4 + 3] = 255;
    }
  }
  out = Image::from_rgba(_width, _height, std::move(rgba));
  return true;
}

// ---- the player ---------------------------------------------------------------------------------

VideoPlayer::VideoPlayer() : Control("Video") { set_mouse_filter(MouseFilter::ignore); }

VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::_fail(const std::string& why) {
  Log::error("video " + _path.string() + ": " + why);
  hide();
  set_ticking(false);
}

bool VideoPlayer::load(const std::filesystem::path& path) {
  _path = path;
  std::optional<std::string> text = files::read(path);
  if (!text) {
    _fail("missing or unreadable");
    return false;
  }
  if (!_decoder.open(std::vector<uint8_t>(text->begin(), text->end()))) {
    _fail(_decoder.error());
    return false;
  }
  _clock = 0;
  _started = false;
  _start();
  return true;
}

void VideoPlayer::set_decoding(bool on) {
  _decoding = on;
  _start();
}

// Called from load(), set_decoding() and on_enter_tree(), so these may come in any order: the call
// that meets the last condition shows the first frame, and later ones do nothing.
void VideoPlayer::_start() {
  if (_started || !_decoding || !_decoder.is_open() || !visible()) return;
  _started = true;
  _clock = 0;
  (void)_step();
}

void VideoPlayer::on_enter_tree() {
  // Only ever turns decoding on, so a value forced by set_decoding(true) survives entering a tree
  // without a renderer.
  if (Renderer::current()) _decoding = true;
  set_ticking(true);
  _start();
}

bool VideoPlayer::_step() {
  if (!_decoder.next_frame(_frame)) {
    _fail(_decoder.error());
    return false;
  }
  if (_texture) {
    _texture->set_image(_frame);
  } else {
    _texture = Texture::from_image(_frame);
  }
  return true;
}

void VideoPlayer::on_tick(double seconds) {
  if (!_started) return;
  _clock += seconds;
  // At 25 frames per second a frame lasts 0.04 s: a tick of 0.1 s makes two steps and carries 0.02
  // s over to the next tick.
  const double frame_seconds = 1.0 / _decoder.fps();
  // A long stall skips ahead by at most a few frames.
  int steps = 0;
  while (_clock >= frame_seconds && steps < 4) {
    _clock -= frame_seconds;
    if (!_step()) return;
    ++steps;
  }
  // Drops the rest of a stall: after a 1 s tick at 25 frames per second, four steps leave 0.84 s,
  // which would otherwise speed up the following ticks.
  if (_clock >= frame_seconds) _clock = 0;
}

void VideoPlayer::on_draw(Canvas& canvas) {
  if (_texture) canvas.texture(_texture, Rect2({}, size()));
}
