// Every record the screens draw has its picture in the package: portraits of heroes, leaders,
// camp guards and troops, the figures of heroes and of the player's leader, the card pictures,
// the stage backgrounds and the road's thumbnails.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/content/content.h"
#include "platform/base/files.h"
#include "shipped_content.h"
#include "test_paths.h"

namespace {

using ShippedPictures = ShippedContent;

// The pictures the shipped records call for, each with the record that needs it.
struct Needs {
  std::vector<std::pair<std::string, std::string>> paths;
  void add(const std::string& path, const std::string& who) { paths.emplace_back(path, who); }
};

std::string _portrait(const std::string& face) { return "assets/art/portraits/" + face + ".png"; }

Needs _needs() {
  Needs n;
  for (const std::string& id : Content::heroes().ids()) {
    const HeroDef& hero = Content::heroes().get(id);
    n.add(_portrait(hero.face.empty() ? id : hero.face), "hero " + id);
    n.add("assets/art/figures/fig_" + id + ".png", "hero " + id);
  }
  for (const std::string& id : Content::leaders().ids()) {
    const LeaderDef& leader = Content::leaders().get(id);
    n.add(_portrait(leader.face.empty() ? id : leader.face), "leader " + id);
    if (!leader.guards) continue;
    // A guard's token shows the unit's face, else the guard's id.
    for (int which : {0, 1}) {
      const std::string& face = leader.guards->unit(which).face;
      n.add(_portrait(face.empty() ? id + "_guard" : face), "guards of " + id);
    }
  }
  const std::string& player = Content::player_setup().leader;
  n.add("assets/art/figures/fig_" + player + ".png", "the player's leader " + player);
  for (const std::string& id : Content::cards().ids()) {
    const CardDef& card = Content::cards().get(id);
    if (card.type == "troop")
      n.add(_portrait(card.unit && !card.unit->face.empty() ? card.unit->face : id), "troop card " + id);
    else
      n.add("assets/art/cards/" + id + ".png", "card " + id);
  }
  for (const std::string& id : Content::encounters().ids()) {
    const EncounterDef& enc = Content::encounters().get(id);
    n.add("assets/art/backgrounds/bg_" + (enc.background.empty() ? id : enc.background) + ".png", "encounter " + id);
  }
  for (const ChapterDef& chapter : Content::full_road())
    for (const std::string& stage : chapter.stages)
      n.add("assets/art/backgrounds/thumb_bg_" + stage + ".png", "road stage " + stage);
  return n;
}

TEST_F(ShippedPictures, EveryDrawnRecordHasItsPicture) {
  const Needs needs = _needs();
  // The shipped data names records of every kind.
  ASSERT_FALSE(Content::heroes().ids().empty());
  ASSERT_FALSE(Content::full_road().empty());
  std::set<std::string> missing;
  for (const auto& [path, who] : needs.paths)
    if (!files::exists(test_paths::source_root() / path)) missing.insert(path + " (" + who + ")");
  for (const std::string& m : missing) ADD_FAILURE() << "no picture " << m;
}

}  // namespace
