// The window tests need a QApplication for their whole run; offscreen unless told otherwise.
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>

#include "shell/translations.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // The user's own settings stay untouched: the program's settings go to a folder of the run.
  char settings[] = "/tmp/tarvena-window-test-XXXXXX";
  if (mkdtemp(settings) != nullptr) setenv("XDG_CONFIG_HOME", settings, 1);
  QApplication app(argc, argv);
  tarvena::shell::install_russian_translations(app);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
