// The window tests need a QApplication for their whole run; offscreen unless told otherwise.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>

#include "shell/translations.h"

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The user's own settings stay untouched: the program's settings go to a folder of the run.
  const QString settings = QDir::temp().filePath(QStringLiteral("tarvena-window-test-%1").arg(QCoreApplication::applicationPid()));
  QDir().mkpath(settings);
  qputenv("XDG_CONFIG_HOME", settings.toUtf8());
  QApplication app(argc, argv);
  tarvena::shell::install_russian_translations(app);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
