// tarvena: the window.
#include <QApplication>
#include <QMainWindow>

#include "base/log.h"

int main(int argc, char** argv) {
  tarvena::log::configure();
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QString::fromUtf8("Тарвена Отчеты ver 2.5"));
  window.show();
  return app.exec();
}
