#pragma once

#include <windows.h>
// after windows.h
#include <objbase.h>

#include <string>

// COM on the calling thread for as long as the scope lasts, for the few calls that need it: ShellExecute (a verb may
// be carried out by a shell extension, which the shell activates through COM, so its documentation asks for COM
// first), the shell's Run dialog and the shell's automation objects. The program starts without COM and without OLE:
// nothing it does at start or while it sits in the tray needs them (no drag and drop, no OLE clipboard, no rich edit
// control), and ole32.dll, with the libraries it brings, is loaded from System32 by the first scope only.
//
// Apartment-threaded and without OLE 1 DDE, as ShellExecute's documentation asks. A thread that already has COM, of
// either kind, keeps it as it is: the scope ends only what it started.
class ComScope {
  public:
    ComScope();
    ~ComScope();
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

    // COM can be used on this thread (started by this scope or before it).
    explicit operator bool() const { return usable_; }
    // The object that progId names (CLSIDFromProgID), in-process or from a local server (CoCreateInstance).
    HRESULT CreateByProgId(const wchar_t* progId, REFIID iid, void** object) const;

  private:
    bool usable_ = false;
    bool started_ = false;
};

// ShellExecuteW of verb on file with no parameters, inside a ComScope.
void ShellOpen(HWND owner, const wchar_t* verb, const std::wstring& file, int show);
