// The tour script through the playday program: the scene sequence from the start screen through
// the menus into every activity, with no asset missing on the way.
#include <gtest/gtest.h>

#include "tests/host/driver_fixture.h"

namespace {

using drivertest::DriverTest;

// The scenes each activity's round trip from the activity selection passes through.
std::vector<std::string> roundTrip(const std::string& activity, bool subLevels) {
  std::vector<std::string> s;
  if (subLevels) s.push_back("replace SubLevelScreen");
  s.insert(s.end(), {"replace " + activity, "push Ad_Popup", "pop " + activity, "replace LevelScreen"});
  return s;
}

TEST_F(DriverTest, TourVisitsEveryActivityWithNoAssetMissing) {
  const drivertest::PlayRun r = playFile(std::filesystem::path(PLAYDAY_SOURCE_DIR) / "tests/host/tour.script");
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> want{"run LoadingScreenStart", "replace MainScreen", "replace LevelScreen"};
  const struct {
    const char* scene;
    bool subLevels;
  } kActivities[] = {{"FoodDish", true},   {"ActivityView", true}, {"MedicalView", true},
                     {"MedicalView", true}, {"MedicalView", true},
                     {"SaloonView", true}, {"DressUp", false},     {"DanceView", false}};
  for (const auto& a : kActivities) {
    std::vector<std::string> trip = roundTrip(a.scene, a.subLevels);
    // Dress-up and the dance leave through their next buttons: the loading screen, then the salon
    // or cooking.
    if (std::string(a.scene) == "DressUp")
      trip = {"replace DressUp", "replace LoadingScreen", "replace SaloonView", "push Ad_Popup", "pop SaloonView",
              "replace LevelScreen"};
    // The outdoor stages are played through: the sand boxes rebuild themselves as the castle,
    // whose next button leads to the clay castles, then the boat, then the doctor.
    if (std::string(a.scene) == "ActivityView")
      trip = {"replace SubLevelScreen", "replace ActivityView", "replace ActivityView", "replace LoadingScreen",
              "replace ActivityView",   "replace LoadingScreen", "replace ActivityView", "replace LoadingScreen",
              "replace MedicalView",    "push Ad_Popup",         "pop MedicalView",      "replace LevelScreen"};
    if (std::string(a.scene) == "DanceView")
      trip = {"replace DanceView", "replace LoadingScreen", "replace FoodDish", "push Ad_Popup", "pop FoodDish",
              "replace LevelScreen"};
    want.insert(want.end(), trip.begin(), trip.end());
  }
  EXPECT_EQ(r.scenes(), want);
  for (const auto& missing : r.events("asset")) ADD_FAILURE() << missing;
  EXPECT_TRUE(r.events("error").empty());
  ASSERT_FALSE(r.trace.empty());
  EXPECT_EQ(r.trace.back()["ev"], "sync");
}

}  // namespace
