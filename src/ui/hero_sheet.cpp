/*
 * Builds a modal sheet about one hero over a parent node, laid out from the top down. open works
 * out the numbers, makes layer, frame and page, and carries a running y through the helpers, which
 * add their widgets and answer where the next may start, so a taller row pushes down what follows
 * it. The lower of the two column ends then decides, through fit, whether the paper shrinks round
 * the contents or the page moves into a scroll box; the close button, tint and trim therefore come
 * last. English texts are wrapped, get a wider left column and scroll.
 */
#include "ui/hero_sheet.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/content/content.h"
#include "core/elements.h"
#include "core/growth.h"
#include "core/loot.h"
#include "core/stars.h"
#include "i18n/game_text.h"
#include "platform/base/log.h"
#include "platform/base/num.h"
#include "platform/base/text_util.h"
#include "platform/gfx/color_rect.h"
#include "platform/gfx/scroll_box.h"
#include "ui/game_plates.h"
#include "ui/sound.h"
#include "ui/text_layout.h"
#include "ui/widgets.h"

namespace HeroSheet {

using namespace UiKit;

namespace {

constexpr std::string_view IDEO_SPACE = "\u3000";
constexpr Color VEIL{0.05f, 0.04f, 0.05f, 0.6f};
constexpr float LEFT_X = 42;
constexpr float HEAD = 64;

int _breaks(std::string_view text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// Each run of two spaces, from the left, becomes a line break.
// Built by appending: `replace` here trips a false -Wrestrict in GCC 12's Release build.
std::string _break_at_double_spaces(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // At the last character compare sees one character and finds no match, so the skip cannot run
    // past the end. Three spaces become a break and a space, four become two breaks.
    if (text.compare(i, 2, "  ") == 0) {
      out.push_back('\n');
      ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

Label* _soft_label(Node& parent, const Rect2& rect, std::string_view text, const Color& ink) {
  return label(parent, rect, text, ink, HAlign::center, VAlign::top);
}

// The left column; answers its end.
float _left_column(Node& page, std::string_view id, const HeroDef& record, const HeroSheetOptions& options,
                   int star_count, float width, bool english) {
  // Centres the head in the column: 42 + 8 = 50 at a width of 80, 42 + 44 = 86 at 152. floor keeps
  // it on whole pixels.
  const float head_x = LEFT_X + std::floor((width - HEAD) / 2);
  const Rect2 head(head_x, 22, HEAD, HEAD);
  panel(page, head.grown(1), GROUND, FACE_EDGE);
  picture(page, head, portrait(id));
  name_bar(page, {LEFT_X, 90, width, 13}, Content::hero_text(id, "name"), TEXT, HAlign::center, record.attack_element);

  std::vector<std::string> lines;
  lines.push_back(record.nick.empty() ? std::string() : Content::hero_text(id, "nick"));
  lines.push_back(record.star.empty()
                      ? GameText::lookup("G:src/ui/hero_sheet:901:0", "未入星宿")
                      : GameText::format_id("G:src/ui/hero_sheet:88:0", "上应%s", {Content::hero_text(id, "star")}));
  lines.push_back(GameText::format_id("G:src/ui/hero_sheet:89:0:fmt", "%s · %s",
                                      {role_text(record.role), Words::branch_text(record.branch)}));
  if (options.enemy)
    lines.push_back(GameText::format_id("G:src/ui/hero_sheet:89:0", "敌将 · %d 级", {int64_t{options.level}}));
  float y = 106;
  for (const std::string& line : lines) {
    // A hero without a nick leaves an empty first line, which must take no height. The others take
    // 15 pixels and 17 more per break, so a line wrapped in two is 32 high.
    if (line.empty()) continue;
    const std::string shown = english ? wrap(line, static_cast<int>(width)) : line;
    const float h = 15.0f + 17.0f * static_cast<float>(_breaks(shown));
    _soft_label(page, {LEFT_X, y, width, h}, shown, INK_SOFT);
    y += h;
  }
  // An enemy's level already stands in the lines above; the level plate, experience and star
  // openings are left out for it.
  if (options.enemy) return y;

  level_plate(page, {LEFT_X + std::floor((width - 50) / 2), y + 2, 50, 13}, options.level,
              Growth::progress(options.xp));
  const int64_t next = Growth::next_at(options.level);
  const std::string xp_line = next >= 0
                                  ? GameText::format_id("G:src/ui/hero_sheet:97:0", "经验 %d/%d", {options.xp, next})
                                  : GameText::format_id("G:src/ui/hero_sheet:97:1", "经验 %d", {options.xp});
  label(page, {LEFT_X, y + 17, width, 14}, xp_line, INK_SOFT, HAlign::center, VAlign::center);
  y += 32;

  const Json& unlocks = Stars::unlocks(id);
  if (unlocks.empty()) return y;
  star_plaque(page, LEFT_X + width / 2, y + 2, star_count);
  y += 18;
  // One star opening: its key in the hero's unlocks, the star count from which it is in force, and
  // its heading.
  struct Opening {
    std::string_view key;
    int star;
    std::string caption;
  };
  const Opening openings[] = {
      {Stars::PASSIVE, Stars::PASSIVE_STAR, GameText::lookup("G:src/ui/hero_sheet:902:0", "四星 · 被动")},
      {Stars::ACTIVE, Stars::ACTIVE_STAR, GameText::lookup("G:src/ui/hero_sheet:903:0", "五星 · 技能")},
  };
  for (const Opening& o : openings) {
    label(page, {LEFT_X - 4, y, width + 8, 14}, o.caption, INK_SOFT, HAlign::center, VAlign::center);
    std::string name;
    // Without this key the name stays empty, but the caption and its row remain. The name is shown
    // in CINNABAR once star_count reaches the opening's star, and in the soft ink before.
    if (unlocks.contains(std::string(o.key))) name = Content::hero_text(id, "stars." + std::string(o.key) + ".name");
    if (english) name = wrap(name, static_cast<int>(width + 8));
    const float more = 17.0f * static_cast<float>(_breaks(name));
    _soft_label(page, {LEFT_X - 4, y + 14, width + 8, 14 + more}, name, star_count >= o.star ? CINNABAR : INK_SOFT);
    y += 30 + more;
  }
  return y;
}

// A caption of the right column, wrapped in English; answers its extra lines' height.
float _caption(Node& page, float x, float y, float width, const std::string& text, bool english) {
  const std::string shown = english ? wrap(text, static_cast<int>(width)) : text;
  // The height beyond the first row: 0 for one line, 17 for two. Callers add it to y and step over
  // the first row themselves, with 16 or 18.
  const float more = 17.0f * static_cast<float>(_breaks(shown));
  label(page, {x, y, width, 14 + more}, shown, CINNABAR);
  return more;
}

std::vector<std::string> _element_parts(const HeroDef& record, int posture) {
  std::vector<std::string> parts;
  parts.push_back(
      GameText::format_id("G:src/ui/hero_sheet:137:0", "交锋属性：%s", {Content::element_text(record.attack_element)}));
  if (!record.guard.empty())
    parts.push_back(GameText::format_id(
        "G:src/ui/hero_sheet:138:0", "护势：%s（%s克之）",
        {Content::element_text(record.guard), Content::element_text(Elements::beaten_by(record.guard))}));
  else
    parts.push_back(GameText::lookup("G:src/ui/hero_sheet:138:1", "护势：无"));
  if (!record.weak.empty()) {
    std::vector<std::string> names;
    // Goes through the elements in their common order and not the hero's, so weaknesses are listed
    // alike on different sheets; an entry of `weak` that is not among them is left out.
    for (const std::string& e : Elements::all())
      if (std::find(record.weak.begin(), record.weak.end(), e) != record.weak.end())
        names.push_back(Content::element_text(e));
    parts.push_back(GameText::format_id("G:src/ui/hero_sheet:140:0", "弱点：%s", {GameText::list_text(names)}));
  }
  parts.push_back(GameText::format_id("G:src/ui/hero_sheet:141:0", "架势 %d", {int64_t{posture}}));
  return parts;
}

std::string _branch_line(const HeroDef& record) {
  const Table<std::string>& triangle = Content::formation().triangle;
  std::string beater;
  // The table maps a branch to the one it beats, so the branch that beats this hero's is found by
  // searching the values. With a → b, b → c and c → a, a hero of branch a beats b and is beaten by
  // c.
  for (const std::string& key : triangle.ids())
    if (triangle.get(key) == record.branch) beater = key;
  std::string text;
  if (const std::string* beats = triangle.find(record.branch))
    text = GameText::format_id(
        "G:src/ui/hero_sheet:151:0", "兵种%s：克%s，被%s克",
        {Words::branch_text(record.branch), Words::branch_text(*beats), Words::branch_text(beater)});
  else
    text = GameText::format_id("G:src/ui/hero_sheet:151:1:v0510", "兵种%s：无兵种相克",
                               {Words::branch_text(record.branch)});
  if (record.role == "tank") text += GameText::lookup("G:src/ui/hero_sheet:905:0", "\u3000铁壁：反击更重");
  return text;
}

// The right column from the numbers to the cards; answers the y below it.
float _right_column(Node& page, std::string_view id, const HeroDef& record, const HeroDef& numbers,
                    const HeroSheetOptions& options, int star_count, float x, float width, bool english) {
  label(page, {x, 20, 60, 14}, GameText::lookup("G:src/ui/hero_sheet:116:0", "属性"), CINNABAR);
  const auto widen = [](Label* value) { value->set_size({40, value->size().y}); };
  // hp, ac, atk, damage and fate come from `numbers`, which for non-enemies includes level, boons
  // and stars; abilities, saves and elements come from the plain record.
  widen(stat(page, {x + 44, 20}, "heart", std::to_string(numbers.hp), INK));
  widen(stat(page, {x + 100, 20}, "shield", std::to_string(numbers.ac), INK));
  widen(stat(page, {x + 156, 20}, "sword",
             GameText::format_id("G:src/ui/hero_sheet:119:0:fmt", "%+d", {int64_t{numbers.atk}}), INK));
  label(page, {x + 212, 20, 120, 14},
        GameText::format_id("G:src/ui/hero_sheet:120:0", "伤害 %dd%d%+d",
                            {int64_t{numbers.dmg.count}, int64_t{numbers.dmg.sides}, int64_t{numbers.dmg.bonus}}),
        INK);
  float y = 36;

  std::vector<std::string> scores;
  for (const Words::Word& a : ABILITIES)
    scores.push_back(GameText::format_id("G:src/ui/hero_sheet:124:0:fmt", "%s %d",
                                         {Words::ability_text(a.key), int64_t{record.abilities.score(a.key)}}));
  label(page, {x, y, width, 14}, join_text(scores, IDEO_SPACE), INK);
  y += 16;

  std::vector<std::string> saves, keywords;
  for (const Words::Word& a : ABILITIES)
    if (std::find(record.saves.begin(), record.saves.end(), a.key) != record.saves.end())
      saves.push_back(Words::ability_text(a.key));
  for (const std::string& k : record.keywords) keywords.push_back(Words::keyword_text(k));
  const std::string keyword_part =
      keywords.empty()
          ? std::string()
          : GameText::lookup("G:src/ui/hero_sheet:132:2", "\u3000\u3000特长：") + GameText::list_text(keywords);
  label(page, {x, y, width, 14},
        GameText::format_id(
            "G:src/ui/hero_sheet:132:0", "擅长豁免：%s%s",
            {saves.empty() ? GameText::lookup("G:src/ui/hero_sheet:904:0", "无") : GameText::list_text(saves),
             keyword_part}),
        INK_SOFT);
  y += 16;

  const std::vector<std::string> parts =
      _element_parts(record, record.posture.value_or(Content::elements().posture_hero));
  if (english) {
    // One row of _line is 17 high, so taking off 1 gives the step of 16 used for Chinese. The
    // branch line below does the same with 17 + 3 = 20.
    y = _line(page, x, y, width, join_text(parts, "  "), INK) - 1;
  } else {
    label(page, {x, y, width, 14}, join_text(parts, IDEO_SPACE), INK);
    y += 16;
  }

  std::string branch = _branch_line(record);
  if (english) {
    // Broken at its double spaces only when too wide, so a line that fits stays whole; _line still
    // wraps pieces that remain too long.
    if (static_cast<float>(text_width(branch)) > width) branch = _break_at_double_spaces(branch);
    y = _line(page, x, y, width, branch, INK_SOFT) + 3;
  } else {
    label(page, {x, y, width, 14}, branch, INK_SOFT);
    y += 20;
  }

  label(page, {x, y, 80, 14}, GameText::format_id("G:src/ui/hero_sheet:157:0", "天命 %d", {int64_t{numbers.fate}}),
        GOLD_INK);
  const std::string rule =
      GameText::format_id("G:src/ui/hero_sheet:158:0", "生来固定，战中不变；每点使稀有战利品几率 +%d%%",
                          {num::round_half_away(Content::loot().rare_per_fate * 100)});
  // In English the rule gets rows of its own under the heading. The 16 is taken off again because
  // the next call adds it: after a rule of one row, y has grown by 17 and the next text starts
  // right below the rule.
  if (english)
    y = _line(page, x, y + 16, width, rule, INK_SOFT) - 16;
  else
    label(page, {x + 80, y, width - 80, 14}, rule, INK_SOFT);
  y = _line(page, x, y + 16, width, fate_words(record.role, numbers.fate), INK,
            record.role == "healer" ? "G:src/ui/hero_sheet:45:0" : "") +
      4;

  const std::string hero_id(id);
  if (record.skill) {
    y += _caption(page, x, y, width,
                  GameText::format_id("G:src/ui/hero_sheet:164:0", "技能「%s」 费 %d 令",
                                      {Content::hero_text(id, "skill.name"), int64_t{record.skill->cost}}),
                  english);
    y = _line(page, x, y + 16, width, Content::hero_text(id, "skill.text"), INK, "D:heroes:" + hero_id + ":skill.text");
  }
  const Json& unlocks = Stars::unlocks(id);
  // The left column also names openings not yet reached; the skill's text appears here only from
  // ACTIVE_STAR on, and not for enemies. A record without `active` shows a cost of 0.
  if (!options.enemy && star_count >= Stars::ACTIVE_STAR && unlocks.contains(std::string(Stars::ACTIVE))) {
    const int cost = record.active ? record.active->cost : 0;
    y += _caption(page, x, y + 2, width,
                  GameText::format_id("G:src/ui/hero_sheet:168:0", "五星技能「%s」 费 %d 令",
                                      {Content::hero_text(id, "stars.5.name"), int64_t{cost}}),
                  english);
    y = _line(page, x, y + 18, width, Content::hero_text(id, "stars.5.text"), INK,
              "D:heroes:" + hero_id + ":stars.5.text");
  }
  if (record.ultimate) {
    y += _caption(
        page, x, y + 2, width,
        GameText::format_id("G:src/ui/hero_sheet:172:0", "绝技「%s」 气势满 %d 点可用，不花令",
                            {Content::hero_text(id, "ultimate.name"), int64_t{Content::elements().momentum_full}}),
        english);
    y = _line(page, x, y + 18, width, Content::hero_text(id, "ultimate.text"), INK,
              "D:heroes:" + hero_id + ":ultimate.text");
  }

  std::vector<std::string> own, carried;
  // Card ids missing from the card data are skipped. The rest are split by owner: cards whose
  // `hero` is this one are its own, the others are carried, and an empty group adds no line.
  for (const std::string& card : record.cards) {
    const CardDef* def = Content::cards().find(card);
    if (!def) continue;
    (def->hero == id ? own : carried).push_back(Content::card_text(card, "name"));
  }
  if (!own.empty())
    y = _line(page, x, y, width, GameText::lookup("G:src/ui/hero_sheet:180:0", "本命牌：") + GameText::list_text(own),
              INK);
  if (!carried.empty())
    y = _line(page, x, y, width,
              GameText::lookup("G:src/ui/hero_sheet:182:0", "随身牌：") + GameText::list_text(carried), INK);
  return y;
}

}  // namespace

// `bottom` is where the close button starts, counted from the page's top. English takes the full
// frame and scrolls whatever the length. Otherwise the paper holds the contents, the button and a
// margin of 17, and is centred vertically. Near the limit min eats into that margin: a button
// ending 5 above TALLEST keeps a margin of 5.
Fit fit(float bottom, bool english) {
  const float close_bottom = bottom + static_cast<float>(LACQUER_HEIGHT);
  if (english || close_bottom > TALLEST) return {FRAME.h, FRAME.y, true};
  const float height = std::min(bottom + static_cast<float>(LACQUER_HEIGHT) + 17, TALLEST);
  return {height, static_cast<float>(num::round_half_away((CANVAS_HEIGHT - height) / 2.0)), false};
}

float _line(Node& parent, float x, float y, float width, std::string_view text, const Color& colour,
            std::string_view id) {
  const int w = static_cast<int>(width);
  // The rows are counted at the same width that marked receives, so that the box and the answered
  // y match the text drawn; three rows make 51 pixels. Wrapping at another width here would make
  // later rows overlap or drift apart.
  const float n = static_cast<float>(_breaks(wrap(text, w)) + 1);
  marked(parent, {x, y, width + HANG, 17 * n}, text, w, colour,
         id.empty() ? std::vector<std::string>{} : GameText::roles_for(id));
  return y + 17 * n;
}

float _next_level(Node& page, const HeroDef& record, int level, float x, float y, float width) {
  if (level >= Growth::max_level()) return y;
  const std::vector<Growth::StatChangeRow> rows = Growth::changes(record, level, level + 1);
  // Outside English the line is dropped when there is no room: 21 is the gap of 4 and one row of
  // 17. English pages scroll, so no limit applies to them.
  if (rows.empty() || !(GameText::is_english() || y + 21 <= ROOM)) return y;
  std::vector<std::string> items;
  for (const Growth::StatChangeRow& row : rows)
    items.push_back(GameText::format_id("G:src/ui/hero_sheet:186:0:fmt", "%s %s → %s", {row[0], row[1], row[2]}));
  const std::string text = GameText::format_id("G:src/ui/hero_sheet:187:0", "升到 %d 级：%s",
                                               {int64_t{level + 1}, join_text(items, IDEO_SPACE)});
  return _line(page, x, y + 4, width, text, JADE_INK);
}

float _boons(Node& page, const StatMods& boon, float x, float y, float width) {
  std::vector<std::string> items;
  for (const Loot::Gift& gift : Loot::GIFTS) {
    // Gifts that change nothing are left out; a negative amount is kept and shown with its sign.
    const int amount = Loot::gift_amount(boon, gift.key);
    if (amount != 0)
      items.push_back(GameText::format_id("G:src/ui/hero_sheet:191:0:fmt", "%s %+d",
                                          {GameText::lookup(gift.label_id, gift.label), int64_t{amount}}));
  }
  const bool english = GameText::is_english();
  if (items.empty() || !(english || y + 17 <= ROOM)) return y;
  const std::string head = GameText::lookup("G:src/ui/hero_sheet:906:0", "用过的稀有道具：");
  return _line(page, x, y, width, head + join_text(items, english ? std::string_view(", ") : IDEO_SPACE), GOLD_INK);
}

Control* open(Node& parent, std::string_view hero_id, const HeroSheetOptions& options) {
  const HeroDef* found = Content::heroes().find(hero_id);
  if (!found) {
    Log::error("HeroSheet: no hero \"" + std::string(hero_id) + "\" in the heroes data");
    return nullptr;
  }
  const HeroDef& record = *found;
  const int star_count =
      Stars::of(options.star ? Stars::StarTable{{std::string(hero_id), *options.star}} : Stars::StarTable{}, hero_id);
  // An enemy shows the record as it stands. For others, growth by level and boons comes first, and
  // the stars then raise that result.
  const HeroDef numbers =
      options.enemy ? record : Stars::raised(Growth::grown(record, options.level, options.boon), star_count);
  const bool english = GameText::locale() == GameText::ENGLISH;
  const float left_width = english ? 152 : 80;

  Control* layer = parent.make_child<Control>("HeroSheet");
  // A parent that is not a Control has no size to take over, so the canvas size is used. Layer and
  // veil stop the mouse, which keeps clicks from what lies beneath.
  const Control* over = dynamic_cast<const Control*>(&parent);
  layer->set_size(over ? over->size() : Vec2{CANVAS_WIDTH, CANVAS_HEIGHT});
  layer->set_mouse_filter(MouseFilter::stop);
  ColorRect* veil = layer->make_child<ColorRect>("Veil", VEIL);
  veil->set_size({CANVAS_WIDTH, CANVAS_HEIGHT});
  veil->set_mouse_filter(MouseFilter::stop);
  Panel* paper = frame(*layer, FRAME, "paper");
  Control* page = layer->make_child<Control>("Page");
  page->set_mouse_filter(MouseFilter::ignore);

  const float left_end = _left_column(*page, hero_id, record, options, star_count, left_width, english);
  // In English the column starts 72 pixels further right and is narrower by as much, since its
  // right edge stays at 596.
  const float x = FRAME.x + 118 + (left_width - 80);
  const float width = 596 - x;
  float y = _right_column(*page, hero_id, record, numbers, options, star_count, x, width, english);
  if (!options.enemy) {
    y = _next_level(*page, record, options.level, x, y, width);
    y = _boons(*page, options.boon, x, y, width);
  }
  const float bottom = std::max(left_end, y) + 8;

  const Fit fitted = fit(bottom, english);
  Node* close_parent = page;
  Rect2 close_rect(Vec2{260, bottom}, CLOSE_SIZE);
  // The finished page moves into the scroll box as a whole, and its minimum height gives the
  // length to scroll. The close button goes on the layer, so it stays put while the page moves.
  if (fitted.scrolls) {
    ScrollBox* scroll = layer->make_child<ScrollBox>("SheetScroll");
    scroll->set_rect(SCROLL_AREA);
    scroll->set_mouse_filter(MouseFilter::stop);
    scroll->add_to_group(SCROLLABLE_GROUP);
    page->reparent(*scroll);
    page->set_custom_minimum_size({0, bottom});
    close_parent = layer;
    close_rect = Rect2(CLOSE_AT, CLOSE_SIZE);
  } else {
    // Heights on the page count from the paper's top, so the page moves down by the same amount as
    // the paper, and the close button, its child, goes along.
    paper->set_rect({FRAME.x, fitted.top, FRAME.w, fitted.height});
    page->set_position({0, fitted.top});
  }
  Button* close = button(*close_parent, close_rect, GameText::lookup("G:src/ui/hero_sheet:907:0", "合上"), "jade");
  close->set_name("Close");

  // This waits until the paper has its final rectangle, so that the trim is added to a surface of
  // the right size. The tint goes 18 percent of the way from white to the element's colour.
  paper->set_self_modulate(WHITE.lerp(element_colour(record.attack_element), 0.18f));
  element_trim(*paper, record.attack_element);

  // The handler outlives this call, so it holds its own copy of `closed` instead of `options`, and
  // a reference that tells whether the layer still exists. `closed` may be empty; it runs last,
  // after the layer is queued for removal.
  NodeRef<Control> layer_ref(layer);
  std::function<void()> closed = options.closed;
  close->pressed.connect(*close, [layer_ref, closed] {
    if (!layer_ref.alive()) return;
    Sound::play("click");
    layer_ref->queue_free();
    if (closed) closed();
  });
  return layer;
}

}  // namespace HeroSheet
