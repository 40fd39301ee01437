// TheoraWriter: pictures in, a silent Ogg Theora movie out. Frames are RGBA images of the
// picture's size; the coded frame is rounded up to whole 16-pixel blocks with the picture
// placed at an offset inside it (640 × 360 goes into 640 × 368, 4 rows down). The bytes
// depend only on the frames, the rate, the quality and the serial: the same input makes the
// same file.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/image.h"

class TheoraWriter {
 public:
  struct Options {
    int width = 640;
    int height = 360;
    int fps = 15;
    int quality = 40;  // 0 … 63
    int serial = 1;
  };

  explicit TheoraWriter(const Options& options);
  ~TheoraWriter();
  TheoraWriter(const TheoraWriter&) = delete;
  TheoraWriter& operator=(const TheoraWriter&) = delete;

  // False when the encoder could not be made.
  bool ok() const;
  // A picture of the movie's size (others are refused: false).
  bool add(const Image& frame);
  // Ends the stream; the whole file. Frames added later are refused.
  std::vector<uint8_t> finish();
  int frames() const { return _frames; }

 private:
  struct State;
  void _submit(bool last);
  void _pages(bool flush);

  std::unique_ptr<State> _s;
  Options _options;
  std::vector<uint8_t> _out;
  int _frames = 0;
  bool _pending = false;
  bool _done = false;
};
