#pragma once
// The game's icon for desktop menus: the title plate's girl, crown and rainbow on a rounded tile.
#include "canvas.h"

namespace assetgen {

// Paints the icon over the whole (square) canvas, whatever its size.
void paintAppIcon(Canvas& c);

}  // namespace assetgen
