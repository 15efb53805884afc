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
  // The chosen path; "" when the user cancelled. The dialog opens in `start_folder`.
  virtual QString open_file(QWidget* parent, run::FileFilter filter, const QString& start_folder) = 0;
  virtual QString choose_folder(QWidget* parent, const QString& start_folder) = 0;
};

// The platform's dialogs, without a title of their own.
class PlatformDialogs final : public SelectionDialogs {
 public:
  QString open_file(QWidget* parent, run::FileFilter filter, const QString& start_folder) override;
  QString choose_folder(QWidget* parent, const QString& start_folder) override;
};

}  // namespace tarvena::shell
