// The file and folder dialogs of the selection buttons. Tests put a scripted chooser in
// place of the platform's dialogs.
#pragma once

#include <QString>

#include "run/forms.h"

class QWidget;

namespace tarvena::shell {

// The dialog's filter text: "Excel files (*.xlsx);;all files (*.*)" and the like.
QString filter_string(run::FileFilter filter);

class SelectionDialogs {
 public:
  virtual ~SelectionDialogs() = default;
  // The chosen path; "" when the user cancelled.
  virtual QString open_file(QWidget* parent, run::FileFilter filter) = 0;
  virtual QString choose_folder(QWidget* parent) = 0;
};

// The platform's dialogs, without a title or a start folder of their own.
class PlatformDialogs final : public SelectionDialogs {
 public:
  QString open_file(QWidget* parent, run::FileFilter filter) override;
  QString choose_folder(QWidget* parent) override;
};

}  // namespace tarvena::shell
