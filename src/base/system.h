// The system the program was built for, for the few things a user sees differently on it.
#pragma once

namespace tarvena {

#ifdef _WIN32
inline constexpr bool kBuiltForWindows = true;
#else
inline constexpr bool kBuiltForWindows = false;
#endif

}  // namespace tarvena
