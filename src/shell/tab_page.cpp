/*
 * Builds a tab's widgets from its form and turns their state back into a handler's input. The
 * constructor walks the frames, and add_widget() files the controls under their widget's key in
 * one map per kind, which input() and the lookups read. Files and folders take another path: a
 * click runs choose(), which stores the path in selections_, and show_selection() derives the
 * label from there, so the label is for display only. The form, the dialogs and the folder memory
 * are held by reference and must outlive the page.
 */
#include "shell/tab_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "shell/look.h"
#include "shell/selection_dialogs.h"

namespace tarvena::shell {
namespace {

constexpr int kPadding = 10;
constexpr int kEntryChars = 30;
constexpr int kSelectionChars = 40;

// For maps whose values are pointers. It searches with find() rather than operator[], so asking
// for an unknown key adds no entry and works on a const map.
template <typename Map>
auto find_or_null(const Map& map, const std::string& key) -> typename Map::mapped_type {
  auto it = map.find(key);
  return it == map.end() ? nullptr : it->second;
}

QPushButton* make_button(const std::string& caption, int font_size, QWidget* parent) {
  auto* button = new QPushButton(qstr(caption), parent);
  button->setFont(button_font(font_size));
  return button;
}

}  // namespace

TabPage::TabPage(const run::TabForm& form, const QString& banner, const QPixmap& logo, SelectionDialogs& dialogs,
                 FolderMemory& folders, bool runnable, RunRequest on_run, QWidget* parent)
    : QWidget(parent), form_(form), dialogs_(dialogs), folders_(folders), runnable_(runnable),
      on_run_(std::move(on_run)) {
  setObjectName(qstr(form.key));
  auto* content = new QWidget;
  auto* page = new QVBoxLayout(content);
  page->setSpacing(kPadding);
  page->setContentsMargins(kPadding, kPadding, kPadding, kPadding);

  auto* banner_frame = new QFrame(content);
  banner_frame->setObjectName(QStringLiteral("banner"));
  banner_frame->setFrameShape(QFrame::Box);
  fill_with_text_and_logo(*banner_frame, banner, logo);
  page->addWidget(banner_frame, 0, Qt::AlignHCenter);
  for (const auto& frame : form.frames) add_frame(*page, frame);
  // Takes up the spare height, so that the frames stay together at the top of a tall window.
  page->addStretch(1);
  area_ = scrolled_both_ways(content);

  // The run button stays below the scrolling area, so that no screen is too low for it.
  footer_ = new QWidget(this);
  footer_->setObjectName(QStringLiteral("footer"));
  auto* footer_layout = new QHBoxLayout(footer_);
  footer_layout->setContentsMargins(kPadding, kPadding / 2, kPadding, kPadding / 2);
  footer_layout->addStretch(1);
  // The button is created as a child of footer_, so footer_ must exist before this call.
  footer_layout->addWidget(make_run_button());
  footer_layout->addStretch(1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // Only the scrolling area has a stretch factor: extra height goes to it, and the footer keeps
  // its own.
  layout->addWidget(area_, 1);
  layout->addWidget(footer_, 0);
}

void TabPage::add_frame(QVBoxLayout& page, const run::FormFrame& frame) {
  auto* box = new QGroupBox(qstr(frame.caption), page.parentWidget());
  auto* layout = new QVBoxLayout(box);
  layout->setSpacing(kPadding);
  layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
  for (const auto& widget : frame.widgets) add_widget(*box, *layout, widget);
  page.addWidget(box, 0, Qt::AlignHCenter);
}

void TabPage::add_widget(QGroupBox& box, QVBoxLayout& layout, const run::FormWidget& widget) {
  switch (widget.kind) {
    case run::WidgetKind::FileButton:
    case run::WidgetKind::FolderButton: {
      // The button with, at its right, what was chosen, so the form can be checked before a run.
      auto* row = new QWidget(&box);
      auto* row_layout = new QHBoxLayout(row);
      row_layout->setContentsMargins(0, 0, 0, 0);
      row_layout->setSpacing(kPadding);
      auto* button = make_button(widget.text, widget.font_size, row);
      // The handler keeps a reference to the widget's description, not a copy. That holds because
      // add_frame() and the constructor iterate by reference, so it points into the form itself.
      connect(button, &QPushButton::clicked, this, [this, &widget] { choose(widget); });
      auto* chosen = new QLabel(row);
      chosen->setObjectName(qstr("chosen_" + widget.key));
      // The width is fixed because show_selection() shortens names to it; a long name thus cannot
      // widen the row.
      chosen->setFixedWidth(chars_width(*chosen, kSelectionChars));
      row_layout->addWidget(button);
      row_layout->addWidget(chosen);
      buttons_[widget.key] = button;
      chosen_[widget.key] = chosen;
      // Has to follow the entry in chosen_, where it looks the label up; on a new page it writes
      // the "не выбрано" text.
      show_selection(widget);
      layout.addWidget(row, 0, Qt::AlignHCenter);
      break;
    }
    case run::WidgetKind::Label: {
      auto* label = new QLabel(qstr(widget.text), &box);
      label->setAlignment(Qt::AlignCenter);
      layout.addWidget(label, 0, Qt::AlignHCenter);
      break;
    }
    case run::WidgetKind::Entry: {
      auto* entry = new QLineEdit(qstr(widget.initial_text), &box);
      entry->setObjectName(qstr(widget.key));
      entry->setFixedWidth(chars_width(*entry, kEntryChars) + 10);
      entries_[widget.key] = entry;
      layout.addWidget(entry, 0, Qt::AlignHCenter);
      break;
    }
    case run::WidgetKind::RadioGroup: {
      auto* group_box = new QGroupBox(qstr(widget.text), &box);
      auto* group_layout = new QVBoxLayout(group_box);
      auto* group = new QButtonGroup(group_box);
      for (std::size_t value = 0; value < widget.choices.size(); ++value) {
        auto* radio = new QRadioButton(qstr(widget.choices[value]), group_box);
        // The button's id is the position of its choice, and input() passes that id on: with the
        // second of three choices checked, the handler gets 1.
        group->addButton(radio, static_cast<int>(value));
        group_layout->addWidget(radio);
      }
      // An initial value that matches no choice checks nothing; until the user picks one, input()
      // then reports -1, Qt's id for no checked button.
      if (auto* initial = group->button(widget.initial)) initial->setChecked(true);
      radios_[widget.key] = group;
      layout.addWidget(group_box, 0, Qt::AlignHCenter);
      break;
    }
    case run::WidgetKind::CheckBox: {
      auto* check = new QCheckBox(qstr(widget.text), &box);
      check->setChecked(widget.initial != 0);
      checks_[widget.key] = check;
      layout.addWidget(check, 0, Qt::AlignHCenter);
      break;
    }
  }
}

QPushButton* TabPage::make_run_button() {
  run_button_ = make_button(form_.run.caption, form_.run.font_size, footer_);
  run_button_->setObjectName(QStringLiteral("run"));
  run_button_->setEnabled(runnable_);
  if (!runnable_) run_button_->setToolTip(QString::fromUtf8("Эта операция пока недоступна в этой версии программы"));
  connect(run_button_, &QPushButton::clicked, this, [this] {
    if (on_run_) on_run_(*this);
  });
  return run_button_;
}

// Runs the dialog for a file or folder button and records the result. The starting folder is
// looked up by the form's key, not the widget's, so all buttons of a tab share it.
void TabPage::choose(const run::FormWidget& widget) {
  const bool file = widget.kind == run::WidgetKind::FileButton;
  const QString start = folders_.folder(form_.key);
  const QString path = file ? dialogs_.open_file(this, widget.filter, start) : dialogs_.choose_folder(this, start);
  // A cancelled dialog leaves the earlier choice as it was.
  if (path.isEmpty()) return;
  // The last argument tells the memory whether the path is itself a folder or a file whose folder
  // is to be kept.
  folders_.remember(form_.key, path, !file);
  selections_.store(widget.key, path.toStdString());
  // Comes after the store, since the label's text is read back from selections_.
  show_selection(widget);
}

void TabPage::show_selection(const run::FormWidget& widget) {
  // Only file and folder buttons have such a label; for other keys there is nothing to show.
  QLabel* label = find_or_null(chosen_, widget.key);
  if (label == nullptr) return;
  const auto it = selections_.values().find(widget.key);
  // A key never stored and a stored empty path look the same to the user: both count as not
  // chosen.
  const QString path = it == selections_.values().end() ? QString() : qstr(it->second);
  if (path.isEmpty()) {
    label->setText(QString::fromUtf8("не выбрано"));
    label->setToolTip(QString());
    return;
  }
  QString name = QFileInfo(path).fileName();
  if (name.isEmpty()) name = path;  // a folder given with its trailing separator, or "/"
  // Shortened in the middle, so that the start of the name and its extension stay visible; the
  // tooltip carries the full path.
  label->setText(label->fontMetrics().elidedText(name, Qt::ElideMiddle, label->width()));
  label->setToolTip(path);
}

// Replaces the selections of the file and folder buttons without opening a dialog, looking at the
// disk or changing the remembered folders. With the folder "/demo", a Docx button gets
// "/demo/Шаблон справки.docx".
void TabPage::fill_with_examples(const QString& folder) {
  for (const run::FormWidget* widget : run::keyed_widgets(form_)) {
    if (!buttons_.contains(widget->key)) continue;
    // This name remains for folder buttons whose key contains "out" or "end"; other folder buttons
    // get "Группы" below.
    QString name = QString::fromUtf8("Результаты");
    if (widget->kind == run::WidgetKind::FileButton) {
      // The order of the tests decides: the Docx filter wins over any key, and a key with both
      // "egisso" and "template" gets the name for "egisso".
      if (widget->filter == run::FileFilter::Docx) {
        name = QString::fromUtf8("Шаблон справки.docx");
      } else if (widget->key.find("egisso") != std::string::npos) {
        name = QString::fromUtf8("Параметры ЕГИССО.xlsx");
      } else if (widget->key.find("template") != std::string::npos) {
        name = QString::fromUtf8("Эталон.xlsx");
      } else {
        name = QString::fromUtf8("Список студентов.xlsx");
      }
    } else if (widget->key.find("out") == std::string::npos && widget->key.find("end") == std::string::npos) {
      name = QString::fromUtf8("Группы");
    }
    selections_.store(widget->key, (folder + QLatin1Char('/') + name).toStdString());
    show_selection(*widget);
  }
}

// Returns the text as displayed, so a long name comes back shortened; a key without a label gives
// an empty string.
QString TabPage::chosen_text(const std::string& key) const {
  const QLabel* label = find_or_null(chosen_, key);
  return label == nullptr ? QString() : label->text();
}

// A snapshot taken at the moment of the call; later edits on the page do not reach the returned
// input. Entry texts are passed on as typed, without trimming.
run::TabInput TabPage::input() const {
  run::TabInput input;
  selections_.fill(input);
  for (const auto& [key, entry] : entries_) input.entries[key] = entry->text().toStdString();
  for (const auto& [key, group] : radios_) input.radios[key] = group->checkedId();
  for (const auto& [key, check] : checks_) input.checks[key] = check->isChecked();
  return input;
}

// Each of these lookups searches the map of its own kind, so a key that belongs to another kind of
// widget gives nullptr, just like an unknown one.
QPushButton* TabPage::selection_button(const std::string& key) const { return find_or_null(buttons_, key); }
QLineEdit* TabPage::entry(const std::string& key) const { return find_or_null(entries_, key); }
QButtonGroup* TabPage::radio_group(const std::string& key) const { return find_or_null(radios_, key); }
QCheckBox* TabPage::check_box(const std::string& key) const { return find_or_null(checks_, key); }

}  // namespace tarvena::shell
