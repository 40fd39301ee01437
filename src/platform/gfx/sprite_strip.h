// Sprite strips: frame animations cut from a sheet. `StripFrames` is the shared, read-only
// description (sheet texture, frame regions, rate, looping); `SpriteStrip` is the node that
// plays it: it shows one frame centred on its position, moved by an offset in frame pixels that
// scales with the node, and reports `finished` once when a non-looping strip has shown its last
// frame for its full time. Sampling is nearest-neighbour; a strip without frames draws nothing.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/gfx/control.h"
#include "platform/gfx/geometry.h"
#include "platform/gfx/shader_rect.h"
#include "platform/gfx/signal.h"
#include "platform/gfx/texture.h"

struct StripFrames {
  TextureHandle sheet;
  std::vector<Rect2> regions;  // sheet pixels, in playing order
  double fps = 10;             // below 1 counts as 1
  bool loop = false;

  // `count` frames of w × h laid row by row, `columns` to a row (0: all in one row).
  static std::shared_ptr<const StripFrames> grid(TextureHandle sheet, int count, int w, int h, int columns, double fps,
                                                 bool loop);
  int count() const { return static_cast<int>(regions.size()); }
  double frame_seconds() const { return 1.0 / (fps < 1 ? 1.0 : fps); }
};
using StripFramesHandle = std::shared_ptr<const StripFrames>;

class SpriteStrip : public Control {
 public:
  explicit SpriteStrip(StripFramesHandle frames, std::string name = {});

  // Starts from `from_frame` (default: the first).
  void play(int from_frame = 0);
  void stop() { _playing = false; }
  bool playing() const { return _playing; }
  // Shows one frame, wrapped into range (-1 is the last), without playing.
  void set_frame(int index);
  int frame() const { return _frame; }
  // Multiplies the frame rate; at least 0.
  void set_speed_scale(double scale) { _speed_scale = scale < 0 ? 0 : scale; }
  double speed_scale() const { return _speed_scale; }
  void set_offset(Vec2 offset) { _offset = offset; }
  Vec2 offset() const { return _offset; }
  void set_flip_h(bool on) { _flip_h = on; }
  void set_flip_v(bool on) { _flip_v = on; }
  // Whether the sprite frees itself after `finished`.
  void set_free_when_finished(bool on) { _free_when_finished = on; }
  // Draws the frame through a shader instead (see shader_rect.h for the parameters it gets).
  void set_material(std::optional<ShaderMaterial> material);
  const StripFramesHandle& frames() const { return _frames; }

  Signal<> finished;

 protected:
  void on_enter_tree() override;
  void on_tick(double seconds) override;
  void on_draw(Canvas& canvas) override;

 private:
  StripFramesHandle _frames;
  int _frame = 0;
  double _clock = 0;
  double _speed_scale = 1;
  bool _playing = false;
  bool _free_when_finished = false;
  bool _flip_h = false, _flip_v = false;
  Vec2 _offset;
  std::shared_ptr<ShaderMaterial> _material;
};
