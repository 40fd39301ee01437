#include "art_set.h"

#include "platform/base/files.h"
#include "png_io.h"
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
  std::filesystem::path records = root / "data" / "fx.json";
  files::make_dirs(records.parent_path());
  if (!files::write(records, json::dump_pretty(strip_records(strips)) + "\n")) {
    error = "cannot write " + records.string();
    return false;
  }
  return true;
}

}  // namespace artgen
