#pragma once

#include <windows.h>

// ntdll's NtQuerySystemInformation, looked up once; null where ntdll has none. The system-wide readings the
// documented functions do not give (the process list, the performance counters) come through it.
using QuerySystemInformationFn = LONG(NTAPI*)(ULONG infoClass, PVOID buffer, ULONG bytes, PULONG bytesNeeded);
QuerySystemInformationFn QuerySystemInformation();

constexpr ULONG kSystemPerformanceInformation = 2;
constexpr ULONG kSystemProcessInformation = 5;
constexpr LONG kStatusInfoLengthMismatch = static_cast<LONG>(0xC0000004);
