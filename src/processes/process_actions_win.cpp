#include "processes/process_actions_win.h"

#include "memory/working_set_win.h"
#include "platform/ascii_text.h"
#include "platform/com_scope_win.h"
#include "platform/privilege_win.h"
#include "platform/text_win.h"
#include "platform/unique_handle_win.h"
#include "processes/process_dialog.h"
#include "processes/process_query_win.h"
#include "processes/process_rec.h"

namespace {
// Whether an open process is still the one of `identity`: the same creation time, else the same file.
bool StillNames(HANDLE process, const ProcessIdentity& identity) {
    if (identity.CreationFileTime != 0) {
        uint64_t created = 0;
        ProcessQuery::CreationFileTime(process, created);
        return created == identity.CreationFileTime;
    }
    if (!identity.FullPath.empty())
        return SameTextIgnoringAsciiCase(ProcessQuery::ImagePath(process), identity.FullPath);
    // Nothing was known of the process when the menu was built; the id is all there is to go by.
    return true;
}

// Opens the process for `rights` when the id still names the process of `identity`; `error` receives why the open
// failed.
ProcessActionOutcome OpenSameProcess(const ProcessIdentity& identity,
                                     DWORD rights,
                                     const ProcessActionCalls& calls,
                                     UniqueKernelHandle& process,
                                     DWORD& error) {
    {
        // Run as administrator, the program may act on other users' processes too: only for this open.
        PrivilegeGuard debug(L"SeDebugPrivilege");
        process.Reset(calls.Open(rights | PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, identity.ProcessID));
        // Read before the guard puts the privilege back, which sets the last error of its own.
        error = process ? 0 : GetLastError();
    }
    if (!process) {
        // A process that the system still knows but keeps from us differs from one that is gone, and from another
        // program that has its id by now.
        UniqueKernelHandle probe(calls.Open(PROCESS_QUERY_LIMITED_INFORMATION, identity.ProcessID));
        if (probe)
            return StillNames(probe.Get(), identity) ? ProcessActionOutcome::NoAccess : ProcessActionOutcome::Ended;
        return GetLastError() == ERROR_ACCESS_DENIED ? ProcessActionOutcome::NoAccess : ProcessActionOutcome::Ended;
    }
    if (WaitForSingleObject(process.Get(), 0) == WAIT_OBJECT_0)
        return ProcessActionOutcome::Ended;
    return StillNames(process.Get(), identity) ? ProcessActionOutcome::Done : ProcessActionOutcome::Ended;
}

ProcessActionOutcome EndSameProcess(const ProcessIdentity& identity, const ProcessActionCalls& calls, DWORD& error) {
    UniqueKernelHandle process;
    const ProcessActionOutcome outcome = OpenSameProcess(identity, PROCESS_TERMINATE, calls, process, error);
    if (outcome != ProcessActionOutcome::Done || calls.Terminate(process.Get()))
        return outcome;
    error = GetLastError();
    // A process already on its way out refuses to be ended as well; it is gone all the same.
    return WaitForSingleObject(process.Get(), 0) == WAIT_OBJECT_0 ? ProcessActionOutcome::Done
                                                                  : ProcessActionOutcome::Failed;
}
}  // namespace

ProcessActionOutcome RunProcessAction(int choice,
                                      const ProcessIdentity& identity,
                                      HWND owner,
                                      const ProcessActionCalls& calls,
                                      DWORD* error) {
    DWORD code = 0;
    ProcessActionOutcome outcome = ProcessActionOutcome::Nothing;
    switch (NormalizeProcessChoice(choice)) {
        case ChoiceOpenFolder: {
            std::string folder = FolderOfPath(identity.FullPath);
            if (folder.empty())
                return ProcessActionOutcome::Nothing;
            std::wstring quoted = L"\"" + Widen(folder) + L"\"";
            ShellOpen(owner, L"OPEN", quoted, SW_SHOW);
            return ProcessActionOutcome::Done;
        }
        case ChoiceFreeMemory: {
            UniqueKernelHandle process;
            outcome = OpenSameProcess(identity, PROCESS_SET_QUOTA, calls, process, code);
            if (outcome == ProcessActionOutcome::Done)
                TrimWorkingSet(process.Get());
            break;
        }
        case ChoiceEndProcess:
            outcome = EndSameProcess(identity, calls, code);
            break;
        default:
            break;
    }
    if (error && (outcome == ProcessActionOutcome::NoAccess || outcome == ProcessActionOutcome::Failed))
        *error = code;
    return outcome;
}
