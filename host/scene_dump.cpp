/*
 * Turns a node and everything below it into one nested trace object, by recursion in the order of
 * each node's child list.
 */
#include "host/scene_dump.h"

#include "engine/core/node.h"

namespace host {

TraceEvent dumpNode(const eng::Node& node) {
  TraceEvent n = TraceEvent::object();
  n["class"] = node.className();
  // Nodes without an image leave the key out instead of writing an empty one.
  if (std::string image = node.imageFile(); !image.empty()) n["image"] = std::move(image);
  n["tag"] = node.tag();
  const eng::Rect box = node.worldBoundingBox();
  n["box"] = {traceCoord(box.origin.x), traceCoord(box.origin.y), traceCoord(box.size.width), traceCoord(box.size.height)};
  n["visible"] = node.isEffectivelyVisible();
  n["opacity"] = int(node.opacity());
  n["z"] = node.localZOrder();
  n["actions"] = node.numberOfRunningActions();
  // Created as an array up front, so a leaf still gets an empty list.
  TraceEvent children = TraceEvent::array();
  for (const auto& c : node.children()) children.push_back(dumpNode(*c));
  n["children"] = std::move(children);
  return n;
}

}  // namespace host
