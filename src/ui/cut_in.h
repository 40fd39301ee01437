// CutIn: the letterboxed close-up that interrupts a battle for a great moment (an ultimate, a
// joint attack, a leader's call to single combat). A full-window overlay that draws itself every
// frame for 1.65 s of its own clock: bars close in, a coloured band with speed streaks fills the
// middle, the figures or the portrait slide in from the acting side, the move's name slides in
// from the other with a line of names under it, and two white flashes open and close it. It
// swallows every pointer event while it lives and then frees itself. The entry points add it to
// a parent and answer its length in real seconds.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/gfx/control.h"
#include "platform/gfx/font.h"
#include "platform/gfx/texture.h"

class CutIn : public Control {
 public:
  enum class Style { ULTIMATE, COMBINED, COMMANDER, SUBSTITUTE, OTHER };

  static constexpr double SECONDS = 1.65;
  static constexpr float BAR = 72.0f;
  static constexpr int STREAKS = 34;
  // The name's width beyond which it is drawn one scale smaller.
  static constexpr int CAPTION_ROOM = 560;

  struct Streak {
    float y = 0, x = 0, length = 0, speed = 0;
    int thick = 1;
    float light = 0;
  };

  // A joint attack: heroes lead first, kinds parallel to them.
  static double play_team(Node& parent, const std::vector<std::string>& heroes, const std::vector<std::string>& kinds,
                          std::string_view move, std::string_view names, int whose, double speed = 1.0);
  static double play_style(Node& parent, std::string_view hero, std::string_view move, std::string_view hero_name,
                           int whose, double speed, Style presentation, std::string_view kind_of = "",
                           std::string_view caption = "");
  // Maps a kind word to a style: 绝技, 合击, 主帅出马, 代战出马, any other as the caption.
  static double play(Node& parent, std::string_view hero, std::string_view move, std::string_view hero_name, int whose,
                     double speed = 1.0, std::string_view what = "绝技", std::string_view kind_of = "");
  // The rectangle between the bars, 2 pixels inside the gold rules.
  static Rect2 stage(float top, float bottom);
  // The streaks of a hero: the same every time.
  static std::vector<Streak> streaks_of(std::string_view hero_id);
  // The size the move's name is drawn at, from its code points and its width at that size.
  static int caption_size(std::string_view shown_title);
  // The first row of a picture holding a pixel with alpha above 0.5; 0 when none.
  static int first_opaque_row(const TextureHandle& picture);

  CutIn();

  std::string hero_id;
  std::vector<std::pair<std::string, std::string>> team;  // partners: hero id, element
  std::string title, who;
  Style style = Style::ULTIMATE;
  std::string custom_caption, element;
  int side = 0;
  double pace = 1.0;

  double clock() const { return _clock; }
  // The kind word under the name, in the current language.
  std::string kind_word() const;
  const std::vector<Streak>& streaks() const { return _streaks; }
  int figure_count() const { return static_cast<int>(_joint.size()); }

 protected:
  void on_enter_tree() override;
  void on_tick(double seconds) override;
  void on_draw(Canvas& canvas) override;

 private:
  // Adds a made cut-in for a side at a speed; answers its length.
  static double _add(Node& parent, std::unique_ptr<CutIn> cut, int whose, double speed);
  struct Joint {
    TextureHandle picture;
    int head = 0;
    std::string element;
  };
  double _ease(double a, double b) const;
  void _draw_pictures(Canvas& canvas, float open, float middle, const Rect2& stage, const Color& bright) const;
  void _draw_caption(Canvas& canvas, float open, float middle) const;

  double _clock = 0;
  bool _loaded = false;
  TextureHandle _portrait, _figure;
  int _head = 0;
  std::vector<Joint> _joint;
  FontHandle _font;
  std::vector<Streak> _streaks;
};
