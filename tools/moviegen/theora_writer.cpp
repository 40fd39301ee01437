/*
 * Encodes RGB pictures as Theora and gathers the Ogg bytes in _out. The constructor writes the
 * header pages, add converts a picture into the planes held in State, _submit passes those planes
 * to the encoder, and _pages collects what comes out. Encoding runs one picture behind add,
 * because the encoder must be told which frame is the last and only finish knows that.
 */
#include "tools/moviegen/theora_writer.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>

#include <algorithm>
#include <cmath>

namespace {

int _byte(float v) { return std::clamp(static_cast<int>(std::lround(v * 255.0f)), 0, 255); }

}  // namespace

struct TheoraWriter::State {
  th_info info{};
  th_enc_ctx* encoder = nullptr;
  ogg_stream_state stream{};
  std::vector<unsigned char> y, cb, cr;
  ~State() {
    if (encoder) th_encode_free(encoder);
    ogg_stream_clear(&stream);
    th_info_clear(&info);
  }
};

TheoraWriter::TheoraWriter(const Options& options) : _s(std::make_unique<State>()), _options(options) {
  State& s = *_s;
  th_info_init(&s.info);
  // Adding 15 and clearing the low four bits rounds up to a multiple of 16: 360 becomes 375, then
  // 368, while 640 stays 640.
  s.info.frame_width = static_cast<ogg_uint32_t>((options.width + 15) & ~15);
  s.info.frame_height = static_cast<ogg_uint32_t>((options.height + 15) & ~15);
  s.info.pic_width = static_cast<ogg_uint32_t>(options.width);
  s.info.pic_height = static_cast<ogg_uint32_t>(options.height);
  s.info.pic_x = 0;
  s.info.pic_y = (s.info.frame_height - s.info.pic_height) / 2;
  s.info.fps_numerator = static_cast<ogg_uint32_t>(options.fps);
  s.info.fps_denominator = 1;
  s.info.aspect_numerator = 1;
  s.info.aspect_denominator = 1;
  s.info.colorspace = TH_CS_UNSPECIFIED;
  s.info.pixel_fmt = TH_PF_420;
  s.info.target_bitrate = 0;
  s.info.quality = std::clamp(options.quality, 0, 63);
  ogg_stream_init(&s.stream, options.serial);
  s.encoder = th_encode_alloc(&s.info);
  if (!s.encoder) return;
  th_comment comment;
  th_comment_init(&comment);
  ogg_packet packet;
  bool first = true;
  while (th_encode_flushheader(s.encoder, &comment, &packet) > 0) {
    ogg_stream_packetin(&s.stream, &packet);
    // The first header stands alone on the stream's first page.
    if (first) _pages(true);
    first = false;
  }
  // Forces the remaining headers out, so that the first frame's data begins on a fresh page, as
  // Theora in Ogg requires.
  _pages(true);
  th_comment_clear(&comment);
  s.y.assign(size_t(s.info.frame_width) * s.info.frame_height, 0);
  s.cb.assign(size_t(s.info.frame_width / 2) * (s.info.frame_height / 2), 128);
  s.cr = s.cb;
}

TheoraWriter::~TheoraWriter() = default;

bool TheoraWriter::ok() const { return _s && _s->encoder; }

void TheoraWriter::_pages(bool flush) {
  ogg_page page;
  // Flushing also emits a page that is not yet full, while pageout waits for enough data. The page
  // points into the stream's own memory, so it is copied before the next call.
  while (flush ? ogg_stream_flush(&_s->stream, &page) : ogg_stream_pageout(&_s->stream, &page)) {
    _out.insert(_out.end(), page.header, page.header + page.header_len);
    _out.insert(_out.end(), page.body, page.body + page.body_len);
  }
}

void TheoraWriter::_submit(bool last) {
  State& s = *_s;
  th_ycbcr_buffer planes;
  const int fw = static_cast<int>(s.info.frame_width), fh = static_cast<int>(s.info.frame_height);
  planes[0] = {fw, fh, fw, s.y.data()};
  planes[1] = {fw / 2, fh / 2, fw / 2, s.cb.data()};
  planes[2] = {fw / 2, fh / 2, fw / 2, s.cr.data()};
  th_encode_ycbcr_in(s.encoder, planes);
  ogg_packet packet;
  while (th_encode_packetout(s.encoder, last ? 1 : 0, &packet) > 0) ogg_stream_packetin(&s.stream, &packet);
  _pages(false);
}

bool TheoraWriter::add(const Image& frame) {
  if (!ok() || _done || frame.width() != _options.width || frame.height() != _options.height) return false;
  // The planes still hold the previous picture, so it must be encoded before they are overwritten
  // below.
  if (_pending) _submit(false);
  State& s = *_s;
  const int fw = static_cast<int>(s.info.frame_width);
  const int px = static_cast<int>(s.info.pic_x), py = static_cast<int>(s.info.pic_y);
  std::fill(s.y.begin(), s.y.end(), 16);
  std::fill(s.cb.begin(), s.cb.end(), 128);
  std::fill(s.cr.begin(), s.cr.end(), 128);
  std::vector<int> sum_cb(s.cb.size(), 0), sum_cr(s.cr.size(), 0), count(s.cb.size(), 0);
  for (int y = 0; y < frame.height(); ++y) {
    for (int x = 0; x < frame.width(); ++x) {
      const Color c = frame.pixel(x, y);
      const int r = _byte(c.r), g = _byte(c.g), b = _byte(c.b);
      const int fx = px + x, fy = py + y;
      // Integer RGB to video-range luma: white gives (56100 + 128) >> 8 = 219, plus 16 is 235, and
      // black gives 16.
      s.y[size_t(fy) * fw + fx] =
          static_cast<unsigned char>(std::clamp(16 + ((66 * r + 129 * g + 25 * b + 128) >> 8), 0, 255));
      const size_t ci = size_t(fy / 2) * (fw / 2) + fx / 2;
      sum_cb[ci] += 128 + ((-38 * r - 74 * g + 112 * b + 128) >> 8);
      sum_cr[ci] += 128 + ((112 * r - 94 * g - 18 * b + 128) >> 8);
      ++count[ci];
    }
  }
  // Each chroma sample is the rounded mean of the picture pixels it covers, which can be fewer
  // than four at an odd offset or edge. Samples that cover no picture pixel keep the neutral 128.
  for (size_t i = 0; i < count.size(); ++i) {
    if (count[i] == 0) continue;
    s.cb[i] = static_cast<unsigned char>(std::clamp((sum_cb[i] + count[i] / 2) / count[i], 0, 255));
    s.cr[i] = static_cast<unsigned char>(std::clamp((sum_cr[i] + count[i] / 2) / count[i], 0, 255));
  }
  _pending = true;
  ++_frames;
  return true;
}

// A second call returns the same bytes again, and a writer whose encoder could not be made returns
// an empty vector.
std::vector<uint8_t> TheoraWriter::finish() {
  if (!ok() || _done) return _out;
  _done = true;
  if (_pending) _submit(true);
  _pending = false;
  _pages(true);
  return _out;
}
