#pragma once
// The scene graph as the trace's dump event shows it: per node its class, image (sprites), tag,
// world box in design coordinates (lower-left corner, width, height), effective visibility,
// opacity, z-order, running actions and children.
#include "host/trace_writer.h"

namespace eng {
class Node;
}

namespace host {

TraceEvent dumpNode(const eng::Node& node);

}  // namespace host
