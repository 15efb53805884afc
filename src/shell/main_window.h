// The main window: the notebook of the fifteen tabs (captions in rows above the page, each page
// scrolling on its own, the run button below it), the entry fields' context menu, Enter on
// buttons, and the running of a tab's handler.
#pragma once

#include <QMainWindow>
#include <QString>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "run/tab_input.h"

class QScrollArea;

inline constexpr std::string_view kWaitForRunText = "Дождитесь окончания обработки…";

namespace tarvena::shell {

class AboutTab;
class FolderMemory;
class Notebook;
class EntryMenu;
class HelpWindow;
class MessagePresenter;
class RunController;
class SelectionDialogs;
class TabPage;

struct WindowServices {
  // The handler of a tab key; nullptr keeps its run button disabled.
  std::function<run::TabHandler(std::string_view)> find_handler;
  // Null: the platform's dialogs and message boxes.
  SelectionDialogs* dialogs = nullptr;
  MessagePresenter* presenter = nullptr;
  // Where the dialogs' folders are remembered; empty: the user's settings of the program.
  QString settings_file;
};

// The program's own services: the handler table, platform dialogs, message boxes.
WindowServices default_services();

class MainWindow : public QMainWindow {
 public:
  explicit MainWindow(WindowServices services = default_services(), QWidget* parent = nullptr);
  ~MainWindow() override;

  Notebook* tabs() const { return tabs_; }
  // The scrolling area that holds tab `index`'s page.
  QScrollArea* page_area(int index) const;
  const std::vector<TabPage*>& pages() const { return pages_; }
  AboutTab* about() const { return about_; }
  EntryMenu* entry_menu() const { return entry_menu_; }
  RunController* runs() const { return runs_; }
  HelpWindow* help() const { return help_; }
  // The guide's section of tab `index` (F1 opens it).
  QString help_section(int index) const;

  // Saves a picture of every tab into `folder` ("01_standard-report.png" … "15_about.png"); false when one cannot be saved.
  bool save_screenshots(const QString& folder);

 protected:
  // While a run is going the window stays open, so that no output is left half-written, and
  // says so.
  void closeEvent(QCloseEvent* event) override;

 private:
  void run_tab(TabPage& page);

  WindowServices services_;
  std::unique_ptr<SelectionDialogs> own_dialogs_;
  std::unique_ptr<MessagePresenter> own_presenter_;
  std::unique_ptr<FolderMemory> folders_;
  Notebook* tabs_;
  std::vector<TabPage*> pages_;
  AboutTab* about_;
  EntryMenu* entry_menu_;
  RunController* runs_;
  HelpWindow* help_;
  // The section of the tab whose run's messages are being shown.
  QString running_section_;
};

}  // namespace tarvena::shell
