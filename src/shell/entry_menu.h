// The context menu of the entry fields ("Вырезать", "Копировать", "Вставить", "Выбрать все")
// and their Control+A, attached to every single-line entry of the window.
#pragma once

#include <QObject>
#include <QPointer>

class QAction;
class QLineEdit;
class QMenu;
class QPoint;
class QWidget;

namespace tarvena::shell {

class EntryMenu : public QObject {
 public:
  // Builds the one menu of the window.
  explicit EntryMenu(QWidget* window);

  // Right-click shows the menu for this entry; Control+A selects its whole text.
  void attach(QLineEdit* entry);
  // Binds the items to `entry` and pops the menu up at the pointer's screen position.
  void show_for(QLineEdit* entry, const QPoint& global_position);

  QMenu* menu() const { return menu_; }
  QLineEdit* target() const { return target_; }

  // Control+A selects the whole text this long after the key, so that the entry's own
  // handling of the key comes first.
  static constexpr int kSelectAllDelayMs = 50;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QMenu* menu_;
  QPointer<QLineEdit> target_;
};

}  // namespace tarvena::shell
