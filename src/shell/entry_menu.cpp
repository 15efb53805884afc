/*
 * Serves many entry fields with one shared menu and one event filter. Attaching an entry installs
 * the filter, which turns a context menu event into the shared menu and a Control+A into a delayed
 * selection. The menu items act on a remembered target, so the target has to be set before the
 * menu pops up.
 */
#include "shell/entry_menu.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

namespace tarvena::shell {

EntryMenu::EntryMenu(QWidget* window) : QObject(window), menu_(new QMenu(window)) {
  menu_->setTearOffEnabled(false);
  // Each item acts on the entry the menu was last shown for.
  auto on_target = [this](auto action) {
    return [this, action] {
      // The target is a QPointer and turns null when its entry is destroyed, so a late click does
      // nothing.
      if (target_) action(*target_);
    };
  };
  menu_->addAction(QString::fromUtf8("Вырезать"), this, on_target([](QLineEdit& e) { e.cut(); }));
  menu_->addAction(QString::fromUtf8("Копировать"), this, on_target([](QLineEdit& e) { e.copy(); }));
  menu_->addAction(QString::fromUtf8("Вставить"), this, on_target([](QLineEdit& e) { e.paste(); }));
  menu_->addSeparator();
  menu_->addAction(QString::fromUtf8("Выбрать все"), this, on_target([](QLineEdit& e) { e.selectAll(); }));
}

void EntryMenu::attach(QLineEdit* entry) {
  entry->setContextMenuPolicy(Qt::DefaultContextMenu);
  entry->installEventFilter(this);
}

void EntryMenu::show_for(QLineEdit* entry, const QPoint& global_position) {
  target_ = entry;
  menu_->popup(global_position);
}

bool EntryMenu::eventFilter(QObject* watched, QEvent* event) {
  auto* entry = qobject_cast<QLineEdit*>(watched);
  if (entry == nullptr) return false;
  if (event->type() == QEvent::ContextMenu) {
    show_for(entry, static_cast<QContextMenuEvent*>(event)->globalPos());
    // Consuming the event keeps the entry from opening its own standard menu as well.
    return true;
  }
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_A && key->modifiers() == Qt::ControlModifier) {
      QPointer<QLineEdit> guarded(entry);
      // The entry is also the timer's context, so the call is dropped if the entry is destroyed
      // within the delay. The key event itself still goes on to the entry.
      QTimer::singleShot(kSelectAllDelayMs, entry, [guarded] {
        if (guarded) guarded->selectAll();
      });
    }
  }
  return false;
}

}  // namespace tarvena::shell
