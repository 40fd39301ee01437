// SevenShow: the four-second cinematic of a leader's seven-star strike. Between closing bars a
// night sky opens; seven stars rise from the seven-star strip to the Big Dipper; the leader
// strides in with a furled banner, gathers their light, raises the banner and a beam runs
// through the Dipper; the sky cracks and shatters into shards of the frame, the stars fall one
// after another onto the struck pieces and a blast over the struck row ends it. One call adds
// it to a parent and answers its length in real seconds; it keeps its own clock (the frame time
// times a pace fixed at the start), plays its sounds and calls the caller's shake routine at its
// beats, and frees itself. The body is here (inputs, timeline, cues, staging); the painting of
// the sky, banner and words is in seven_show_paint.cpp, the stars and light in
// seven_show_light.cpp.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/rng.h"
#include "platform/gfx/control.h"
#include "platform/gfx/font.h"
#include "platform/gfx/shader_rect.h"
#include "platform/gfx/texture.h"

class TexturedPolygon;

class SevenShow : public Control {
 public:
  // Timeline, in show seconds.
  static constexpr double T_OPEN = 0.2;
  static constexpr std::array<double, 2> T_ARRIVE{0.25, 0.6};
  static constexpr std::array<double, 2> T_NAME{0.85, 1.0};
  static constexpr std::array<double, 2> T_WIND{1.15, 1.65};
  static constexpr double T_STRIKE = 1.65;
  static constexpr std::array<double, 2> T_BEAM{1.68, 1.86};
  static constexpr double T_CRACK = 1.9;
  static constexpr double T_SHATTER = 2.2;
  static constexpr double T_FALL = 2.25;
  static constexpr double FALL_STEP = 0.06;
  static constexpr double FALL_TIME = 0.3;
  static constexpr double T_BLAST = 2.95;
  static constexpr double SECONDS = 4.0;
  // Geometry.
  static constexpr float BAR = 24.0f;
  static constexpr float SCALE = 2.0f;
  static constexpr float REST_X = 36.0f;
  static constexpr Vec2 CLOTH{44, 30};
  static constexpr float FURLED = 8.0f;
  static constexpr float CLOTH_TOP = BAR + 8;
  static constexpr Vec2 CRACK_AT{478, 104};
  static constexpr int RAYS = 13;
  static constexpr Vec2 SKY_POLE{430, -230};
  static constexpr double SKY_TURN = 0.05;
  static constexpr std::array<Vec2, 7> PLOUGH{
      {{566, 74}, {572, 128}, {500, 136}, {488, 86}, {430, 70}, {372, 54}, {312, 74}}};
  static constexpr std::array<std::array<int, 2>, 7> LINES{{{0, 1}, {1, 2}, {2, 3}, {3, 0}, {3, 4}, {4, 5}, {5, 6}}};
  static constexpr std::array<int, 7> RUN{6, 5, 4, 3, 0, 1, 2};
  // The widest the caption and the line under it may be.
  static constexpr int WORDS_ROOM = 580;

  // How a figure picture stands on screen (points in pixels of the unscaled picture).
  struct Stance {
    float scale = SCALE, x = REST_X, head = 0, head_at = BAR + 6, cloth = 1;
    Vec2 pole_top{64, 0}, pole_low{64, 40};
    Vec2 face{64, 40};
    bool operator==(const Stance&) const = default;
  };
  static const std::map<std::string, Stance, std::less<>>& STANCES();
  // A stance read from a picture's first opaque row.
  static Stance measure(const Image& picture);

  struct Pose {
    Vec2 corner;
    float scale = SCALE, cloth = 1;
    TextureHandle picture;
    bool raised = false;
    Stance stance;
    // A picture point on screen.
    Vec2 on_screen(Vec2 point) const { return corner + point * scale; }
  };
  struct Star {
    Vec2 at;
    float size = 3, light = 0.4f, pulse = 0, touch = 0;
    float falling = 0;  // 0 until its fall begins, 1 when it lands
    bool gone = false, hidden = false;
  };
  struct Spark {
    Vec2 p, v;
    double age = 0, life = 1;
    Color tint;
    float size = 2, fall = 0;
    bool glow = false;
  };
  struct Ray {
    double angle = 0;
    std::vector<Vec2> points;
  };
  struct Shard {
    TexturedPolygon* node = nullptr;
    Vec2 v;
    float spin = 0;
  };

  // Adds a show to the parent; answers SECONDS / pace.
  static double play(Node& parent, std::string_view leader, std::string_view leader_name, Vec2 strip,
                     const Rect2& target_row, double speed = 1.0, std::string_view name_of = "天罡北斗·诛邪",
                     std::function<void(double)> board_shake = {}, std::vector<Vec2> impact_points = {});
  // The star's index among n impact points.
  static int landing_index(int star, int n);

  SevenShow();

  // Inputs, set before the show enters the tree.
  std::string leader_id;
  std::string who;
  std::string title = "天罡北斗·诛邪";
  Vec2 from{320, 355};
  Rect2 row{110, 116, 420, 50};
  std::vector<Vec2> impacts;
  double pace = 1.0;
  std::function<void(double)> shake;
  std::function<void(std::string_view, double)> sound;

  // The banner's hang point for the current pose, its opening (0 to 1), the sky's angle now.
  Vec2 banner_tip() const;
  double unfurled() const;
  double sky_turn() const { return SKY_TURN * _clock; }

  // --- staging, read by the painting and by tests ---
  double clock() const { return _clock; }
  bool broken() const { return _broken; }
  const std::vector<Ray>& rays() const { return _rays; }
  const std::array<double, 4>& rings() const { return _rings; }
  const std::vector<Spark>& parts() const { return _parts; }
  const std::vector<Shard>& shards() const { return _shards; }
  Vec2 bump() const { return _bump; }
  double _ease(double a, double b) const;
  double _open() const { return _ease(0, T_OPEN); }
  Pose _pose() const;
  Vec2 _hang(const Pose& pose) const;
  bool _pole_top_seen(const Pose& pose) const;
  Vec2 _cloth_middle(const Pose& pose) const;
  Vec2 _cells(const Pose& pose) const;
  double _cloth_wave(double column, double columns, double k_cloth, double opening) const;
  Star _star_at(int i) const;
  double _reached(int i) const;
  Vec2 _landing(int i) const;
  Vec2 _sky(int i) const;
  Color _tint(int i) const;
  double _land_time(int i) const { return T_FALL + i * FALL_STEP + FALL_TIME; }
  bool _hidden() const { return _clock >= 2.16 && !_broken; }
  // The stance a picture was given at start-up (null when it has none).
  const Stance* stance_of(const TextureHandle& picture) const;
  const TextureHandle& charge_picture() const { return _charge; }
  const TextureHandle& roar_picture() const { return _roar; }

  // --- painting (each layer's routine, in that layer's coordinates) ---
  void _paint_self(Canvas& c) const;
  void _paint_stage(Control& layer, Canvas& c) const;
  void _paint_words(Canvas& c) const;
  void _paint_inscription(Canvas& c) const;
  void _paint_front(Canvas& c) const;
  void _paint_light(Canvas& c) const;
  void _paint_roar(Canvas& c, const Pose& pose) const;
  void _paint_beam(Canvas& c) const;
  void _draw_figure(Canvas& c, const Pose& pose, const Color& tint) const;
  void _draw_banner(Canvas& c, const Pose& pose, const Color& tint) const;
  static void _glow(Canvas& c, Vec2 at, float radius, const Color& tint, float strength);
  static void _ring(Canvas& c, Vec2 at, float radius, const Color& tint, float strength, float flat = 0.6f);
  // The sky's program (compiled once for the run).
  static ShaderHandle sky_shader();
  // The caption's size: 36 (3×), or 24 when wider than WORDS_ROOM.
  int caption_size(std::string_view shown) const;

 protected:
  void on_enter_tree() override;
  void on_tick(double seconds) override;
  void on_draw(Canvas& canvas) override;

 private:
  struct Cue {
    double at;
    std::string key;
  };
  void _start();
  void _cues_now();
  void _cue_sound(std::string_view name, double at, double pitch = 1.0);
  bool _once(const std::string& key, double at);
  void _shake(double strength) const;
  void _move_parts(double step);
  void _move_shards(double step);
  void _burst_from_banner();
  void _landed(int i);
  void _blast();
  void _break_band();
  void _place_sky();
  Control* _layer(std::string_view name, std::function<void(Control&, Canvas&)> paint);

  double _clock = 0;
  bool _started = false;
  TextureHandle _charge, _roar, _portrait, _motto;
  std::map<const Texture*, Stance> _stance;
  FontHandle _font;
  std::vector<std::string> _kinds;
  std::vector<Ray> _rays;
  std::array<double, 4> _rings{};
  std::vector<Spark> _parts;
  std::vector<Shard> _shards;
  std::set<std::string, std::less<>> _cues;
  Vec2 _bump;
  bool _broken = false;
  Rng _rng;
  ShaderRect* _sky_rect = nullptr;
  Control *_stage = nullptr, *_words = nullptr, *_shard_layer = nullptr;
};
