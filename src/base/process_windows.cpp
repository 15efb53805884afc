/*
 * Runs programs and finds them on Windows. run_process joins the arguments into one command line,
 * builds a complete environment block, and creates the process suspended so that it can be put
 * into a job object before its first instruction. The wait result then decides the outcome, and
 * the handle wrappers close everything on each return. Program lookup goes through PATH, while the
 * office program is sought in the registry first and in the usual folders after that.
 */
#include "base/process.h"

#ifdef _WIN32

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cwctype>
#include <string_view>

#include "base/windows_text.h"

namespace tarvena {
namespace {

// Gives the upper-cased text before '=', so that "Path=C:\Tools" and "PATH=D:\Bin" both give
// "PATH" and count as the same variable.
std::wstring upper_name(std::wstring_view entry) {
  std::wstring name(entry.substr(0, entry.find(L'=', 1)));  // "=C:=C:\…" entries start with '='
  std::transform(name.begin(), name.end(), name.begin(), [](wchar_t c) { return std::towupper(c); });
  return name;
}

// This program's environment block with `added` put in; names compare without regard to case,
// as Windows compares them.
std::wstring environment_with(const std::vector<std::string>& added) {
  std::vector<std::wstring> extra;
  for (const auto& entry : added) extra.push_back(windows::widen(entry));
  std::wstring block;
  if (wchar_t* current = GetEnvironmentStringsW()) {
    // The block is a row of zero-terminated strings closed by an empty one, so each step passes
    // the text and its terminator.
    for (const wchar_t* entry = current; *entry; entry += std::wcslen(entry) + 1) {
      const std::wstring name = upper_name(entry);
      const bool replaced =
          std::any_of(extra.begin(), extra.end(), [&](const std::wstring& e) { return upper_name(e) == name; });
      if (!replaced) block.append(entry).push_back(L'\0');
    }
    FreeEnvironmentStringsW(current);
  }
  for (const auto& entry : extra) block.append(entry).push_back(L'\0');
  // This extra zero is the empty string that ends the block.
  block.push_back(L'\0');
  return block;
}

HANDLE open_inheritable(const wchar_t* name, DWORD access, DWORD creation) {
  // TRUE makes the handle inheritable; without it the child could not use it as a standard stream.
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return CreateFileW(name, access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, creation, FILE_ATTRIBUTE_NORMAL,
                     nullptr);
}

// Closes a handle when it leaves scope.
struct Handle {
  HANDLE value = nullptr;
  ~Handle() {
    // Both values mean "nothing to close": CreateFileW fails with INVALID_HANDLE_VALUE, the other
    // calls used here with null.
    if (value && value != INVALID_HANDLE_VALUE) CloseHandle(value);
  }
};

}  // namespace

// The program runs in a job object of its own, so that one that hangs past `limit` is stopped
// together with every process it started (the office program starts a second one).
ProcessResult run_process(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                          const std::filesystem::path& log, std::chrono::seconds limit,
                          const std::vector<std::string>& environment) {
  std::wstring command_line;
  for (const auto& argument : arguments) {
    // CreateProcessW takes one string instead of a list, so the arguments are converted one by one
    // and parted by spaces.
    if (!command_line.empty()) command_line += L' ';
    command_line += windows::command_line_argument(windows::widen(argument));
  }
  std::wstring environment_block = environment_with(environment);

  Handle input{open_inheritable(L"NUL", GENERIC_READ, OPEN_EXISTING)};
  Handle output{open_inheritable(log.c_str(), GENERIC_WRITE, CREATE_ALWAYS)};
  if (input.value == INVALID_HANDLE_VALUE || output.value == INVALID_HANDLE_VALUE) {
    return {ProcessOutcome::NotStarted, windows::error_text(GetLastError())};
  }
  Handle job{CreateJobObjectW(nullptr, nullptr)};
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION job_limits{};
  // Closing the last handle to the job ends whatever still runs in it, so children left behind do
  // not outlive this call even when the program itself ended normally.
  job_limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  if (job.value) SetInformationJobObject(job.value, JobObjectExtendedLimitInformation, &job_limits, sizeof(job_limits));

  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input.value;
  startup.hStdOutput = output.value;
  startup.hStdError = output.value;
  PROCESS_INFORMATION process{};
  // The command line is passed as writable memory because CreateProcessW may modify it. TRUE lets
  // the child inherit the standard handles, and the Unicode flag tells the system that the
  // environment block is in UTF-16.
  if (!CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE,
                      CREATE_SUSPENDED | CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT, environment_block.data(),
                      nullptr, &startup, &process)) {
    return {ProcessOutcome::NotStarted, windows::error_text(GetLastError())};
  }
  Handle process_handle{process.hProcess};
  Handle thread_handle{process.hThread};
  // Done while the program is still suspended, so that the processes it starts later belong to the
  // job from their birth.
  if (job.value) AssignProcessToJobObject(job.value, process.hProcess);
  ResumeThread(process.hThread);

  const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(limit).count();
  // The cap keeps a huge limit from becoming INFINITE, which would mean waiting without end. A
  // limit of 60 seconds passes unchanged as 60000.
  const DWORD waited = WaitForSingleObject(process.hProcess, static_cast<DWORD>(std::min<long long>(
                                                                  milliseconds, INFINITE - 1)));
  if (waited == WAIT_TIMEOUT) {
    // The job takes the children down as well; without one only the program itself can be ended.
    if (job.value) TerminateJobObject(job.value, 1);
    else TerminateProcess(process.hProcess, 1);
    // Termination is only requested above, so this waits until the process is really gone.
    WaitForSingleObject(process.hProcess, INFINITE);
    return {ProcessOutcome::TimedOut, {}};
  }
  if (waited != WAIT_OBJECT_0) return {ProcessOutcome::Lost, {}};
  DWORD status = 1;
  if (!GetExitCodeProcess(process.hProcess, &status)) return {ProcessOutcome::Lost, {}};
  return {status == 0 ? ProcessOutcome::Succeeded : ProcessOutcome::Failed, {}};
}

// Windows starts a file by its extension, not by a permission bit.
bool is_executable_file(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  // Compared in lower case, so "SETUP.EXE" is accepted too.
  std::wstring extension = path.extension().wstring();
  std::transform(extension.begin(), extension.end(), extension.begin(), [](wchar_t c) { return std::towlower(c); });
  return extension == L".exe" || extension == L".com";
}

std::filesystem::path find_program_on_path(std::string_view name) {
  const wchar_t* path = _wgetenv(L"PATH");
  if (path == nullptr) return {};
  const std::wstring file = windows::widen(name) + L".exe";
  std::wstring_view rest = path;
  while (true) {
    const auto separator = rest.find(L';');
    std::wstring folder(rest.substr(0, separator));
    // PATH entries may stand in quotes, which are not part of the folder's name. The size check
    // keeps a lone quote from being taken for a pair.
    if (folder.size() >= 2 && folder.front() == L'"' && folder.back() == L'"') folder = folder.substr(1, folder.size() - 2);
    if (!folder.empty()) {
      const auto candidate = std::filesystem::path(folder) / file;
      if (is_executable_file(candidate)) return candidate;
    }
    if (separator == std::wstring_view::npos) return {};
    rest = rest.substr(separator + 1);
  }
}

namespace {

// The default value of LibreOffice's "InstallPath" key: its "program" folder.
std::filesystem::path registered_office_folder(HKEY root, REGSAM view) {
  HKEY key = nullptr;
  // `view` selects the 64-bit or the 32-bit side of the registry, whichever this program was built
  // as.
  if (RegOpenKeyExW(root, L"SOFTWARE\\LibreOffice\\UNO\\InstallPath", 0, KEY_READ | view, &key) != ERROR_SUCCESS) {
    return {};
  }
  wchar_t buffer[MAX_PATH * 4];
  // Goes in as the buffer's size and comes back as the value's length, both in bytes and not in
  // characters.
  DWORD bytes = sizeof(buffer);
  DWORD type = 0;
  const LONG status = RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &bytes);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS || type != REG_SZ || bytes < sizeof(wchar_t)) return {};
  // The stored text may or may not include its terminating zero. Building a string by length and
  // reading it back through c_str() handles both and cuts at the first zero.
  return std::filesystem::path(std::wstring(buffer, bytes / sizeof(wchar_t)).c_str());
}

}  // namespace

// Collects candidates in order of preference and returns the first that holds soffice.exe:
// registry before usual folders, the user's own entry before the machine's, and the 64-bit view
// before the 32-bit one.
std::filesystem::path installed_office_program() {
  std::vector<std::filesystem::path> folders;
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    for (REGSAM view : {KEY_WOW64_64KEY, KEY_WOW64_32KEY}) folders.push_back(registered_office_folder(root, view));
  }
  for (const wchar_t* variable : {L"ProgramFiles", L"ProgramW6432", L"ProgramFiles(x86)", L"LOCALAPPDATA"}) {
    if (const wchar_t* base = _wgetenv(variable); base && *base) {
      const std::filesystem::path root(base);
      folders.push_back(root / L"LibreOffice" / L"program");
      folders.push_back(root / L"Programs" / L"LibreOffice" / L"program");
    }
  }
  for (const auto& folder : folders) {
    // A registry miss leaves an empty path here; joined with the file name it would become a
    // relative path, looked up in the current folder.
    if (!folder.empty() && is_executable_file(folder / L"soffice.exe")) return folder / L"soffice.exe";
  }
  return {};
}

}  // namespace tarvena

#endif  // _WIN32
