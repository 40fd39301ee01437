/*
 * Places the pictures first and paints them second, because the sheet's size is known only once
 * the last row is filled.
 */
#include "contact_sheet.h"

#include <algorithm>

#include "palette.h"

namespace artgen {

Canvas contact_sheet(const std::vector<Artwork>& art, int times, int width) {
  const int gap = 8;
  struct Place {
    int x, y;
  };
  std::vector<Place> places;
  int x = gap, y = gap, row = 0, right = 0;
  for (const Artwork& a : art) {
    int w = a.picture.width() * times, h = a.picture.height() * times;
    // The test on x keeps a picture wider than the sheet from leaving an empty row above it.
    if (x > gap && x + w + gap > width) x = gap, y += row + gap, row = 0;
    places.push_back({x, y});
    x += w + gap;
    right = std::max(right, x);
    row = std::max(row, h);
  }
  // With no pictures the sheet is 16 rows high.
  Canvas sheet(std::max(right, width), y + row + gap, pal::BACKDROP);
  for (size_t i = 0; i < art.size(); ++i) {
    const Canvas big = art[i].picture.scaled(times);
    // A faint tile behind each picture shows its bounds.
    sheet.fill_rect(places[i].x, places[i].y, big.width(), big.height(), Rgba::hex(0x2a262c));
    sheet.draw(big, places[i].x, places[i].y);
  }
  return sheet;
}

}  // namespace artgen
