// The art set: every picture of the game's kit that our own code draws, by its packaged path,
// and the effect-strip records that describe the strip sheets. Generation is deterministic:
// the same build draws the same pixels every time, so the committed pictures can be checked
// against a fresh run.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "canvas.h"
#include "platform/base/json.h"

namespace artgen {

struct Artwork {
  std::string path;  // relative to the package root, e.g. "assets/ui/panel_paper.png"
  Canvas picture;
};

// An effect strip: its sheet and the record the game reads for it.
struct Strip {
  std::string name;
  Canvas sheet;
  int frames = 1;
  double fps = 12;
  bool loop = false;
  int w = 0, h = 0;
  int cols = 1;
  bool anchored = false;
  int anchor_x = 0, anchor_y = 0;
  int sizes = 0, turns = 0;  // only the aiming wedges carry these
};

// Interface pictures under assets/ui and the die.
std::vector<Artwork> interface_art();
// The effect strips, in the order their records are written.
std::vector<Strip> effect_strips();
// The strip records as the game's strip file holds them: name to record.
Json strip_records(const std::vector<Strip>& strips);
// The roster's portraits and figures.
std::vector<Artwork> roster_art();
// The idle records of the figures that move in the hall, as the game's idle file holds them.
Json idle_records();
// The title screen's background, 640 x 360.
Canvas title_backdrop();

// Every picture of the set with its path, strips and backdrop included.
std::vector<Artwork> all_art(const std::vector<Strip>& strips);

// Writes every picture and the strip file under the package root; false with a reason on
// the first failure.
[[nodiscard]] bool write_art_set(const std::filesystem::path& root, std::string& error);

}  // namespace artgen
