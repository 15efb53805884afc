// The run handler of every tab whose operation exists, by tab key.
#pragma once

#include <string_view>

#include "run/tab_input.h"

namespace tarvena::run {

// nullptr while the tab's operation is not built: its run button stays disabled.
TabHandler find_handler(std::string_view tab_key);

}  // namespace tarvena::run
