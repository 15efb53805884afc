#include "shell/window_geometry.h"

namespace tarvena::shell {

WindowGeometry set_window_size(int screen_width, int screen_height) {
  // Shares in tenths, so that the whole-number part is exact (2560 × 0.7 is 1792, not 1791).
  int tenths = 10;
  if (screen_width >= 3840) {
    tenths = 5;
  } else if (screen_width >= 2560) {
    tenths = 7;
  } else if (screen_width >= 1920) {
    tenths = 8;
  } else if (screen_width >= 1024) {
    tenths = 9;
  }
  WindowGeometry g;
  g.width = static_cast<int>(static_cast<long long>(screen_width) * tenths / 10);
  g.height = static_cast<int>(static_cast<long long>(screen_height) * 8 / 10);
  // Both differences are never negative, so integer division rounds down.
  g.x = (screen_width - g.width) / 2;
  g.y = (screen_height - g.height) / 2;
  return g;
}

}  // namespace tarvena::shell
