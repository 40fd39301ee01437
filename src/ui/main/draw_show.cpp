// The draw show: a recruit token drops onto a dark veil, shakes, flips to the hero and bursts
// into light; a plaque names the outcome, the stars fill one by one, the words follow. A click
// skips to the revealed state, the next one closes it and goes on. Everything the show runs (its
// tweens, lights and bursts) belongs to its "DrawShow" layer, so closing or replacing the show
// stops it; the members that point at it are weak.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/content/content.h"
#include "core/stars.h"
#include "i18n/game_text.h"
#include "i18n/text_entry.h"
#include "platform/base/text_util.h"
#include "platform/gfx/color_rect.h"
#include "platform/gfx/scene_tree.h"
#include "platform/gfx/tween.h"
#include "ui/fx.h"
#include "ui/game_plates.h"
#include "ui/main/main.h"
#include "ui/main/main_layout.h"
#include "ui/sound.h"
#include "ui/text_layout.h"
#include "ui/text_measure.h"
#include "ui/ui_kit.h"
#include "ui/widgets.h"

using namespace main_layout;

namespace {

// Plays the recruit result as one chain of tween steps on a "DrawShow" layer. show_draw builds the
// layer and queues the steps, which drop the token, put its face up and end in _draw_reveal; a
// click before that goes through _draw_skip, which jumps to the same reveal. The _draw_up flag
// tells the two halves apart and keeps the reveal from running twice, while _draw_drawn holds the
// result for the later steps. Child nodes are found again by name, so the names given here are
// part of how the methods work together.
constexpr Vec2 DRAW_CARD{136, 232};  // the token
constexpr Vec2 DRAW_CENTRE{320, 160};
// The token is 232 tall, so at y -240 its lower edge sits at -8, just above the canvas, and the
// drop starts out of sight.
constexpr float DRAW_START_Y = -240;
constexpr Color DRAW_VEIL{0.02f, 0.015f, 0.015f, 0.97f};
constexpr Color DRAW_BACK{0.45f, 0.09f, 0.08f, 1}, DRAW_BACK_EDGE{0.08f, 0.04f, 0.04f, 1};
// Tops of the upright name's glyphs, 36 apart. The length of this array also caps how many glyphs
// _draw_back writes.
constexpr std::array<float, 3> DRAW_BACK_TOPS = {66, 102, 138};
// The figure leaves a 4 pixel edge inside the 136 by 232 token; the smaller portrait is centred,
// since (136 - 64) / 2 = 36 and (232 - 64) / 2 = 84.
constexpr Rect2 DRAW_FIGURE{4, 4, 128, 224}, DRAW_PORTRAIT{36, 84, 64, 64};
constexpr Color DRAW_PAPER{0xd9 / 255.0f, 0xc7 / 255.0f, 0x9c / 255.0f, 1};
constexpr Vec2 DRAW_CHIPS_AT{320, 276};
constexpr Rect2 DRAW_PLAQUE{168, 2, 304, 34};
constexpr float DRAW_STARS_TOP = 38, DRAW_NAME_Y = 282, DRAW_NAME_TALL = 15, DRAW_WORDS_TOP = 301;
constexpr int DRAW_WRAP = 520;
constexpr float DRAW_HINT_Y = 341;
constexpr Vec2 DRAW_HINT_SIDE{400, 220};  // x and width of the hint beside the name bar
// Show seconds, divided by the pace (1.6 with the fast setting).
constexpr double DRAW_DROP = 0.38, DRAW_NAMED_WAIT = 0.3, DRAW_WAIT = 0.35, DRAW_FLIP = 0.13;
constexpr double DRAW_CHARGE = 0.9, DRAW_CHARGE_RADIUS = 150;
// The reveal's own seconds, whatever the pace.
constexpr double DRAW_GLOW = 1.4, DRAW_GLOW_RADIUS = 220;
constexpr double DRAW_EMBER_RADIUS = 180, DRAW_EMBER_STRENGTH = 0.7, DRAW_EMBER_BREATH = 1.4;
constexpr float DRAW_RAYS = 0.16f, DRAW_RAYS_DIM = 0.08f, DRAW_MOTES_ABOVE = 60;
constexpr int DRAW_RAY_COUNT = 16;
constexpr double DRAW_RAYS_IN = 0.4, DRAW_RAYS_TURN = 40;

constexpr float DEGREE = std::numbers::pi_v<float> / 180;
// Angles in degrees, each a target and not a step from the last. The list must end at 0 so the
// token is upright again before it flips.
constexpr std::array<float, 6> SHAKE = {-3, 3, -2, 2, -1, 0};
constexpr double SHAKE_STEP = 0.06;
constexpr std::array<std::string_view, 6> NUMERALS = {"", "一", "二", "三", "四", "五"};

// Star counts outside 0 to 5 are clamped so the table is never read past its ends: 7 gives the
// numeral for five, and 0 or less gives no text.
std::string numeral(int star) { return std::string(NUMERALS[static_cast<size_t>(std::clamp(star, 0, 5))]); }

// An id that is not among the heroes answers an empty element and does not fail, so the callers
// need no check of their own.
std::string element_of(const std::string& hero) {
  const HeroDef* def = Content::heroes().find(hero);
  return def ? def->attack_element : std::string();
}

}  // namespace

// A gained star tints the gold 35 percent towards the hero's element and a refund is silver;
// whatever else comes in, a joiner included, gets plain gold. The charge and the reveal both ask
// here, so their light matches.
Color Main::_draw_glow(const Market::RecruitDraw& drawn) {
  if (drawn.outcome == "star") return UiKit::GOLD.lerp(UiKit::element_colour(element_of(drawn.hero)), 0.35f);
  if (drawn.outcome == "refund") return DRAW_SILVER;
  return UiKit::GOLD;
}

// Starts a show, replacing one that is still running. Without a current screen it returns before
// touching any state. With one, the old show is closed first, which stops its tweens and frees the
// "DrawShow" name, and then the result is stored and _draw_up cleared for the new run. A named
// star takes a shorter path: its token falls face up, so the shake and the flip are left out.
void Main::show_draw(const Market::RecruitDraw& drawn, bool then_sheet) {
  Control* screen = current_screen();
  if (!screen) return;
  _draw_then_sheet = then_sheet;
  _draw_close();
  // The result is kept in a member because the reveal, the face and the closing click read it long
  // after this call has returned.
  _draw_drawn = drawn;
  _draw_up = false;
  const bool named = drawn.outcome == "star" && drawn.named;

  Control* layer = screen->make_child<Control>("DrawShow");
  layer->set_rect({0, 0, UiKit::CANVAS_WIDTH, UiKit::CANVAS_HEIGHT});
  layer->set_mouse_filter(MouseFilter::ignore);
  _draw_show = layer;
  ColorRect* veil = layer->make_child<ColorRect>("Veil", DRAW_VEIL);
  veil->set_rect({0, 0, UiKit::CANVAS_WIDTH, UiKit::CANVAS_HEIGHT});
  veil->set_mouse_filter(MouseFilter::ignore);
  Control* light = layer->make_child<Control>("DrawLight");
  light->set_rect({0, 0, UiKit::CANVAS_WIDTH, UiKit::CANVAS_HEIGHT});
  light->set_mouse_filter(MouseFilter::ignore);
  Control* card = layer->make_child<Control>("DrawCard");
  card->set_rect({DRAW_AT.x, DRAW_START_Y, DRAW_CARD.x, DRAW_CARD.y});
  // Shake and flip turn and scale about the pivot; at half the size they keep the token centred in
  // its place.
  card->set_pivot(DRAW_CARD * 0.5f);
  card->set_mouse_filter(MouseFilter::ignore);
  if (named) {
    _draw_face(*card);
  } else {
    _draw_back(*card);
  }
  Label* hint = UiKit::label(*layer, {0, DRAW_HINT_Y, UiKit::CANVAS_WIDTH, UiKit::LINE_HEIGHT},
                             named ? GameText::input_text("G:src/ui/main:901:0", "点一下跳过")
                                   : GameText::input_text("G:src/ui/main:901:1", "点一下翻开"),
                             UiKit::DIM, HAlign::center, VAlign::center);
  hint->set_name("DrawHint");
  UiKit::outline(*hint);
  // Takes the clicks for the whole canvas; the veil, the light layer and the token ignore the
  // mouse. What a click does depends on how far the show has come, so there is one button for both
  // stages.
  Button* catcher = layer->make_child<Button>("DrawCatcher");
  catcher->set_rect({0, 0, UiKit::CANVAS_WIDTH, UiKit::CANVAS_HEIGHT});
  catcher->set_focus_mode(FocusMode::none);
  catcher->pressed.connect(*catcher, [this] { _draw_click(); });

  // At pace 1 the full show reaches the reveal after 0.38 + 6 x 0.06 + 0.35 + 2 x 0.13 = 1.35
  // seconds and the named one after 0.38 + 0.3 = 0.68; at pace 1.6 these shrink to about 0.84 and
  // 0.43.
  const double pace = Sound::speed();
  const Color glow = _draw_glow(drawn);
  // The queued steps run later, when a node may be gone, so they hold references and test them
  // before use.
  NodeRef<Control> light_ref(light), card_ref(card);
  auto tw = layer->create_tween(pace);
  // Held so that _draw_skip and _draw_close can kill the run part-way.
  _draw_run = tw;
  tw->tween_callback([] { Sound::play("drums", 1.1); });
  tw->tween_property(*card, &Control::position, &Control::set_position, DRAW_AT, DRAW_DROP)
      .set_trans(Trans::back)
      .set_ease(Ease::out);
  tw->tween_callback([light_ref] {
    Sound::play("card_play");
    if (Control* l = light_ref.get()) Fx::burst(*l, "chips", DRAW_CHIPS_AT, DRAW_PAPER);
  });
  // The pace goes on to the glow as well, so that its 0.9 seconds shrink along with the tween's
  // own steps.
  auto charge = [light_ref, glow, pace] {
    Sound::play("charged");
    if (Control* l = light_ref.get()) Fx::glow(*l, DRAW_CENTRE, glow, DRAW_CHARGE_RADIUS, DRAW_CHARGE, pace);
  };
  if (named) {
    tw->tween_callback(charge);
    tw->tween_interval(DRAW_NAMED_WAIT);
    tw->tween_callback([this] { _draw_reveal(true); });
    return;
  }
  for (float degrees : SHAKE)
    tw->tween_property(*card, &Control::rotation, &Control::set_rotation, degrees * DEGREE, SHAKE_STEP);
  tw->tween_callback(charge);
  tw->tween_interval(DRAW_WAIT);
  tw->tween_callback([] { Sound::play("whoosh", 1.2); });
  // Narrowing x to 0 while y stays 1 looks like turning the token edge-on. The face is swapped in
  // at that moment, when nothing of the token can be seen, and the next step widens it again.
  tw->tween_property(*card, &Control::scale, &Control::set_scale, Vec2{0, 1}, DRAW_FLIP)
      .set_trans(Trans::quad)
      .set_ease(Ease::in);
  tw->tween_callback([this, card_ref] {
    if (Control* c = card_ref.get()) _draw_face(*c);
  });
  tw->tween_property(*card, &Control::scale, &Control::set_scale, Vec2{1, 1}, DRAW_FLIP)
      .set_trans(Trans::quad)
      .set_ease(Ease::out);
  tw->tween_callback([this] { _draw_reveal(true); });
}

// Draws the token's closed side. Its panel must be called "DrawBack", since _draw_face looks for
// that name to remove it.
void Main::_draw_back(Control& card) {
  Panel* back = UiKit::panel(card, {0, 0, DRAW_CARD.x, DRAW_CARD.y}, DRAW_BACK, DRAW_BACK_EDGE);
  back->set_name("DrawBack");
  if (TextureHandle art = UiKit::ui("token_back")) {
    UiKit::picture(*back, {0, 0, DRAW_CARD.x, DRAW_CARD.y}, art)->set_name("DrawBackArt");
  }
  const std::string name = GameText::lookup("G:src/ui/main:900:0", "招贤令");
  if (GameText::is_english()) {
    // One gold line along the token's middle, turned a quarter about its centre.
    Label* line =
        UiKit::big(*back, {(DRAW_CARD.x - DRAW_CARD.y) / 2, DRAW_CARD.y / 2 - 14, DRAW_CARD.y, 28}, name, UiKit::GOLD);
    // The label is as long as the token is tall, 232, so the turned line can use the full height.
    // Its x of (136 - 232) / 2 = -48 puts its middle at 68, half the token's width.
    line->set_rotation(std::numbers::pi_v<float> / 2);
    line->set_name("DrawBackName");
    return;
  }
  Control* column = back->make_child<Control>("DrawBackName");
  column->set_rect({0, 0, DRAW_CARD.x, DRAW_CARD.y});
  column->set_mouse_filter(MouseFilter::ignore);
  // Split into characters, not bytes, because one Chinese character takes several bytes in UTF-8
  // and each is set in a row of its own.
  const std::u32string glyphs = utf8_text::decode(name);
  // Stops at the shorter of the name and the three rows: a fourth character is left out, and a
  // shorter name leaves the lower rows empty.
  for (size_t i = 0; i < glyphs.size() && i < DRAW_BACK_TOPS.size(); ++i) {
    UiKit::big(*column, {0, DRAW_BACK_TOPS[i], DRAW_CARD.x, 28}, utf8_text::encode(glyphs[i]), UiKit::GOLD);
  }
}

// Turns the token face up using the hero in _draw_drawn. It may be called again on the same token,
// as when a click skips after the flip has already swapped the sides; the check for "DrawFace"
// makes the second call do nothing.
void Main::_draw_face(Control& card) {
  if (card.find("DrawFace", false)) return;
  if (Node* back = card.find("DrawBack", false)) back->queue_free();
  const std::string& hero = _draw_drawn.hero;
  const std::string element = element_of(hero);
  const Color tint = UiKit::element_colour(element);
  Panel* face =
      UiKit::panel(card, {0, 0, DRAW_CARD.x, DRAW_CARD.y}, UiKit::GROUND.lerp(tint, 0.1f), UiKit::element_rim(element));
  face->set_name("DrawFace");
  UiKit::outline_box(*face, {1, 1, DRAW_CARD.x - 2, DRAW_CARD.y - 2}, tint, 2);
  // Without a figure for this hero the portrait stands in the middle of the token instead.
  if (TextureHandle figure = UiKit::figure(hero)) {
    UiKit::picture(*face, DRAW_FIGURE, figure)->set_name("DrawFigure");
  } else {
    UiKit::picture(*face, DRAW_PORTRAIT, UiKit::portrait(hero))->set_name("DrawPortrait");
  }
}

// Builds the revealed state, from the last step of the run or from _draw_skip. It does its work
// once per show: a missing layer or a raised _draw_up ends it at once. With lively false the
// plaque, words and light appear all the same, but the stars stay lit as drawn and are not counted
// in.
void Main::_draw_reveal(bool lively) {
  Control* layer = _draw_show.get();
  if (!layer || _draw_up) return;
  _draw_up = true;
  const Market::RecruitDraw& drawn = _draw_drawn;
  const bool refund = drawn.outcome == "refund";
  // A result that carries no star count, 0 or less, is shown with the base count.
  const int star = drawn.star > 0 ? drawn.star : Stars::base();

  Panel* plaque = UiKit::frame(*layer, DRAW_PLAQUE, "wood");
  plaque->set_name("DrawPlaque");
  std::string heading;
  // With the default text a named rise to three stars reads "指名升到三星" and an unnamed one "升到三星", as
  // the first slot is then empty.
  if (drawn.outcome == "star") {
    heading = GameText::format_id(
        "G:src/ui/main:902:1", "%s升到%s星",
        {drawn.named ? GameText::lookup("G:src/ui/main:902:2", "指名") : std::string(), numeral(star)});
  } else if (refund) {
    heading = GameText::lookup("G:src/ui/main:902:3", "折成金银");
  } else {
    heading = GameText::lookup("G:src/ui/main:902:0", "入伙");
  }
  // The heading is drawn at double size if that fits the plaque less 16 pixels: 304 - 16 = 288, so
  // text up to 144 wide is doubled and longer text stays at single size.
  const bool doubled = 2 * UiKit::text_width(heading) <= DRAW_PLAQUE.w - 16;
  UiKit::big(*plaque, {0, 0, DRAW_PLAQUE.w, DRAW_PLAQUE.h}, heading, refund ? DRAW_SILVER : UiKit::GOLD,
             doubled ? 2 : 1)
      ->set_name("DrawHeading");

  Control* stars = layer->make_child<Control>("DrawStarPlaque");
  stars->set_rect({0, 0, UiKit::CANVAS_WIDTH, UiKit::CANVAS_HEIGHT});
  stars->set_mouse_filter(MouseFilter::ignore);
  UiKit::star_plaque(*stars, DRAW_CENTRE.x, DRAW_STARS_TOP, star);

  const std::string element = element_of(drawn.hero);
  const std::string name =
      GameText::format_id("G:src/ui/main:903:0:fmt", "%s%s",
                          {Content::hero_text(drawn.hero, "nick"), Content::hero_text(drawn.hero, "name")});
  // The bar is the text plus 18 and is centred, with x rounded to a whole pixel: text 81 wide
  // gives a bar of 99, and 320 - 49.5 = 270.5 becomes 271.
  const float name_w = static_cast<float>(UiKit::text_width(name)) + 18;
  UiKit::name_bar(*layer, {std::round(DRAW_CENTRE.x - name_w / 2), DRAW_NAME_Y, name_w, DRAW_NAME_TALL}, name,
                  drawn.outcome == "joined" ? UiKit::GOLD : UiKit::TEXT, HAlign::center, element)
      ->set_name("DrawName");

  const std::vector<Json> words = Campaign::draw_words(drawn);
  // Running lower edge of the words. It moves down with each block placed and in the end decides
  // where the hint goes.
  float bottom = DRAW_WORDS_TOP;
  if (!words.empty()) {
    const std::string first = UiKit::wrap_lines(TextEntry::render(words[0]), DRAW_WRAP, true);
    const float h = line_count(first) * UiKit::LINE_HEIGHT;
    UiKit::shown_label(*layer, {DRAW_CENTRE.x - DRAW_WRAP / 2.0f, bottom, DRAW_WRAP + UiKit::HANG, h}, first,
                       UiKit::TEXT, HAlign::center)
        ->set_name("DrawWords");
    bottom += h;
  }
  // The second entry is set on a single line without wrapping; entries after it are not shown.
  if (words.size() > 1) {
    UiKit::shown_label(*layer, {0, bottom, UiKit::CANVAS_WIDTH, UiKit::LINE_HEIGHT}, TextEntry::render(words[1]),
                       UiKit::DIM, HAlign::center)
        ->set_name("DrawSource");
    bottom += UiKit::LINE_HEIGHT;
  }
  if (auto* hint = layer->find_as<Label>("DrawHint", false)) {
    hint->set_text(GameText::input_text("G:src/ui/main:901:2", "点一下继续"));
    // Below the words while they leave room, else at the right of the name bar.
    if (bottom > DRAW_HINT_Y) hint->set_rect({DRAW_HINT_SIDE.x, DRAW_NAME_Y, DRAW_HINT_SIDE.y, DRAW_NAME_TALL});
  }

  Sound::play(refund ? "cash" : "levelup");
  if (Control* light = layer->find_as<Control>("DrawLight", false)) {
    const Color glow = _draw_glow(drawn);
    Fx::glow(*light, DRAW_CENTRE, glow, DRAW_GLOW_RADIUS, DRAW_GLOW);
    Fx::ember_light(*light, DRAW_CENTRE, glow, DRAW_EMBER_RADIUS, DRAW_EMBER_STRENGTH, DRAW_EMBER_BREATH)
        ->set_name("DrawEmber");
    // A refund gets rays at half the strength of the other outcomes, 0.08 against 0.16.
    _draw_rays(*light, DRAW_CENTRE, glow, refund ? DRAW_RAYS_DIM : DRAW_RAYS);
    Fx::burst(*light, "swirl", DRAW_CENTRE, glow, {0, -1}, 2.0);
    Fx::burst(*light, "motes", DRAW_CENTRE - Vec2{0, DRAW_MOTES_ABOVE}, glow, {0, -1}, 2.0);
  }
  if (!lively) return;

  // The stars to count in: all of a joiner's, only the new one of a star, none of a refund.
  std::vector<int> count;
  // For a hero of three stars a joiner counts in indices 0, 1 and 2, and a gained star just index
  // 2.
  if (drawn.outcome == "joined") {
    for (int i = 0; i < star; ++i) count.push_back(i);
  } else if (drawn.outcome == "star") {
    count.push_back(star - 1);
  }
  // The stars are gathered before one of them is hidden, so leaving early on a missing star cannot
  // strand others unlit.
  std::vector<NodeRef<Control>> lit;
  Node* row = stars->find("StarPlaque", false);
  if (row) row = row->find("Stars", false);
  for (int i : count) {
    auto* one = row ? row->find_as<Control>("Star_" + std::to_string(i), false) : nullptr;
    // A star missing by name: no count, every star stays lit.
    if (!one) return;
    lit.emplace_back(one);
  }
  if (lit.empty()) return;
  const bool joined = drawn.outcome == "joined";
  auto tw = layer->create_tween();
  _draw_count = tw;
  for (size_t k = 0; k < lit.size(); ++k) {
    // This runs at once for the whole list, so the counted stars vanish together; the tween then
    // brings them back one after another.
    lit[k]->set_modulate(WHITE.with_alpha(0));
    tw->tween_interval(joined ? DRAW_JOINED_STEP : DRAW_STAR_STEP);
    NodeRef<Control> light_ref(layer->find_as<Control>("DrawLight", false));
    // Star, index and light are captured by value because the loop has long ended when the step
    // runs.
    tw->tween_callback([one = lit[k], light_ref, joined, index = count[k]] {
      Control* shown = one.get();
      if (!shown) return;
      shown->set_modulate(WHITE);
      if (joined) {
        // The pitch climbs with each star: 1.08, 1.16, 1.24 and so on.
        Sound::play("tally", 1 + (index + 1) * 0.08);
        return;
      }
      Sound::play("banner", 1.2);
      if (Control* l = light_ref.get()) Fx::burst(*l, "chips", shown->global_rect().center(), UiKit::GOLD);
    });
  }
}

// Adds a slowly turning fan of light around a point. The control has no size and sits on the
// centre itself, so the rays are drawn from its origin and turn about it. It starts fully
// transparent and fades in over 0.4 seconds.
void Main::_draw_rays(Node& parent, Vec2 centre, const Color& colour, float strength) {
  Control* rays = parent.make_child<Control>("DrawRays");
  rays->set_rect({centre.x, centre.y, 0, 0});
  rays->set_mouse_filter(MouseFilter::ignore);
  rays->set_blend(Fx::additive());
  rays->set_modulate(WHITE.with_alpha(0));
  const Color inner = colour.with_alpha(strength), outer = colour.with_alpha(0);
  rays->set_draw_routine([inner, outer](Control&, Canvas& canvas) {
    for (int i = 0; i < DRAW_RAY_COUNT; ++i) {
      const bool even = i % 2 == 0;
      // Sixteen rays stand 22.5 degrees apart. Even ones are 7 degrees wide and 300 long, odd ones
      // 4 degrees wide and 220 long.
      const float angle = static_cast<float>(i) * 2 * std::numbers::pi_v<float> / DRAW_RAY_COUNT;
      const float half = (even ? 3.5f : 2.0f) * DEGREE, length = even ? 300.0f : 220.0f;
      const Vec2 a{std::cos(angle - half) * length, std::sin(angle - half) * length};
      const Vec2 b{std::cos(angle + half) * length, std::sin(angle + half) * length};
      // The colour has its strength at the centre and none at the two far corners, so a ray fades
      // out along its length with no hard end.
      canvas.polygon({{0, 0}, a, b}, {inner, outer, outer});
    }
  });
  auto fade = rays->create_tween();
  fade->tween_property(*rays, &Control::modulate, &Control::set_modulate, WHITE, DRAW_RAYS_IN);
  auto turn = rays->create_tween();
  turn->set_loops(0);
  // A full circle in 40 seconds, starting from 0. As the end angle looks the same as the start,
  // going round again shows no jump.
  turn->tween_property(*rays, &Control::rotation, &Control::set_rotation, 2 * std::numbers::pi_v<float>, DRAW_RAYS_TURN)
      .from(0.0f);
}

void Main::_draw_click() {
  if (!_draw_show.alive()) return;
  if (!_draw_up) {
    _draw_skip();
    return;
  }
  Sound::play("click");
  // Closing leaves _draw_then_sheet and _draw_drawn as they were, so both can still be read below
  // to choose what follows.
  _draw_close();
  if (_draw_then_sheet) {
    show_recruit(_draw_drawn);
  } else {
    _after_draw();
  }
}

// Puts the token where the run would have left it. The run is killed first, or its remaining steps
// would go on moving the token. Position, angle and scale are all set because the click can come
// in the middle of the drop, the shake or the flip.
void Main::_draw_skip() {
  if (auto run = _draw_run.lock()) run->kill();
  Control* layer = _draw_show.get();
  if (!layer) return;
  if (auto* card = layer->find_as<Control>("DrawCard", false)) {
    card->set_position(DRAW_AT);
    card->set_rotation(0);
    card->set_scale({1, 1});
    _draw_face(*card);
  }
  _draw_reveal(false);
}

// Ends the show and can be called when none is running. Both tweens are killed and their handles
// cleared before the layer is taken off the screen, so no queued step fires afterwards.
void Main::_draw_close() {
  for (std::weak_ptr<Tween>* held : {&_draw_run, &_draw_count}) {
    if (auto tween = held->lock()) tween->kill();
    held->reset();
  }
  _draw_show.reset();
  Control* screen = current_screen();
  if (!screen) return;
  for (Node* old : screen->children_named("DrawShow")) {
    old->set_name("DrawShow_old");
    // Off the screen at once, so the name is free; deleted at the frame's end, since the click
    // that closes the show runs inside it.
    std::shared_ptr<Node> taken(screen->remove_child(*old));
    // The deferred call holds a share of the layer and does nothing else; the layer lives until
    // that call is dropped. With no tree there is nothing to defer to, and it goes at the end of
    // this pass.
    if (SceneTree* now = tree()) now->call_deferred([taken] {});
  }
}
