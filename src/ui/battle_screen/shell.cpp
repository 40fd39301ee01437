// The battle screen's shell: setup and the pack it keeps, the layers built on the first entry,
// instant mode, the music, the language switch and the words of the victory.
#include <algorithm>
#include <set>

#include "core/content/content.h"
#include "core/drill.h"
#include "i18n/game_text.h"
#include "i18n/mobile_mode.h"
#include "i18n/text_entry.h"
#include "platform/base/log.h"
#include "platform/base/text_util.h"
#include "platform/gfx/color_rect.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/scene_tree.h"
#include "ui/battle_screen/battle_screen.h"
#include "ui/sound.h"
#include "ui/widgets.h"

namespace {

constexpr std::string_view BACKGROUNDS = "assets/art/backgrounds/bg_%s.png";

constexpr Color BACKGROUND_VEIL{0.08f, 0.06f, 0.05f, 0.1f};

// A list of the texts of an array, in order; anything else is an empty list.
Json _texts(const Json& value) {
  Json out = Json::array();
  if (value.is_array())
    for (const Json& item : value)
      if (item.is_string()) out.push_back(item);
  return out;
}

// A picture name the packaged art may carry.
bool _asset_name(std::string_view name) {
  // Without slashes, dots or capitals the name stays a single file name inside the folder that
  // BACKGROUNDS gives. An empty name is refused.
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
}

}  // namespace

BattleScreen::BattleScreen() : Control("BattleScreen") {
  set_rect({0, 0, static_cast<float>(UiKit::CANVAS_WIDTH), static_cast<float>(UiKit::CANVAS_HEIGHT)});
  // The screen itself takes no clicks, so they reach the nodes inside it; it listens through the
  // two input hooks instead.
  set_mouse_filter(MouseFilter::ignore);
  // The screen reads the mouse and keys before its buttons do (drags, right clicks, F8) and the
  // cancel key nobody else took.
  set_input_hook(true);
  set_unhandled_input_hook(true);
}

BattleScreen::~BattleScreen() {
  // The flag goes up before the waits are released, so that code woken by the release already
  // finds the screen leaving. on_exit_tree keeps the same order.
  _leaving_battle = true;
  _release_waits();
}

int BattleScreen::MENU_ROWS() { return MobileMode::enabled() ? 6 : 7; }

// Always returns the full set of keys with the right types, whatever came in, so later readers
// need no checks. A value of the wrong type becomes the default: "hard": 1 turns into false, and a
// star count given as text is dropped.
Json BattleScreen::_normalised_pack(const Json& gathered) {
  const Json& in = gathered.is_object() ? gathered : json::empty_object();
  auto flag = [&](const char* key) { return in.contains(key) && in[key].is_boolean() && in[key].get<bool>(); };
  auto map = [&](const char* key) { return in.contains(key) && in[key].is_object() ? in[key] : Json::object(); };
  Json stars = Json::object();
  // Held in a named variable because items() only refers to the object; looping over the temporary
  // that map returns would leave it dangling.
  const Json given_stars = map("stars");
  for (const auto& [hero, count] : given_stars.items())
    if (count.is_number()) stars[hero] = json::as_int(count);
  Json out = Json::object();
  out["cards"] = _texts(in.value("cards", Json()));
  out["boons"] = map("boons");
  out["leader_grounded"] = flag("leader_grounded");
  out["hard"] = flag("hard");
  out["limited"] = _texts(in.value("limited", Json()));
  out["stars"] = stars;
  out["replay"] = flag("replay");
  out["treasure"] = in.contains("treasure") && in["treasure"].is_string() ? in["treasure"] : Json("");
  out["known_treasures"] = _texts(in.value("known_treasures", Json()));
  return out;
}

bool BattleScreen::setup(const std::string& encounter, const std::vector<std::string>& heroes, int64_t seed_value,
                         const Json& experience, const Json& gathered) {
  // A screen serves one battle. The flag is set before the start is tried, so a failed setup
  // cannot be repeated on the same screen either.
  if (_set_up) {
    Log::error("battle screen: a second setup (" + encounter + ") is ignored");
    return false;
  }
  _set_up = true;
  const Json kept = _normalised_pack(gathered);
  // Takes experience only for heroes in the party and only if it is a number. The table is kept in
  // xp further down, while the battle receives the levels worked out from it.
  Growth::XpTable table;
  if (experience.is_object())
    for (const std::string& hero : heroes)
      if (experience.contains(hero) && experience[hero].is_number()) table[hero] = json::as_int(experience[hero]);
  Json levels = Json::object();
  for (const auto& [hero, level] : Growth::levels(table, heroes)) levels[hero] = level;
  if (!battle.start(encounter, heroes, seed_value, levels, kept)) {
    std::string listed;
    for (const std::string& hero : heroes) listed += (listed.empty() ? "" : ",") + hero;
    Log::error("battle screen: the battle " + encounter + " with " + listed + " would not start");
    // An inert screen is never built when it enters the tree, so nothing is drawn for a battle
    // that did not start.
    _inert = true;
    return false;
  }
  // The screen's own generator starts from the battle's seed, so the same seed gives it the same
  // sequence again.
  rng.reseed(static_cast<uint64_t>(seed_value));
  encounter_id = encounter;
  party = heroes;
  xp = Json::object();
  for (const auto& [hero, amount] : table) xp[hero] = amount;
  pack = kept;
  const EncounterDef& def = Content::encounters().get(encounter);
  encounter_name = def.name;
  tutorial = def.tutorial;
  _tips.clear();
  if (tutorial) {
    const TutorialDef& lessons = Content::tutorial();
    // On mobile the touch lessons come first, followed by the general ones.
    if (MobileMode::enabled()) _tips = lessons.mobile_tips;
    _tips.insert(_tips.end(), lessons.tips.begin(), lessons.tips.end());
  }
  // The opening line goes into the report before the events that the start has already produced,
  // to keep them in order.
  _add_report(Json{{"event", {{"e", "opening"}, {"encounter", encounter}, {"hard", battle.state().hard}}}});
  _note_events(battle.events());
  set_hint(_device_said("G:src/ui/battle_screen:1000:0", "点选要换掉的手牌，然后点「擂鼓开战」"));
  if (def.drill) {
    drill = Drill::steps(encounter);
    drill_step = 0;
    // A drill skips the swapping of cards: an empty swap keeps the opening hand and moves the
    // battle on. The hint about swapping, set just above, no longer applies and is cleared.
    ApplyResult opened = battle.apply(Json{{"kind", "mulligan"}, {"cards", Json::array()}});
    if (opened.ok) _note_events(opened.events);
    clear_hint();
  }
  return true;
}

void BattleScreen::teach(const std::vector<std::string>& seen) {
  for (const std::string& id : seen) _tips_seen[id] = true;
  // Tutorials and drills keep the tips that setup gave them; the seen ids are recorded all the
  // same.
  if (tutorial || drill_step >= 0) return;
  const TutorialDef& lessons = Content::tutorial();
  std::vector<TipRecord> all;
  if (MobileMode::enabled()) all = lessons.mobile_tips;
  all.insert(all.end(), lessons.tips.begin(), lessons.tips.end());
  _tips.clear();
  for (const TipRecord& tip : all)
    if (tip.any.is_boolean() && tip.any.get<bool>()) _tips.push_back(tip);
  _tip_index = -1;
}

std::string BattleScreen::aim_words(const EncounterDef& encounter) { return Report::aim_words(encounter); }

std::string BattleScreen::aim_id() const { return battle.state().win_on_defeat; }

// Empty unless the battle is over and side 0 has won. A victory by target is worded by whether the
// target is among the captives; a reason without a branch here also gives an empty text.
std::string BattleScreen::won_words() const {
  const BattleState& st = battle.state();
  if (st.phase != "over" || st.winner != 0) return "";
  if (st.reason == "target_defeated") {
    const std::string aim = aim_id();
    const std::vector<std::string>& held = battle.side(0).captured;
    const bool taken = std::find(held.begin(), held.end(), aim) != held.end();
    return Report::won_phrase(taken, Content::hero_text(aim, "name"));
  }
  const std::string leader = Content::leader_text(Content::encounters().get(encounter_id).leader, "name");
  if (st.reason == "leader") return GameText::format_id("G:src/ui/battle_screen:1003:0", "打倒主帅%s", {leader});
  if (st.reason == "fled") return GameText::format_id("G:src/ui/battle_screen:1004:0", "%s逃走", {leader});
  return "";
}

// Asks whether the turn that lies the given number ahead still falls in the grace period, its last
// turn included: turn 2 with 1 ahead and 3 grace turns is inside.
bool BattleScreen::_in_grace(int ahead) const { return battle.state().turn + ahead <= battle.grace_turns(); }

Rect2 BattleScreen::_clamp_panel(Rect2 rect) {
  // The top limit wins over the bottom one: a panel 400 tall would get 358 - 400 = -42 and is put
  // at 2, so its title stays in view.
  rect.y = std::max(2.0f, std::min(rect.y, 358.0f - rect.h));
  return rect;
}

Json BattleScreen::_drill_gate_words(bool asks) {
  return asks ? _said("G:src/ui/battle_screen:1005:0", "先照吴用说的做")
              : _device_said("G:src/ui/battle_screen:1005:1", "先听吴用说完，点「明白」");
}

Json BattleScreen::_said(std::string_view id, std::string_view chinese, const Json& args) {
  // The Chinese wording travels with the record as its fallback, next to the id and the arguments.
  // Nothing is rendered here, so the text follows a later change of language.
  Json record = TextEntry::message(id, args);
  record["fallback"] = std::string(chinese);
  return record;
}

// ---- hint -------------------------------------------------------------------------------------

std::string BattleScreen::hint_text() const {
  // A function takes precedence over stored words. Plain text passes through the data translation
  // and records are rendered, on each call, so the hint is never tied to the language it was set
  // in.
  if (_hint_entry.fn) return _hint_entry.fn();
  if (_hint_entry.text.is_string()) return GameText::data_value(_hint_entry.text.get<std::string>());
  return TextEntry::render(_hint_entry.text);
}

void BattleScreen::set_hint(Json value) { _hint_entry = HintEntry{std::move(value), {}}; }

void BattleScreen::set_hint(std::function<std::string()> words) { _hint_entry = HintEntry{Json(""), std::move(words)}; }

// ---- lifecycle --------------------------------------------------------------------------------

void BattleScreen::on_enter_tree() {
  _leaving_battle = false;
  // The first entry builds the screen, and only after a setup that worked. Later entries find it
  // built and go on to pick up an interrupted flow.
  if (!_built()) {
    if (_set_up && !_inert) _build();
    return;
  }
  // Back on display after a release cut a batch short, or while the enemy was to act.
  const BattleState& st = battle.state();
  // A driven battle is left out, since its moves come from outside and the screen must not start
  // the enemy's turn itself.
  const bool enemy_due = (st.phase == "main" || st.phase == "parley") && st.active == 1 && !driven;
  // Shows cut short by the leave left their effects where they stood: they go with them, and the
  // layer a snapshot had hidden for a frame is shown again.
  if (_fx.alive()) {
    for (const auto& child : _fx->children()) child->queue_free();
    _fx->show();
  }
  _close_stage();
  if (_playing || enemy_due) {
    // The interrupted batch will not finish by itself, so its flags are cleared before the flow
    // resumes. Left set, _playing would also hold back every language refresh.
    _playing = false;
    _rush = false;
    _after_events();
  }
}

void BattleScreen::on_exit_tree() {
  _leaving_battle = true;
  _grab = {};
  _end_drag();
  _stop_timer();
  _release_waits();
}

void BattleScreen::on_language_changed() {
  if (!tree()) return;
  NodeRef<BattleScreen> self(this);
  // The redraw is put off until the current call is over. The screen may be freed by then, so a
  // checked reference is captured and not a bare pointer.
  tree()->call_deferred([self] {
    if (self.alive()) self->_refresh_language();
  });
}

void BattleScreen::_build() {
  UiKit::theme();
  // Without a renderer nobody can watch the animations, so the screen runs in instant mode, as it
  // does when driven.
  instant = driven || Renderer::current() == nullptr;
  const EncounterDef& def = Content::encounters().get(encounter_id);
  const std::string name = def.background.empty() ? encounter_id : def.background;
  TextureHandle backdrop;
  if (_asset_name(name)) {
    backdrop = UiKit::texture(format_text(BACKGROUNDS, {name}));
  } else {
    // The set lives as long as the program, so each bad name is logged once and not for every
    // battle that uses it.
    static std::set<std::string> told;
    if (told.insert(name).second) Log::error("battle screen: background name \"" + name + "\" is not a picture name");
  }
  const Rect2 whole({}, size());
  // A missing picture leaves out both the background and its veil; the layers below are built in
  // either case.
  if (backdrop) {
    UiKit::picture(*this, whole, backdrop)->set_name("Background");
    ColorRect* veil = make_child<ColorRect>("BackgroundVeil", BACKGROUND_VEIL);
    veil->set_rect(whole);
    veil->set_mouse_filter(MouseFilter::ignore);
  }
  // Each layer covers the whole screen and ignores the mouse, so an empty layer does not take
  // clicks meant for another one.
  auto layer = [&](const char* layer_name) {
    Control* c = make_child<Control>(layer_name);
    c->set_rect(whole);
    c->set_mouse_filter(MouseFilter::ignore);
    return NodeRef<Control>(c);
  };
  _layer = layer("BoardLayer");
  _glow_layer = layer("GlowLayer");
  _area_layer = layer("AreaLayer");
  _info_layer = layer("InfoLayer");
  _sheet_layer = layer("SheetLayer");
  _coach_layer = layer("CoachLayer");
  _fx = layer("FxLayer");
  Sound::music("battle");
  _refresh();
  // A drill whose first turn fell to the enemy would wait for ever: let the flow go on.
  const BattleState& st = battle.state();
  if (drill_step >= 0 && st.phase == "main" && st.active == 1) {
    Log::error("battle screen: the drill " + encounter_id + " gives the enemy the first turn");
    _after_events();
  }
}

// ---- language ---------------------------------------------------------------------------------

void BattleScreen::_battle_language() {
  if (!GameText::available() || battle.state().phase == "over") return;
  const std::string_view next = GameText::is_english() ? GameText::CHINESE : GameText::ENGLISH;
  // The choice is stored first, and the screen is redrawn only if that worked. A deferred refresh
  // that follows finds the drawn language current and returns early.
  const LanguageError error = GameText::remember(next);
  if (error != LanguageError::ok) {
    Log::error("battle screen: language switch: " + std::string(language_error_text(error)));
    return;
  }
  _refresh_language();
}

void BattleScreen::_refresh_language() {
  if (!_on_display() || !_built()) return;
  if (_playing) {
    // The board waits for the batch's end; the parley dialog behind a duel is worded at once.
    if (_parley_box.alive() && !_parley_box->is_queued_for_deletion() && _parley_seen &&
        _parley_locale != GameText::locale()) {
      // The old box is freed and the parley drawn again from the record kept of it. The locale
      // test keeps this from happening twice for one switch.
      _parley_box->queue_free();
      _draw_parley(*_parley_seen);
    }
    return;
  }
  if (_drawn_locale == GameText::locale()) return;
  _refresh();
  if (_dialog_open()) {
    const int cost = _dialog_cost, balance = _dialog_balance;
    // The open dialog ignores a request for a second one, so it has to be closed before it can be
    // shown in the new language.
    _close_order_dialog();
    _show_order_dialog(cost, balance);
  }
  if (_open_hero.panel.alive()) {
    // Copied first, because the member is cleared before its id and side are used to open the
    // sheet again.
    const OpenHero open = _open_hero;
    open.panel->queue_free();
    _open_hero = {};
    _show_hero_sheet(open.id, open.side);
  }
}
