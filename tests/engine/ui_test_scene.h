#pragma once
// A running scene with a scroll list of buttons, for the widget tests.
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/headless.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"

namespace ui_test {

inline void addImage(const std::string& name, int w, int h) {
  eng::TextureCache::get().add(name, w, h, std::vector<uint8_t>(size_t(w) * h * 4, 255));
}

// Every event a button reported, as "name:Began" etc.
struct EventLog {
  std::vector<std::string> events;
  eng::ui::Button::Callback recorder(const std::string& name) {
    return [this, name](eng::ui::Button*, eng::ui::TouchEventType type) {
      static const char* kNames[] = {"Began", "Moved", "Ended", "Canceled"};
      events.push_back(name + ":" + kNames[static_cast<int>(type)]);
    };
  }
  // Without the Moved events, which depend on how many moves a drag makes.
  std::vector<std::string> presses() const {
    std::vector<std::string> out;
    for (const auto& e : events)
      if (e.find(":Moved") == std::string::npos) out.push_back(e);
    return out;
  }
};

class WidgetScene {
 public:
  WidgetScene() {
    addImage("ui_normal.png", 80, 40);
    addImage("ui_pressed.png", 80, 40);
    addImage("ui_off.png", 80, 40);
    auto s = eng::Scene::create();
    scene = s.get();
    eng::Director::get().runWithScene(std::move(s));
  }
  ~WidgetScene() { eng::TextureCache::get().clear(); }

  eng::ui::Button* button(eng::Node* parent, eng::Vec2 at, const std::string& name) {
    auto* b = parent->addChild(eng::ui::Button::create("ui_normal.png", "ui_pressed.png", "ui_off.png"));
    b->setPosition(at);
    b->addTouchEventListener(log.recorder(name));
    return b;
  }

  eng::HeadlessRuntime rt;
  eng::Scene* scene = nullptr;
  EventLog log;
};

}  // namespace ui_test
