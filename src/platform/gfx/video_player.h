// Video: silent Ogg Theora movies played into a texture. `TheoraDecoder` takes a whole file's
// bytes, finds the first Theora stream and decodes its frames one after another into an
// `Image` of the picture's size (the picture offset honoured, so a 640 × 368 frame gives its
// 640 × 360 picture), with no display at all; at the end it starts again from the first frame.
// `VideoPlayer` is a control that shows such a movie on the tree's clock: it reads the file
// whole, has the first frame at once, steps frames at the movie's rate, loops, and draws
// stretched to its rectangle. It decodes nothing without a renderer. A missing file, a file
// without a Theora stream, a bad header or a bad packet is one log line with the path; the
// player then hides itself. Audio streams are skipped: the movie is silent.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/control.h"
#include "platform/gfx/image.h"
#include "platform/gfx/texture.h"

class TheoraDecoder {
 public:
  // The largest coded frame taken: twice the game's canvas each way (the title movie is
  // 640 × 360). The header sets what the decoder allocates, so a larger one is a bad movie.
  static constexpr int MAX_FRAME_WIDTH = 1280, MAX_FRAME_HEIGHT = 720;

  TheoraDecoder();
  ~TheoraDecoder();
  TheoraDecoder(const TheoraDecoder&) = delete;
  TheoraDecoder& operator=(const TheoraDecoder&) = delete;

  // Reads the headers; false (with `error()` set) when there is no good Theora stream or its
  // frame is larger than MAX_FRAME_WIDTH × MAX_FRAME_HEIGHT.
  [[nodiscard]] bool open(std::vector<uint8_t> bytes);
  bool is_open() const { return _open; }
  const std::string& error() const { return _error; }
  int width() const { return _width; }
  int height() const { return _height; }
  double fps() const { return _fps; }
  // Frames decoded since the last start from the beginning.
  int frame_number() const { return _frame; }
  // Decodes the next frame into `out` (looping at the end); false, with `error()`, when a
  // packet cannot be decoded or the stream has no frame.
  [[nodiscard]] bool next_frame(Image& out);

 private:
  struct State;
  bool _read_headers();
  bool _next_packet(void* packet);
  void _rewind();

  std::unique_ptr<State> _s;
  std::vector<uint8_t> _bytes;
  bool _open = false;
  std::string _error;
  int _width = 0, _height = 0;
  double _fps = 0;
  int _frame = 0;
};

class VideoPlayer : public Control {
 public:
  VideoPlayer();
  ~VideoPlayer() override;

  // Reads and opens the movie; false (logged once, the player hidden) on any failure.
  bool load(const std::filesystem::path& path);
  // Whether frames are made: off without a renderer, unless forced (tests).
  void set_decoding(bool on);
  bool playing() const { return _decoder.is_open() && visible(); }
  const TheoraDecoder& decoder() const { return _decoder; }
  const TextureHandle& texture() const { return _texture; }

 protected:
  void on_enter_tree() override;
  void on_tick(double seconds) override;
  void on_draw(Canvas& canvas) override;

 private:
  void _fail(const std::string& why);
  // Shows frame 1 once decoding is possible.
  void _start();
  bool _step();

  TheoraDecoder _decoder;
  std::filesystem::path _path;
  TextureHandle _texture;
  Image _frame;
  double _clock = 0;
  bool _decoding = false;
  bool _started = false;
};
