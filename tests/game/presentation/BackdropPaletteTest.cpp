#include "presentation/BackdropPalette.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace salvo {
namespace {

// Every background the content plan names has its own tone, so no level falls back to the
// plain default by a typo in either place.
TEST(BackdropPaletteTest, EveryPlannedBackgroundHasATone) {
  std::ifstream in(std::string(SALVO_ASSET_DIR) + "/levels/content_plan.json");
  ASSERT_TRUE(in) << "content_plan.json missing";
  nlohmann::json plan = nlohmann::json::parse(in);
  ASSERT_TRUE(plan.contains("backgrounds"));
  for (const auto& name : plan["backgrounds"]) {
    std::string n = name.get<std::string>();
    bool found = false;
    for (const auto& e : BackdropPalette::kEntries)
      found = found || e.name == n;
    EXPECT_TRUE(found) << n;
  }
  EXPECT_EQ(BackdropPalette::Find("no_such_background"), BackdropPalette::kDefault);
}

}  // namespace
}  // namespace salvo
