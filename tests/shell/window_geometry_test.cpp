/*
 * Checks the window rectangle derived from a screen size: the height is 80 percent of the screen,
 * while the width share falls from full at 1023 pixels to half at 3840, rounded down and centred.
 */
#include <gtest/gtest.h>

#include "shell/window_geometry.h"

namespace tarvena::shell {
namespace {

TEST(WindowSize, ShareOfTheScreenCentred) {
  struct Case {
    int w, h;
    WindowGeometry expected;
  };
  const Case cases[] = {
      {1920, 1080, {192, 108, 1536, 864}},
      {1366, 768, {68, 77, 1229, 614}},
      {3840, 2160, {960, 216, 1920, 1728}},
      {800, 600, {0, 60, 800, 480}},
      {2560, 1440, {384, 144, 1792, 1152}},  // 0.7 exactly, no float rounding down to 1791
      {1024, 768, {51, 77, 921, 614}},
      {1023, 768, {0, 77, 1023, 614}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(set_window_size(c.w, c.h), c.expected) << c.w << "x" << c.h;
  }
}

}  // namespace
}  // namespace tarvena::shell
