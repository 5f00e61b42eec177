#pragma once
// Shape painters: each draws one kind of placeholder picture into a canvas of the entry's size.
#include <string>
#include <vector>

#include "canvas.h"
#include "manifest.h"

namespace assetgen {

enum class LabelPlace { Centre, Top, None };

// Paints the entry's picture; false when its shape names no painter.
bool paintImage(const Entry& e, Canvas& c, LabelPlace* place);
bool knownShape(const std::string& shape);
std::vector<std::string> painterNames();

// A colour for the entry: its manifest colour, or one picked from its name when the column is "-".
Colour entryColour(const Entry& e);

}  // namespace assetgen
