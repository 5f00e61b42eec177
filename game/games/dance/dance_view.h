#pragma once
// The dance stage: lights and speakers, three dancers with an idle cycle, and six pose buttons
// that each start a dance with its own looped track; the next button leads to cooking.
#include <memory>
#include <string>

#include "engine/core/events.h"
#include "engine/core/node.h"
#include "engine/render/sprite.h"
#include "engine/skeleton/skeleton_node.h"

class DanceView : public eng::Layer {
 public:
  static std::unique_ptr<eng::Scene> createScene();
  // The dancers' skeletons parsed now, so that the build parses none (the activity selection
  // leads here without a loading screen).
  static void ParseAhead();
  std::string className() const override { return "DanceView"; }
  bool init() override;

  void CharAnimation();
  // Clears the touch lock only; the dance stage shows no hints.
  void AllTouchSet() { touchLock = false; }
  bool onTouchBegan(eng::Touch* t);
  void onTouchMoved(eng::Touch*) {}
  void onTouchEnded(eng::Touch*) {}
  void onKeyReleased(int key);

  static constexpr int kPoses = 6;
  bool touchLock = true;
  int danceMusicId = 0;
  eng::SkeletonNode* boy1 = nullptr;
  eng::SkeletonNode* boy2 = nullptr;
  eng::SkeletonNode* girl = nullptr;
  eng::Node* frontSpeaker = nullptr;
  eng::Sprite* poseButton[kPoses + 1] = {};
  eng::Sprite* levelButton = nullptr;
  eng::Sprite* moreGamesButton = nullptr;
  eng::Sprite* nextButton = nullptr;

 private:
  void buildDancers();
  void buildPoseButtons();
  void pressPose(int pose);
  void startPose(int pose);
};
