// One operation tab, built from its form: the banner, the frames with their buttons,
// labels, entries, radio groups and check boxes in an area that scrolls both ways, and
// below it, always in view, the run button.
#pragma once

#include <QWidget>

#include <functional>
#include <map>
#include <string>

#include "run/forms.h"
#include "run/tab_input.h"
#include "shell/tab_state.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QHBoxLayout;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace tarvena::shell {

class SelectionDialogs;

class TabPage : public QWidget {
 public:
  using RunRequest = std::function<void(TabPage& page)>;

  // `runnable`: whether the tab's handler exists; without it the run button stays disabled.
  // `folders`: where each tab's dialogs open, shared by the window's tabs.
  TabPage(const run::TabForm& form, const QString& banner, const QPixmap& logo, SelectionDialogs& dialogs,
          FolderMemory& folders, bool runnable, RunRequest on_run, QWidget* parent = nullptr);

  const run::TabForm& form() const { return form_; }
  // The selections and the current values of the entries, radio groups and check boxes.
  run::TabInput input() const;

  QPushButton* selection_button(const std::string& key) const;
  QLineEdit* entry(const std::string& key) const;
  QButtonGroup* radio_group(const std::string& key) const;
  QCheckBox* check_box(const std::string& key) const;
  QPushButton* run_button() const { return run_button_; }
  // The scrolling area of everything above the run button, and the row of the run button.
  QScrollArea* area() const { return area_; }
  QWidget* footer() const { return footer_; }
  // The text shown beside a selection button: the chosen name, or "не выбрано".
  QString chosen_text(const std::string& key) const;
  // Every selection chosen with an example name in `folder`, for the documentation's pictures.
  void fill_with_examples(const QString& folder);

 private:
  void add_frame(QVBoxLayout& page, const run::FormFrame& frame);
  void add_widget(QGroupBox& box, QVBoxLayout& layout, const run::FormWidget& widget);
  QPushButton* make_run_button();
  void choose(const run::FormWidget& widget);
  void show_selection(const run::FormWidget& widget);

  const run::TabForm& form_;
  SelectionDialogs& dialogs_;
  FolderMemory& folders_;
  bool runnable_;
  RunRequest on_run_;
  TabSelections selections_;
  std::map<std::string, QPushButton*> buttons_;
  std::map<std::string, QLabel*> chosen_;
  std::map<std::string, QLineEdit*> entries_;
  std::map<std::string, QButtonGroup*> radios_;
  std::map<std::string, QCheckBox*> checks_;
  QPushButton* run_button_ = nullptr;
  QScrollArea* area_ = nullptr;
  QWidget* footer_ = nullptr;
};

}  // namespace tarvena::shell
