// The window tests need a QApplication for their whole run; offscreen unless told otherwise.
#include <gtest/gtest.h>

#include <QApplication>

#include "shell/translations.h"

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  tarvena::shell::install_russian_translations(app);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
