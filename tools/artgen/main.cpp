// art-gen: draws the game's kit pictures and effect strips and writes them, with the strip
// records, under a package root (the source tree by default); with a second argument it also
// writes a contact sheet of everything it drew there.
#include <cstdio>
#include <string>

#include "art_set.h"
#include "contact_sheet.h"
#include "png_io.h"

int main(int argc, char** argv) {
  std::string root = argc > 1 ? argv[1] : CORVALEN_SOURCE_ROOT;
  if (argc > 3 || root == "-h" || root == "--help") {
    std::fprintf(stderr, "usage: art-gen [package root [contact sheet]]\n");
    return 2;
  }
  std::string error;
  if (!artgen::write_art_set(root, error)) {
    std::fprintf(stderr, "art-gen: %s\n", error.c_str());
    return 1;
  }
  if (argc > 2 && !artgen::write_png(argv[2], artgen::contact_sheet(artgen::all_art(artgen::effect_strips())))) {
    std::fprintf(stderr, "art-gen: cannot write %s\n", argv[2]);
    return 1;
  }
  std::printf("art-gen: wrote the art set under %s\n", root.c_str());
  return 0;
}
