#include "shell/tab_state.h"

namespace tarvena::shell {

TabSelections::TabSelections(const run::TabForm& form) {
  for (const run::FormWidget* widget : run::keyed_widgets(form)) {
    const bool selection =
        widget->kind == run::WidgetKind::FileButton || widget->kind == run::WidgetKind::FolderButton;
    if (selection && !widget->initial_text.empty()) values_[widget->key] = widget->initial_text;
  }
}

void TabSelections::fill(run::TabInput& input) const {
  for (const auto& [key, value] : values_) input.selections[key] = value;
}

}  // namespace tarvena::shell
