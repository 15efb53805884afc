// UTF-8 to UTF-16 and back for the Windows side of the platform files: the program keeps its
// text in UTF-8, while Windows takes names and command lines in UTF-16.
#pragma once

#ifdef _WIN32

#include <string>
#include <string_view>

namespace tarvena::windows {

std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

// One argument of a command line, as the started program's C runtime splits it back out:
// quoted when it holds blanks or quotes (or always, for a line cmd.exe reads first, where
// "&", "|" and the like outside quotes would be its own), backslashes doubled only before
// a quote.
std::wstring command_line_argument(std::wstring_view argument, bool always_quote = false);

// The system's text for an error code of GetLastError(), in UTF-8, without a trailing newline.
std::string error_text(unsigned long code);

}  // namespace tarvena::windows

#endif  // _WIN32
