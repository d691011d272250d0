#include "platform/nt_system_information_win.h"

QuerySystemInformationFn QuerySystemInformation() {
    static const auto query = reinterpret_cast<QuerySystemInformationFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
    return query;
}
