// Where the main window opens: its size and place on the screen it starts on.
#pragma once

namespace tarvena::shell {

struct WindowGeometry {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const WindowGeometry&, const WindowGeometry&) = default;
};

// The main window's size and place on a screen of the given size: a share of the width by
// screen class, 80 % of the height, centred.
WindowGeometry set_window_size(int screen_width, int screen_height);

}  // namespace tarvena::shell
