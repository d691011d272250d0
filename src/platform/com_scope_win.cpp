#include "platform/com_scope_win.h"

#include <shellapi.h>

#include "platform/system_library_win.h"

namespace {
// ole32.dll and the four calls the program makes of it, loaded the first time a scope opens and kept for the run.
// Under 32-bit Wine the library and rpcrt4.dll, which it brings, are loaded away from their preferred addresses,
// so every page they relocate becomes the process's own: 1.1 MB of private bytes at start when the program imported
// them; Windows shares relocated system libraries between processes.
struct Ole32 {
    SystemLibrary Library{L"ole32.dll"};
    decltype(&CoInitializeEx) Initialize = Library.Proc<decltype(&CoInitializeEx)>("CoInitializeEx");
    decltype(&CoUninitialize) Uninitialize = Library.Proc<decltype(&CoUninitialize)>("CoUninitialize");
    decltype(&CLSIDFromProgID) ClassOfName = Library.Proc<decltype(&CLSIDFromProgID)>("CLSIDFromProgID");
    decltype(&CoCreateInstance) Create = Library.Proc<decltype(&CoCreateInstance)>("CoCreateInstance");
};

const Ole32& Com() {
    static const Ole32 ole32;
    return ole32;
}
}  // namespace

ComScope::ComScope() {
    const Ole32& com = Com();
    if (!com.Initialize || !com.Uninitialize)
        return;
    // S_FALSE (COM already started on this thread in the same kind) counts like S_OK and is ended the same way;
    // RPC_E_CHANGED_MODE leaves the thread's other kind of apartment, which serves as well, and nothing to end.
    const HRESULT hr = com.Initialize(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    started_ = SUCCEEDED(hr);
    usable_ = started_ || hr == RPC_E_CHANGED_MODE;
}

ComScope::~ComScope() {
    if (started_)
        Com().Uninitialize();
}

HRESULT ComScope::CreateByProgId(const wchar_t* progId, REFIID iid, void** object) const {
    *object = nullptr;
    const Ole32& com = Com();
    if (!usable_ || !com.ClassOfName || !com.Create)
        return CO_E_NOTINITIALIZED;
    CLSID clsid;
    const HRESULT hr = com.ClassOfName(progId, &clsid);
    if (FAILED(hr))
        return hr;
    return com.Create(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, iid, object);
}

void ShellOpen(HWND owner, const wchar_t* verb, const std::wstring& file, int show) {
    ComScope com;
    ShellExecuteW(owner, verb, file.c_str(), L"", L"", show);
}
