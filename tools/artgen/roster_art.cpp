// The roster's pictures: a portrait for every hero, leader, camp guard and troop card, a
// figure for every hero and for the player's leader, and the idle records of the figures that
// breathe, blink and glint in the hall.
#include <cstdio>

#include "art_set.h"
#include "figures.h"
#include "people.h"
#include "roster.h"

namespace artgen {

namespace {

bool _has_figure(const Person& p) { return p.kind == Kind::Hero || p.id == "chaogai"; }

const Person* _find(const std::string& id) {
  for (const Person& p : roster())
    if (p.id == id) return &p;
  return nullptr;
}

std::string _hex(Rgba c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02x%02x%02x", c.r, c.g, c.b);
  return buf;
}

Json _rects(const std::vector<std::vector<int>>& rects) {
  Json out = Json::array();
  for (const auto& r : rects) out.push_back(Json(r));
  return out;
}

}  // namespace

std::vector<Artwork> roster_art() {
  std::vector<Artwork> out;
  for (const Person& p : roster()) {
    Canvas face = p.kind == Kind::Hero || p.kind == Kind::Leader
                      ? portrait(p.look)
                      : troop_portrait(p.look, p.weapon, p.mounted, p.chained);
    out.push_back({"assets/art/portraits/" + p.id + ".png", face});
    if (_has_figure(p)) out.push_back({"assets/art/figures/fig_" + p.id + ".png", figure(p.look).picture});
    if (p.id == "chaogai") {
      out.push_back({"assets/art/figures/fig_chaogai_charge.png", leader_charge(p.look)});
      out.push_back({"assets/art/figures/fig_chaogai_roar.png", leader_roar(p.look)});
    }
  }
  return out;
}

Json idle_records() {
  // Who moves in the hall, with the pace of the breath and the sway and the lean of each.
  struct Idle {
    const char* id;
    double breath;
    int lean;
  };
  static const Idle IDLE[] = {{"wusong", 3.6, 1},      {"chaijin", 4.0, 1}, {"andaoquan", 4.2, 0},
                              {"taozongwang", 3.2, 1}, {"liutang", 3.6, 1}, {"gongsunsheng", 4.4, 1},
                              {"ruanxiaoqi", 3.6, 1},  {"zhutong", 3.6, 1}, {"luzhishen", 3.4, 1},
                              {"linchong", 3.6, 1}};
  Json table = Json::object();
  for (const Idle& i : IDLE) {
    const Person* p = _find(i.id);
    if (!p) continue;
    const FigureArt art = figure(p->look);
    Json r = Json::object();
    r["breath"] = i.breath;
    r["rise"] = 1;
    r["sway"] = 6.0;
    r["lean"] = i.lean;
    r["top"] = art.top;
    r["chest"] = art.chest;
    r["hip"] = art.hip;
    std::vector<std::vector<int>> lids;
    for (const auto& c : art.cells) lids.push_back({c[0], c[1] + c[3] - 1, c[2], 1});
    Json blink = Json::object();
    blink["every"] = 4.2;
    blink["shut"] = 0.12;
    blink["cells"] = _rects(art.cells);
    blink["lids"] = _rects(lids);
    blink["skin"] = _hex(art.skin);
    blink["lid"] = _hex(skin_ramp(art.skin).outline);
    r["blink"] = blink;
    if (!art.glint.empty()) {
      Json glint = Json::object();
      glint["path"] = _rects(art.glint);
      glint["every"] = 5.0;
      glint["seconds"] = 0.5;
      r["glint"] = glint;
    }
    table[i.id] = r;
  }
  return table;
}

}  // namespace artgen
