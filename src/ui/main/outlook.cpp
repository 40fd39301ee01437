// The muster's seven-star outlook: a wooden plate at the top right with the kinds the chosen
// three light by themselves, by cards, or not at all, and the sheet that says for each kind
// where its star comes from and who of the company could bring a missing one. The outlook is
// asked once per muster build (a throw-away engine; nothing of the campaign changes) and the
// sheet reads that same record.
#include <algorithm>
#include <cmath>

#include "core/campaign/campaign_reads.h"
#include "core/content/content.h"
#include "core/elements.h"
#include "i18n/game_text.h"
#include "platform/base/text_util.h"
#include "platform/gfx/scene_tree.h"
#include "ui/battle_screen/battle_screen.h"
#include "ui/game_plates.h"
#include "ui/main/main.h"
#include "ui/main/main_layout.h"
#include "ui/text_layout.h"
#include "ui/text_measure.h"
#include "ui/ui_kit.h"
#include "ui/widgets.h"

using namespace main_layout;

namespace {

// The key picks the group's list in _group and names it in the plate's tag; the other two are the
// text id and the Chinese word for the plate.
struct StarGroup {
  std::string_view key, word_id, word;
};
// The order here is the order of the groups on the plate, from left to right.
constexpr std::array<StarGroup, 3> STAR_GROUPS = {{
    {"own", "G:src/ui/main:750:0", "自带"},
    {"cards", "G:src/ui/main:750:1", "靠牌"},
    {"none", "G:src/ui/main:750:2", "缺"},
}};
// This width already includes a 14 px column for the element's name. _star_sheet adds only what an
// English name needs beyond that.
constexpr float STAR_SHEET_WIDE = 300.0f;
constexpr float STAR_PLATE_TOP = 9, STAR_PLATE_TALL = 20, STAR_SHEET_TOP = 29;
constexpr float STAR_SHEET_EXTRA_EN = 100;
constexpr Color STAR_MISSING{0.94f, 0.66f, 0.63f, 1};

constexpr float SHEET_PAD = 14, SHEET_LINE = 17;
constexpr float SHEET_CHIP_X = 13, SHEET_NAME_X = 26;
// The foot's label is wide - 20 across while its text is wrapped at wide - 38, which leaves 18 px
// to spare at the right.
constexpr float FOOT_MARGIN = 26 + 12;

// Returns a reference into the outlook passed in, so the outlook must outlive the result. A key
// other than the first two means the missing group.
const std::vector<std::string>& _group(const StarOutlook& outlook, std::string_view key) {
  if (key == "own") return outlook.own;
  if (key == "cards") return outlook.cards;
  return outlook.none;
}

// The first `count` of a list.
std::vector<std::string> _first(const std::vector<std::string>& list, size_t count) {
  // The count is cut to the list's length, so asking for three of two names gives two and never
  // reads past the end.
  return {list.begin(), list.begin() + long(std::min(count, list.size()))};
}

// A clause with its leading separator and spaces taken off.
std::string _unled(std::string text) {
  for (std::string_view lead : {std::string_view("；"), std::string_view(";")}) {
    // Takes off one separator at most, the full-width or the plain one, then the spaces after it.
    // A text with nothing else in it becomes empty.
    if (text.rfind(lead, 0) == 0) {
      text.erase(0, lead.size());
      break;
    }
  }
  const size_t start = text.find_first_not_of(' ');
  return start == std::string::npos ? std::string() : text.substr(start);
}

}  // namespace

float Main::font_width(std::string_view text) { return UiKit::measured_width(text); }

// Returns one or two clauses for a kind. The first says where its star comes from. The second,
// only for kinds the three do not light by themselves, names those who could be brought in. It
// carries its own leading separator, so the clauses can be joined as they are; a caller that puts
// them on separate lines must strip it. The fit width only chooses between a longer and a shorter
// list of cards.
std::vector<std::string> Main::_star_clauses(const std::string& kind, const StarOutlook& outlook,
                                             const std::vector<std::string>& chosen, const TextMeasure& measure,
                                             float fit) const {
  // Gives the reference below something lasting to bind to when the outlook has no sources for
  // this kind.
  static const std::vector<StarSource> NONE;
  auto found = outlook.by.find(kind);
  const std::vector<StarSource>& sources = found == outlook.by.end() ? NONE : found->second;
  std::string words;
  if (campaign_read::has(outlook.own, kind)) {
    std::vector<std::string> strikers, moves;
    bool troops = false;
    for (const StarSource& source : sources) {
      if (source.what == "blow" && !campaign_read::has(strikers, source.who)) strikers.push_back(source.who);
      // Orders go to the front and skills to the back, so orders are the first to get one of the
      // two places. With several orders, the last one met stands first.
      if (source.what == "order")
        moves.insert(moves.begin(), GameText::format_id("G:src/ui/main:754:1", "将令「%s」", {source.name}));
      if (source.what == "skill")
        moves.push_back(GameText::format_id("G:src/ui/main:754:2", "%s的「%s」", {source.who, source.name}));
      if (source.what == "troop") troops = true;
    }
    std::vector<std::string> sayings;
    if (!strikers.empty())
      sayings.push_back(
          GameText::format_id("G:src/ui/main:754:0", "%s交锋", {GameText::list_text(_first(strikers, 3))}));
    // Two sayings at most, taken in order of weight: strikers, then orders and skills, then
    // troops. With strikers, an order and troops all present, the troops go unmentioned.
    for (const std::string& move : moves) {
      if (sayings.size() >= 2) break;
      sayings.push_back(move);
    }
    if (troops && sayings.size() < 2) sayings.push_back(GameText::lookup("G:src/ui/main:754:3", "喽啰牌上阵交锋"));
    // Sources that match none of the four sorts above would leave the clause blank, so the first
    // of them is put into words instead.
    if (sayings.empty() && !sources.empty()) sayings.push_back(BattleScreen::source_words(sources.front()));
    words = GameText::list_text(sayings);
  } else if (campaign_read::has(outlook.cards, kind)) {
    // Each card is named once, however many sources it gives, and sources without a name are
    // passed over. If none has a name, the wording for guards striking back is used.
    std::vector<std::string> names;
    for (const StarSource& source : sources)
      if (!source.name.empty() && !campaign_read::has(names, source.name)) names.push_back(source.name);
    if (names.empty()) {
      words = GameText::lookup("G:src/ui/main:755:0", "只靠亲卫还手");
    } else {
      std::vector<std::string> tries;
      // Builds two wordings, one with two names and one with a single name. The tail gives the
      // total and not the remainder: of four cards, either wording ends by saying four kinds. With
      // one card both are the same and have no tail.
      for (size_t shown : {size_t{2}, size_t{1}}) {
        std::vector<std::string> quoted;
        for (const std::string& name : _first(names, shown))
          quoted.push_back(GameText::format_id("G:src/ui/main:755:3:fmt", "「%s」", {name}));
        const std::string more = names.size() > quoted.size()
                                     ? GameText::format_id("G:src/ui/main:755:2", "等 %d 种", {int64_t(names.size())})
                                     : std::string();
        tries.push_back(
            GameText::format_id("G:src/ui/main:755:1", "只靠牌%s%s", {GameText::list_text(quoted, ""), more}));
      }
      // The shorter wording is taken without being measured, so it may still be too wide;
      // star_lines wraps it then.
      words = measure(tries.front()) <= fit ? tries.front() : tries.back();
    }
  } else {
    words = GameText::lookup("G:src/ui/main:756:0", "没有来源");
  }
  std::vector<std::string> clauses = {words};
  if (!campaign_read::has(outlook.own, kind)) {
    const std::vector<std::string> bringers = campaign.star_bringers(kind, chosen);
    if (!bringers.empty())
      clauses.push_back(
          GameText::format_id("G:src/ui/main:757:0", "；可换%s", {GameText::list_text(_first(bringers, 3))}));
  }
  return clauses;
}

// Keeps everything on one line if the joined clauses fit the width. Otherwise each clause starts a
// line of its own and is wrapped by itself, so the advice on whom to bring never begins in the
// middle of a row.
std::vector<std::string> Main::star_lines(const std::string& kind, const StarOutlook& outlook,
                                          const std::vector<std::string>& chosen, float text_wide,
                                          const TextMeasure& measure) const {
  const std::vector<std::string> clauses = _star_clauses(kind, outlook, chosen, measure, text_wide);
  std::string whole;
  for (const std::string& clause : clauses) whole += clause;
  if (measure(whole) <= text_wide) return {whole};
  std::vector<std::string> lines;
  for (size_t i = 0; i < clauses.size(); ++i) {
    const std::string clause = i == 0 ? clauses[i] : _unled(clauses[i]);
    for (std::string& line : split_lines(UiKit::wrap_lines(clause, int(text_wide), true))) lines.push_back(line);
  }
  return lines;
}

// Refreshes _outlook for the party as it stands and draws the plate from it. The sheet reads the
// same member later, so this has to run first on every build. An empty outlook leaves no plate,
// and so nothing that could open the sheet.
void Main::_star_plate(Control& screen) {
  _outlook = campaign.star_outlook();
  if (_outlook.empty()) return;
  const std::string title = GameText::lookup("G:src/ui/main:751:0", "七星");
  struct Part {
    std::string word;
    std::string_view key;
    // Points into _outlook, which is a member and is not changed while the plate is being drawn.
    const std::vector<std::string>* kinds;
  };
  std::vector<Part> parts;
  // This sum must match the steps of x in the drawing pass below, or the chips would miss the rim.
  // A group with a 24 px word and three kinds adds 24 + 2 + 3 * 11 + 4 = 63.
  float wide = 6 + float(UiKit::text_width(title)) + 6;
  for (const StarGroup& group : STAR_GROUPS) {
    const std::vector<std::string>& kinds = _group(_outlook, group.key);
    if (kinds.empty()) continue;
    parts.push_back({GameText::lookup(group.word_id, group.word), group.key, &kinds});
    wide += float(UiKit::text_width(parts.back().word)) + 2 + float(kinds.size()) * STAR_CHIP_STEP + 4;
  }
  wide += 1;
  // The right edge is fixed, so a longer plate grows to the left.
  const Rect2 rect(STAR_PLATE_RIGHT - wide, STAR_PLATE_TOP, wide, STAR_PLATE_TALL);
  Button* plate = UiKit::plate(screen, rect, "wood");
  plate->set_name("StarPlate");
  Json record = Json::object();
  // The tag lists all three groups, including empty ones that the plate leaves out.
  for (const StarGroup& group : STAR_GROUPS) record[std::string(group.key)] = _group(_outlook, group.key);
  plate->set_tag("outlook", record);
  Control* at = &screen;
  plate->mouse_entered.connect(*plate, [this, at] { _star_sheet(*at, true); });
  // A press opens the sheet as hovering does, which serves pointers that cannot hover. Doing both
  // is harmless to the layout, since _star_sheet takes the old sheet away first.
  plate->pressed.connect(*plate, [this, at] { _star_sheet(*at, true); });
  plate->mouse_exited.connect(*plate, [this, at] { _star_sheet(*at, false); });

  // Words centred on their ink inside the wood's 4-pixel rim.
  auto word_label = [&plate](float left, const std::string& words, float width, const Color& ink) {
    // The ink is measured on the very string that is drawn, after display and plain have been
    // applied; otherwise the centring could be off.
    const std::string shown = UiKit::plain(GameText::display(words));
    UiKit::shown_label(
        *plate, {left, UiKit::ink_centred_top(shown, 4, STAR_PLATE_TALL - 8), width, UiKit::CENTRED_LABEL_HEIGHT},
        shown, ink);
  };
  float x = 6;
  const float title_w = float(UiKit::text_width(title));
  word_label(x, title, title_w, UiKit::GOLD);
  x += title_w + 6;
  for (const Part& part : parts) {
    const bool missing = part.key == "none";
    const float word_w = float(UiKit::text_width(part.word));
    word_label(x, part.word, word_w, missing ? STAR_MISSING : UiKit::SLIP);
    x += word_w + 2;
    for (const std::string& kind : *part.kinds) {
      // Floored to keep the 9 px chip on whole pixels: (20 - 9) / 2 = 5.5 becomes 5.
      Panel* chip = UiKit::element_chip(*plate, {x, std::floor((STAR_PLATE_TALL - 9) / 2)}, kind);
      chip->set_name("Star_" + kind);
      if (missing) chip->set_modulate(STAR_DIM);
      x += STAR_CHIP_STEP;
    }
    x += 4;
  }
}

// Removes any open sheet and, when up is true, builds a new one from _outlook. All text is wrapped
// and counted before the panel is made, because the panel's height depends on the total of lines.
void Main::_star_sheet(Control& screen, bool up) {
  for (Node* old : screen.children_named("StarSheet")) {
    // The sheet leaves the screen at once, but the deferred call holds the last reference, so the
    // node is destroyed only after that call has run and not in the middle of the current event.
    // Without a tree it goes at the end of this pass.
    std::shared_ptr<Node> taken(screen.remove_child(*old));
    if (SceneTree* now = tree()) now->call_deferred([taken] {});
  }
  if (!up || _outlook.empty()) return;
  const bool english = GameText::is_english();
  float kind_wide = 14;
  float extra = 0;
  if (english) {
    float widest = 0;
    for (const std::string& kind : Elements::all()) widest = std::max(widest, font_width(Content::element_text(kind)));
    // English names differ in length, so the column takes the widest one, rounded up with 1 px to
    // spare, and the words of every row still start at the same x.
    kind_wide = std::ceil(widest) + 1;
    extra = STAR_SHEET_EXTRA_EN;
  }
  // The sheet widens by exactly what the name column gains, so the room for words does not depend
  // on the names. With a 50 px column in English it is 300 + 36 + 100 = 436 wide; the words start
  // at 82 and keep 348, the same 248 + 100 as with any other column.
  const float wide = STAR_SHEET_WIDE + kind_wide - 14 + extra;
  const float text_wide = STAR_SHEET_TEXT + extra;

  std::string head;
  if (_outlook.none.empty()) {
    head = GameText::lookup("G:src/ui/main:752:0", "七颗都有着落，凑齐可发「天罡北斗·诛邪」。");
  } else {
    std::vector<std::string> names;
    for (const std::string& kind : _outlook.none) names.push_back(Elements::name_of(kind));
    head = GameText::format_id("G:src/ui/main:752:1", "这三人凑不齐七星：缺%s。", {GameText::list_text(names)});
  }
  if (english) head = UiKit::wrap_lines(head, int(wide - 2 * SHEET_PAD), true);

  struct Row {
    std::string kind;
    std::vector<std::string> lines;
  };
  std::vector<Row> rows;
  // Counts the lines of head, rows and foot together. One head line, eight row lines and two foot
  // lines give 14 + 14 + 11 * 17 = 215 px. Text added to the sheet must be counted here too.
  int lines = line_count(head);
  for (const std::string& kind : Elements::all()) {
    rows.push_back({kind, star_lines(kind, _outlook, campaign.party, text_wide)});
    lines += int(rows.back().lines.size());
  }
  std::string foot;
  // The note about waiting for a card to be drawn is left out when no star depends on cards.
  if (!_outlook.cards.empty()) {
    foot = UiKit::wrap_lines(
        GameText::lookup("G:src/ui/main:753:0", "靠牌的星要等抽到那张牌：战斗里右上角带星标的手牌，打出去就亮一颗。"),
        int(wide - FOOT_MARGIN), true);
    lines += line_count(foot);
  }
  const float tall = SHEET_PAD + SHEET_PAD + float(lines) * SHEET_LINE;

  Panel* sheet = UiKit::frame(screen, {STAR_PLATE_RIGHT - wide, STAR_SHEET_TOP, wide, tall}, "paper_plain");
  sheet->set_name("StarSheet");
  // The sheet must not take the mouse: it begins at 29, right where the plate ends (9 + 20), and
  // should leave hovering to what lies beneath it.
  sheet->set_mouse_filter(MouseFilter::ignore);
  // Raises the sheet above the hero cards it covers.
  sheet->set_z_index(10);
  float y = SHEET_PAD;
  const float head_lines = float(line_count(head));
  Label* head_label = UiKit::shown_label(*sheet, {SHEET_PAD, y, wide - 2 * SHEET_PAD, head_lines * SHEET_LINE}, head,
                                         _outlook.none.empty() ? UiKit::JADE_INK : UiKit::CINNABAR);
  head_label->set_name("StarHead");
  y += head_lines * SHEET_LINE;
  const float words_x = SHEET_NAME_X + kind_wide + 6;
  for (const Row& row : rows) {
    // Only kinds the three light by themselves are written in plain ink. Those that need a card
    // share the warning colour with the missing ones.
    const bool own = std::find(_outlook.own.begin(), _outlook.own.end(), row.kind) != _outlook.own.end();
    UiKit::element_chip(*sheet, {SHEET_CHIP_X, y + 4}, row.kind);
    UiKit::label(*sheet, {SHEET_NAME_X, y, kind_wide, SHEET_LINE}, Content::element_text(row.kind),
                 UiKit::element_rim(row.kind));
    std::string joined;
    for (size_t i = 0; i < row.lines.size(); ++i) joined += (i ? "\n" : "") + row.lines[i];
    // Each row moves y on by its own number of lines, so a wrapped row pushes the following ones
    // down, in step with the count that set the height.
    const float h = float(row.lines.size()) * SHEET_LINE;
    UiKit::shown_label(*sheet, {words_x, y, wide - words_x - 6, h}, joined, own ? UiKit::INK : UiKit::CINNABAR)
        ->set_name("StarWords_" + row.kind);
    y += h;
  }
  if (!foot.empty())
    UiKit::shown_label(*sheet, {SHEET_PAD, y, wide - SHEET_PAD - 6, float(line_count(foot)) * SHEET_LINE}, foot,
                       UiKit::INK_SOFT)
        ->set_name("StarFoot");
}
