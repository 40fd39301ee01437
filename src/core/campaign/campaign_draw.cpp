// The draw show's words under the hero's name: his line from the novel with its chapter, the
// star's opening, or the silver a refund paid. Deferred texts, worded when shown.
#include "core/campaign/campaign.h"
#include "core/campaign/campaign_texts.h"
#include "core/content/content.h"

using namespace campaign_text;

std::vector<Json> Campaign::draw_words(const Market::RecruitDraw& drawn) {
  const std::string& id = drawn.hero;
  if (drawn.outcome == "joined") {
    const HeroDef* hero = Content::heroes().find(id);
    if (hero && hero->words && !hero->words->text.empty()) {
      std::vector<Json> out = {
          note(DRAW_QUOTE, Json::array({data_text("D:heroes:" + id + ":words.text", hero->words->text)}))};
      if (hero->words->chapter > 0) out.push_back(note(DRAW_CHAPTER, Json::array({hero->words->chapter})));
      return out;
    }
    return {note(DRAW_CAME, Json::array({hero_name(id)}))};
  }
  if (drawn.outcome == "star") {
    const Stars::StarOpening opening = Stars::opened(id, drawn.star);
    const std::string key = "D:heroes:" + id + ":stars." + std::to_string(drawn.star) + ".";
    return {
        note(DRAW_OPENED, Json::array({note(opening.kind == "passive" ? DRAW_PASSIVE : DRAW_ACTIVE),
                                       data_text(key + "name", opening.name), data_text(key + "text", opening.text)}))};
  }
  if (drawn.outcome == "refund") return {note(DRAW_REFUND, Json::array({hero_name(id), drawn.refund}))};
  return {Json("")};
}
