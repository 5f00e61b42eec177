#pragma once
// Shape painters: each draws one kind of placeholder picture into a canvas of the entry's size.
#include <string>
#include <vector>

#include "canvas.h"
#include "manifest.h"

namespace assetgen {

enum class LabelPlace { Centre, Top, None };

// What a painter of an art file gets: the row, its canvas and size, its colour and argument.
struct Art {
  const Entry& e;
  Canvas& c;
  float W, H;
  Colour col;
  int arg;
  std::string param;  // the argument as text ("emoji:crown" -> "crown")
};
using ArtPainter = void (*)(Art&);
// Art files register their painters when the program starts, one set per file:
//   const PainterSet kObjects{{{"fruit2", pFruit}, {"jug2", pJug}}};
// A registered name wins over a built-in painter of the same name.
struct PainterSet {
  PainterSet(std::initializer_list<std::pair<const char*, ArtPainter>> painters);
};

// The manifest being painted, for pictures made of other rows (a slot button showing its tool).
void setManifest(const std::vector<Entry>* entries);
const Entry* manifestEntry(const std::string& name);

// Paints the entry's picture; false when its shape names no painter.
bool paintImage(const Entry& e, Canvas& c, LabelPlace* place);
bool knownShape(const std::string& shape);
std::vector<std::string> painterNames();

// A colour for the entry: its manifest colour, or one picked from its name when the column is "-".
Colour entryColour(const Entry& e);

}  // namespace assetgen
