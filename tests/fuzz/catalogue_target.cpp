// The catalogues: one file of a package's i18n folder replaced by the input (the first byte's
// low bits pick which; its next bits the build's language tag and the pseudo-English switch),
// the text service decided on it, and lookups, formatting, reverse lookups and text records
// worded through it.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz_target.h"
#include "i18n/catalog.h"
#include "i18n/game_text.h"
#include "i18n/text_entry.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/process.h"

namespace fs = std::filesystem;

namespace {

constexpr std::array<std::string_view, 4> FILES = {"zh_CN.json", "en.json", "input_variants.json", "accent_roles.json"};
constexpr size_t IDS = 48;
constexpr size_t BASE_IDS = 60;

// The package the inputs go into: the real input variants and accent roles, and catalogues cut
// to their first ids, so that each run checks a pair in a moment and English still loads when
// the input leaves them whole.
const fs::path& _package() {
  static const fs::path made = [] {
    Log::set_capture([](Log::Channel, std::string_view) {});
    files::set_user_dir(fuzz::scratch("catalogue") / "user");
    const fs::path root = fuzz::scratch("catalogue") / "package";
    fs::create_directories(root / "i18n");
    std::vector<std::string> errors;
    Json zh = Catalog::parse(files::read_packaged("i18n/zh_CN.json").value_or(""), errors);
    Json en = Catalog::parse(files::read_packaged("i18n/en.json").value_or(""), errors);
    const Json& english = json::obj(en, "strings");
    Json zh_strings = Json::object(), en_strings = Json::object();
    for (const auto& [id, text] : json::obj(zh, "strings").items()) {
      if (zh_strings.size() == BASE_IDS) break;
      zh_strings[id] = text;
      const auto found = english.find(id);
      en_strings[id] = found != english.end() ? *found : Json("");
    }
    zh["strings"] = zh_strings;
    zh["demo_ids"] = Json::array();
    en["strings"] = en_strings;
    en.erase("nameplate_only_cards");
    files::write(root / "i18n" / "zh_CN.json", json::dump_pretty(zh));
    files::write(root / "i18n" / "en.json", json::dump_pretty(en));
    for (std::string_view name : {FILES[2], FILES[3]})
      files::write(root / "i18n" / name, files::read_packaged("i18n/" + std::string(name)).value_or(""));
    return root;
  }();
  return made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fs::path package = _package();
  static std::array<std::string, 4> base;
  if (base[0].empty())
    for (size_t i = 0; i < FILES.size(); ++i) base[i] = files::read(package / "i18n" / FILES[i]).value_or("");
  if (size == 0) return 0;
  const std::string name(FILES[data[0] & 3]);
  const std::string_view text = fuzz::text_of(data + 1, size - 1);
  fuzz::check(files::write(package / "i18n" / name, text), "the input is written");
  files::set_package_root(package);
  process::set_features_override(std::vector<std::string>{(data[0] & 4) ? "editor" : "intl_demo"});
  process::set_args((data[0] & 8) ? std::vector<std::string>{"--pseudo-en"} : std::vector<std::string>{});
  GameText::reset();

  (void)GameText::locale();
  (void)GameText::errors();
  // The ids of the Chinese catalogue in the package as it stands, the first few of them.
  std::vector<std::string> errors;
  const Json zh = Catalog::parse(files::read_packaged("i18n/zh_CN.json").value_or(""), errors);
  std::vector<std::string> ids;
  for (const auto& [id, value] : json::obj(zh, "strings").items())
    if (ids.size() < IDS) ids.push_back(id);
  for (const std::string& id : ids) {
    const std::string chinese = GameText::source(id);
    (void)GameText::lookup(id, chinese);
    (void)GameText::format_id(id, chinese, {int64_t{3}, std::string("武松")});
    (void)GameText::input_text(id, chinese);
    (void)GameText::display(chinese);
    (void)GameText::data_value(chinese);
    (void)GameText::roles_for(id);
    (void)GameText::card_face_short(id);
    (void)TextEntry::render(TextEntry::message(id, Json::array({2, "林冲", TextEntry::message(id)})));
    (void)Catalog::pseudo(chinese);
  }
  (void)Catalog::pseudo(text);
  (void)Catalog::format_signature(text);
  (void)Catalog::marker_signature(text);
  if (GameText::available()) (void)GameText::remember(GameText::is_english() ? "zh_CN" : "en");

  // The next input starts from the base catalogues again.
  fuzz::check(files::write(package / "i18n" / name, base[data[0] & 3]), "the base is written back");
  files::set_package_root({});
  process::set_features_override(std::nullopt);
  process::set_args(std::vector<std::string>{});
  GameText::reset();
  return 0;
}
