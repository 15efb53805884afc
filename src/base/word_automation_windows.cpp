/*
 * Drives one Word process through late-bound COM calls. convert_with_word starts it, gets its
 * document collection, then opens, exports and closes the files in turn, stopping at the first
 * failure. Each member call goes through invoke, which looks the member up by name and frees the
 * arguments it was given. Small scope types release the interface pointers before COM itself is
 * shut down.
 */
#include "base/word_automation.h"

#ifdef _WIN32

#include <windows.h>
#include <oleauto.h>

#include "base/windows_text.h"

namespace tarvena {
namespace {

constexpr long kPdfFormat = 17;          // wdFormatPDF
constexpr long kDoNotSaveChanges = 0;    // wdDoNotSaveChanges
constexpr long kNoAlerts = 0;            // wdAlertsNone

// COM for the calling thread, released when the conversion ends.
struct ComScope {
  HRESULT status = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  ~ComScope() {
    // Only a successful initialisation, S_FALSE included, may be balanced by CoUninitialize.
    if (SUCCEEDED(status)) CoUninitialize();
  }
};

// An IDispatch pointer, released when it leaves scope.
struct Dispatch {
  IDispatch* value = nullptr;
  Dispatch() = default;
  // Takes over the caller's reference without AddRef; copying is deleted because two owners would
  // release it twice.
  explicit Dispatch(IDispatch* d) : value(d) {}
  Dispatch(const Dispatch&) = delete;
  Dispatch& operator=(const Dispatch&) = delete;
  ~Dispatch() {
    if (value) value->Release();
  }
};

struct Variant {
  VARIANT value;
  Variant() { VariantInit(&value); }
  // VariantClear also releases an object returned by a call, so a Variant holding a document keeps
  // it alive only for its own scope.
  ~Variant() { VariantClear(&value); }
};

VARIANT text_argument(const std::filesystem::path& path) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  // The variant owns this string; invoke frees it when it clears its arguments.
  v.bstrVal = SysAllocString(path.c_str());
  return v;
}

VARIANT number_argument(long number) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = number;
  return v;
}

VARIANT flag_argument(bool flag) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BOOL;
  v.boolVal = flag ? VARIANT_TRUE : VARIANT_FALSE;
  return v;
}

// Calls a member by name with positional arguments (given in their natural order); the
// argument variants are cleared afterwards.
HRESULT invoke(IDispatch* object, const wchar_t* name, WORD kind, std::vector<VARIANT> arguments, VARIANT* result) {
  DISPID id = 0;
  LPOLESTR member = const_cast<LPOLESTR>(name);
  HRESULT status = object->GetIDsOfNames(IID_NULL, &member, 1, LOCALE_USER_DEFAULT, &id);
  if (SUCCEEDED(status)) {
    std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());  // COM takes them last first
    DISPPARAMS parameters{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    // A property assignment must name its value argument DISPID_PROPERTYPUT.
    DISPID property_put = DISPID_PROPERTYPUT;
    if (kind == DISPATCH_PROPERTYPUT) {
      parameters.rgdispidNamedArgs = &property_put;
      parameters.cNamedArgs = 1;
    }
    status = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, kind, &parameters, result, nullptr, nullptr);
  }
  // The reversed copies are shallow and share the same strings, so only the originals are cleared.
  // This runs even when the name lookup failed.
  for (auto& argument : arguments) VariantClear(&argument);
  return status;
}

std::string failure_text(HRESULT status) { return windows::error_text(static_cast<unsigned long>(status)); }

}  // namespace

bool word_is_installed() {
  CLSID clsid;
  return SUCCEEDED(CLSIDFromProgID(L"Word.Application", &clsid));
}

std::optional<WordFailure> convert_with_word(
    const std::vector<std::pair<std::filesystem::path, std::filesystem::path>>& docx_to_pdf) {
  if (docx_to_pdf.empty()) return std::nullopt;
  // Declared before the interface holders so that it is destroyed after them: their Release calls
  // need COM still initialised.
  ComScope com;
  CLSID clsid;
  HRESULT status = CLSIDFromProgID(L"Word.Application", &clsid);
  if (FAILED(status)) return WordFailure{0, "Microsoft Word не установлен"};
  IDispatch* raw = nullptr;
  status = CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, reinterpret_cast<void**>(&raw));
  if (FAILED(status)) return WordFailure{0, "Не удалось запустить Microsoft Word: " + failure_text(status)};
  Dispatch word(raw);
  invoke(word.value, L"Visible", DISPATCH_PROPERTYPUT, {flag_argument(false)}, nullptr);
  // A dialog in the hidden Word could wait for an answer nobody can give.
  invoke(word.value, L"DisplayAlerts", DISPATCH_PROPERTYPUT, {number_argument(kNoAlerts)}, nullptr);

  std::optional<WordFailure> failure;
  Variant documents_value;
  status = invoke(word.value, L"Documents", DISPATCH_PROPERTYGET, {}, &documents_value.value);
  // pdispVal is meaningful only for VT_DISPATCH, so success alone is not enough. The failure is
  // stored rather than returned, so that Quit below still runs.
  if (FAILED(status) || documents_value.value.vt != VT_DISPATCH) {
    failure = WordFailure{0, "Microsoft Word не открыл список документов: " + failure_text(status)};
  }
  for (std::size_t i = 0; !failure && i < docx_to_pdf.size(); ++i) {
    const auto& [docx, pdf] = docx_to_pdf[i];
    Variant document;
    // Documents.Open(FileName, ConfirmConversions, ReadOnly)
    status = invoke(documents_value.value.pdispVal, L"Open", DISPATCH_METHOD,
                    {text_argument(docx), flag_argument(false), flag_argument(true)}, &document.value);
    if (FAILED(status) || document.value.vt != VT_DISPATCH) {
      failure = WordFailure{i, "Microsoft Word не открыл файл: " + failure_text(status)};
      break;
    }
    // SaveAs2(FileName, FileFormat), then Close(SaveChanges)
    status = invoke(document.value.pdispVal, L"SaveAs2", DISPATCH_METHOD,
                    {text_argument(pdf), number_argument(kPdfFormat)}, nullptr);
    // Closes the document whether or not the export worked; status keeps the result of SaveAs2 for
    // the check that follows.
    invoke(document.value.pdispVal, L"Close", DISPATCH_METHOD, {number_argument(kDoNotSaveChanges)}, nullptr);
    if (FAILED(status)) failure = WordFailure{i, "Microsoft Word не сохранил PDF: " + failure_text(status)};
  }
  invoke(word.value, L"Quit", DISPATCH_METHOD, {number_argument(kDoNotSaveChanges)}, nullptr);
  return failure;
}

}  // namespace tarvena

#endif  // _WIN32
