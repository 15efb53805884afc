#include "shell/tab_state.h"

namespace tarvena::shell {

void TabSelections::fill(run::TabInput& input) const {
  for (const auto& [key, value] : values_) input.selections[key] = value;
}

}  // namespace tarvena::shell
