// Saving a file so that a failed save never leaves a truncated file or damages an earlier
// one: the content goes to a temporary file in the same folder, renamed into place at the end.
#pragma once

#include <filesystem>
#include <functional>

namespace tarvena::xlsx {

// Refuses what cannot be saved before anything is written, calls `write` with a fresh
// temporary path beside `file` (its name starts with "~$", as office lock files do, so that
// folder scans pass over it), then renames it to `file`, replacing a file of that name.
// Throws SaveLocked when the target is open in another program or not writable,
// SavePathError when its folder is missing or the path is too long, FileError otherwise;
// the temporary file is removed on every failure.
void save_through_temporary(const std::filesystem::path& file,
                            const std::function<void(const std::filesystem::path& temporary)>& write);

}  // namespace tarvena::xlsx
