/*
 * Turns elapsed time into a frame index and draws that region of the sheet around the node's
 * origin. Ticks move the index only while playing, but drawing uses whatever index stands, so a
 * stopped strip keeps showing its frame. set_frame wraps the index and on_tick moves it one step
 * at a time, which keeps it inside the region list.
 */
#include "platform/gfx/sprite_strip.h"

#include <cmath>

#include "platform/gfx/shader_rect.h"

StripFramesHandle StripFrames::grid(TextureHandle sheet, int count, int w, int h, int columns, double fps, bool loop) {
  auto f = std::make_shared<StripFrames>();
  f->sheet = std::move(sheet);
  f->fps = fps;
  f->loop = loop;
  // With 4 columns of 16 x 16 frames, frame 5 lands at x 16, y 16.
  if (columns <= 0) columns = count;
  for (int i = 0; i < count; ++i)
    f->regions.push_back(Rect2(static_cast<float>((i % columns) * w), static_cast<float>((i / columns) * h),
                               static_cast<float>(w), static_cast<float>(h)));
  return f;
}

SpriteStrip::SpriteStrip(StripFramesHandle frames, std::string name)
    : Control(std::move(name)), _frames(std::move(frames)) {
  set_mouse_filter(MouseFilter::ignore);
}

void SpriteStrip::play(int from_frame) {
  set_frame(from_frame);
  _clock = 0;
  _playing = _frames && _frames->count() > 0;
}

void SpriteStrip::set_frame(int index) {
  const int n = _frames ? _frames->count() : 0;
  // C++ remainders keep the sign, hence the second wrap: -1 of 4 frames gives -1, then 3.
  _frame = n > 0 ? ((index % n) + n) % n : 0;
  _clock = 0;
}

void SpriteStrip::set_material(std::optional<ShaderMaterial> material) {
  _material = material ? std::make_shared<ShaderMaterial>(std::move(*material)) : nullptr;
}

void SpriteStrip::on_enter_tree() {
  Control::on_enter_tree();
  set_ticking(true);
}

void SpriteStrip::on_tick(double seconds) {
  if (!_playing || !_frames || _frames->count() == 0) return;
  _clock += seconds * _speed_scale;
  const double step = _frames->frame_seconds();
  // A long tick may pass several frames: 0.25 s at 10 fps moves two and keeps about 0.05 s.
  while (_clock >= step) {
    _clock -= step;
    if (_frame + 1 < _frames->count()) {
      ++_frame;
    } else if (_frames->loop) {
      _frame = 0;
    } else {
      // The last frame has had its time: stay on it and report once.
      _playing = false;
      // A handler of finished may destroy this node, so the flag is copied and a reference taken
      // before the emit, and no member is read until the node is known to be alive.
      bool free_me = _free_when_finished;
      NodeRef<Node> self = ref();
      finished.emit();
      if (free_me && self.alive()) queue_free();
      return;
    }
  }
}

void SpriteStrip::on_draw(Canvas& canvas) {
  if (!_frames || !_frames->sheet || _frames->count() == 0) return;
  const Rect2& src = _frames->regions[static_cast<size_t>(_frame)];
  Rect2 dest{-src.w / 2 + _offset.x, -src.h / 2 + _offset.y, src.w, src.h};
  if (_material) {
    // A material gets the region as shown; mirroring is then the shader's business.
    _material->draw_texture(canvas, _frames->sheet, dest, src);
    return;
  }
  canvas.texture(_frames->sheet, dest, src, WHITE, _flip_h, _flip_v);
}
