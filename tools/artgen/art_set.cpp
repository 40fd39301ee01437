/*
 * Collects the generated pictures into one list of path and canvas, then writes them as PNG files
 * under a root, followed by two JSON record files. The strips are built once and feed both the
 * sheets and fx.json, so pictures and records describe the same data. Writing stops at the first
 * failure and leaves the files already written in place.
 */
#include "art_set.h"

#include "card_art.h"
#include "platform/base/files.h"
#include "png_io.h"
#include "stage_backgrounds.h"
#include "ui_art.h"

namespace artgen {

std::vector<Artwork> interface_art() {
  std::vector<Artwork> out;
  add_frames(out);
  add_plates(out);
  add_scenes(out);
  return out;
}

std::vector<Artwork> all_art(const std::vector<Strip>& strips) {
  std::vector<Artwork> out = interface_art();
  for (const Strip& s : strips) out.push_back({"assets/fx/" + s.name + ".png", s.sheet});
  out.push_back({"assets/art/backgrounds/bg_title.png", title_backdrop()});
  for (Artwork& a : roster_art()) out.push_back(std::move(a));
  for (Artwork& a : card_art()) out.push_back(std::move(a));
  std::vector<Artwork> open;
  // The call fills open, which road_thumbnails reads next, so it must come first even though the
  // thumbnails precede the stages in the list.
  std::vector<Artwork> stages = stage_backgrounds(&open);
  for (Artwork& a : road_thumbnails(open)) out.push_back(std::move(a));
  for (Artwork& a : stages) out.push_back(std::move(a));
  return out;
}

bool write_art_set(const std::filesystem::path& root, std::string& error) {
  std::vector<Strip> strips = effect_strips();
  for (const Artwork& a : all_art(strips)) {
    if (!write_png(root / a.path, a.picture)) {
      error = "cannot write " + (root / a.path).string();
      return false;
    }
  }
  files::make_dirs(root / "data");
  for (const auto& [name, records] : {std::pair{"fx.json", strip_records(strips)}, {"idle.json", idle_records()}}) {
    std::filesystem::path path = root / "data" / name;
    if (!files::write(path, json::dump_pretty(records) + "\n")) {
      error = "cannot write " + path.string();
      return false;
    }
  }
  return true;
}

}  // namespace artgen
