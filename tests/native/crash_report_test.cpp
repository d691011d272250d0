#include "platform/crash_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

TEST(CrashReport, DumpNameAndLogLineCarryTheMomentTheCodeAndTheDump) {
    const LogTime when{2026, 12, 10, 13, 8, 1};
    char name[64];
    ASSERT_TRUE(CrashDumpName(when, 4242, 1, name, sizeof name));
    EXPECT_STREQ(name, "Lumivex-20261210-130801-4242.dmp");
    char taken[64];
    ASSERT_TRUE(CrashDumpName(when, 4242, 2, taken, sizeof taken));
    EXPECT_STREQ(taken, "Lumivex-20261210-130801-4242-2.dmp");

    char line[256];
    // The line names whatever dump it is given, of an earlier version's form too.
    const char* dump = "Lumivex-20261210-130801.dmp";
    ASSERT_TRUE(CrashLogLine(when, 0xC0000005u, 0x401A2Bu, dump, 0, line, sizeof line));
    EXPECT_STREQ(line,
                 "2026-12-10 13:08:01  Lumivex ended on an unexpected error: exception C0000005 at 0000000000401A2B; "
                 "minidump Lumivex-20261210-130801.dmp\r\n");
    ASSERT_TRUE(CrashLogLine(when, 0xC0000005u, 0x401A2Bu, dump, 5, line, sizeof line));
    EXPECT_NE(std::string(line).find("the minidump Lumivex-20261210-130801.dmp could not be written (error 5)\r\n"),
              std::string::npos)
        << line;
    ASSERT_TRUE(CrashLogLine(when, 0, 0, dump, 0, line, sizeof line));
    EXPECT_STREQ(line,
                 "2026-12-10 13:08:01  Lumivex ended on an unexpected error: an exception that nothing caught; "
                 "minidump Lumivex-20261210-130801.dmp\r\n");
}

TEST(CrashReport, ATooSmallBufferGivesFalseAndAnEmptyText) {
    const LogTime when{2026, 12, 10, 13, 8, 1};
    char small[8] = "x";
    EXPECT_FALSE(CrashDumpName(when, 4242, 1, small, sizeof small));
    EXPECT_STREQ(small, "");
    small[0] = 'x';
    EXPECT_FALSE(CrashLogLine(when, 0, 0, "Lumivex-20261210-130801.dmp", 0, small, sizeof small));
    EXPECT_STREQ(small, "");
    EXPECT_FALSE(CrashDumpName(when, 4242, 1, nullptr, 0));
    EXPECT_FALSE(CrashDumpArguments({4242, 17, 0x22F9A0}, small, sizeof small));
    EXPECT_STREQ(small, "");
}

TEST(CrashReport, TheWritersArgumentsReadBackAsTheRequest) {
    char arguments[64];
    ASSERT_TRUE(CrashDumpArguments({4242, 17, 0x22F9A0}, arguments, sizeof arguments));
    EXPECT_STREQ(arguments, "/crashdump 4242 17 0x000000000022F9A0");

    for (const CrashDumpRequest sent : {CrashDumpRequest{4242, 17, 0x22F9A0}, CrashDumpRequest{UINT32_MAX, 1, 0},
                                        CrashDumpRequest{8, UINT32_MAX, UINTPTR_MAX}}) {
        ASSERT_TRUE(CrashDumpArguments(sent, arguments, sizeof arguments));
        const std::string text = arguments;
        CrashDumpRequest read;
        ASSERT_EQ(ParseCrashDumpCommand(std::wstring(text.begin(), text.end()), read), CrashDumpCommand::Request)
            << text;
        EXPECT_EQ(read.ProcessId, sent.ProcessId);
        EXPECT_EQ(read.ThreadId, sent.ThreadId);
        EXPECT_EQ(read.ExceptionPointers, sent.ExceptionPointers);
    }
    CrashDumpRequest read;
    ASSERT_EQ(ParseCrashDumpCommand(L"  /CrashDump\t12 34   0xabcDEF  ", read), CrashDumpCommand::Request);
    EXPECT_EQ(read.ProcessId, 12u);
    EXPECT_EQ(read.ThreadId, 34u);
    EXPECT_EQ(read.ExceptionPointers, 0xABCDEFu);
}

TEST(CrashReport, OtherArgumentsAreNoRequestAndABadRequestIsMalformed) {
    struct Case {
        const wchar_t* Arguments;
        CrashDumpCommand Expected;
    };
    const Case cases[] = {
        {L"", CrashDumpCommand::None},
        {L"/settings x", CrashDumpCommand::None},
        {L"/crashdumps 1 2 0x3", CrashDumpCommand::None},
        {L"crashdump 1 2 0x3", CrashDumpCommand::None},
        {L"/crashdump", CrashDumpCommand::Malformed},
        {L"/crashdump 1 2", CrashDumpCommand::Malformed},
        {L"/crashdump 1 2 3", CrashDumpCommand::Malformed},
        {L"/crashdump 1 2 0x", CrashDumpCommand::Malformed},
        {L"/crashdump 1 2 0x3g", CrashDumpCommand::Malformed},
        {L"/crashdump 1 2 0x10000000000000000", CrashDumpCommand::Malformed},
        {L"/crashdump 0 2 0x3", CrashDumpCommand::Malformed},
        {L"/crashdump 1 0 0x3", CrashDumpCommand::Malformed},
        {L"/crashdump -1 2 0x3", CrashDumpCommand::Malformed},
        {L"/crashdump 4294967296 2 0x3", CrashDumpCommand::Malformed},
        {L"/crashdump 1 2x 0x3", CrashDumpCommand::Malformed},
        {L"/crashdump 1 2 0x3 4", CrashDumpCommand::Malformed},
    };
    for (const Case& c : cases) {
        CrashDumpRequest request{7, 8, 9};
        EXPECT_EQ(ParseCrashDumpCommand(c.Arguments, request), c.Expected) << std::wstring(c.Arguments);
        EXPECT_EQ(request.ProcessId, 7u) << "a request that is not read leaves the caller's as it was";
    }
}

// Files made in the order of their names' moments (the folder lists them in another order).
std::vector<DumpFileEntry> MadeInNameOrder(const std::vector<std::wstring>& names) {
    std::vector<std::wstring> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    std::vector<DumpFileEntry> files;
    for (const std::wstring& name : names)
        files.push_back(
            {name, 1000u + static_cast<uint64_t>(std::find(sorted.begin(), sorted.end(), name) - sorted.begin())});
    return files;
}

TEST(CrashReport, OnlyTheOldestDumpsBeyondTheKeptNumberAreDeleted) {
    const std::vector<DumpFileEntry> folder = MadeInNameOrder({
        L"Lumivex-20261210-130801-4242.dmp",
        L"Lumivex.log",
        L"Lumivex-20250101-000000.dmp",
        L"Lumivex-20261210-130801-4242-2.dmp",
        L"Lumivex-20261101-120000-17.dmp",
        L"Lumivex-2026-notes.dmp",
        L"Lumivex-20261209-235959-99999.dmp",
        L"Lumivex-20260101-000000-1.txt",
        L"Lumivex-20240615-080000-5.dmp",
        L"Lumivex-20261210-130801--4242.dmp",
        L"Lumivex-20270101-000000-3.dmp",
        L"lumivex.Settings",
    });
    EXPECT_EQ(CrashDumpsToDelete(folder),
              (std::vector<std::wstring>{L"Lumivex-20240615-080000-5.dmp", L"Lumivex-20250101-000000.dmp"}));
    EXPECT_EQ(CrashDumpsToDelete(folder, 2),
              (std::vector<std::wstring>{L"Lumivex-20240615-080000-5.dmp", L"Lumivex-20250101-000000.dmp",
                                         L"Lumivex-20261101-120000-17.dmp", L"Lumivex-20261209-235959-99999.dmp",
                                         L"Lumivex-20261210-130801-4242-2.dmp"}));
    EXPECT_TRUE(CrashDumpsToDelete(MadeInNameOrder({L"Lumivex-20261210-130801-4242.dmp", L"a.dmp"})).empty());
}

// Daylight saving time ends at 03:00, and the clock goes back to 02:00: the dump written at 02:10 the second time
// is named before the one of 02:50 the first time, but it is the newest and stays.
TEST(CrashReport, DumpsAreKeptByWhenTheyWereMadeNotByTheirNames) {
    const std::vector<DumpFileEntry> folder = {
        {L"Lumivex-20261025-021000-7.dmp", 700},  // the last one, after the clock went back
        {L"Lumivex-20261025-025000-6.dmp", 600}, {L"Lumivex-20261025-024000-5.dmp", 500},
        {L"Lumivex-20261025-023000-4.dmp", 400}, {L"Lumivex-20261025-022000-3.dmp", 300},
        {L"Lumivex-20261025-020500-2.dmp", 200},
    };
    EXPECT_EQ(CrashDumpsToDelete(folder), (std::vector<std::wstring>{L"Lumivex-20261025-020500-2.dmp"}));
    // Made at the same moment: the names decide.
    EXPECT_EQ(CrashDumpsToDelete({{L"Lumivex-20261025-021000-9-2.dmp", 5}, {L"Lumivex-20261025-021000-9.dmp", 5}}, 1),
              (std::vector<std::wstring>{L"Lumivex-20261025-021000-9-2.dmp"}));
}

// The writer's arguments are anybody's to give: each number has the digits the crash handler writes and no more,
// and the address fits in a pointer of the program's width.
TEST(CrashReport, TheWritersArgumentsAreReadStrictly) {
    struct Case {
        std::wstring Arguments;
        unsigned PointerBytes;
        CrashDumpCommand Expected;
    };
    const std::wstring longZeros = L"/crashdump 1 2 0x" + std::wstring(10000, L'0') + L"10";
    const Case cases[] = {
        {longZeros, 8, CrashDumpCommand::Malformed},
        {L"/crashdump 1 2 0x00000000000000010", 8, CrashDumpCommand::Malformed},  // 17 digits
        {L"/crashdump 1 2 0x0000000000000010", 8, CrashDumpCommand::Request},     // 16 digits, as written
        {L"/crashdump 00000000001 2 0x10", 8, CrashDumpCommand::Malformed},       // 11 digits
        {L"/crashdump 0000000001 2 0x10", 8, CrashDumpCommand::Request},
        {L"/crashdump 1 2 0x00000000FFFFFFFF", 4, CrashDumpCommand::Request},
        {L"/crashdump 1 2 0x0000000100000000", 4, CrashDumpCommand::Malformed},  // wider than a 32-bit pointer
        {L"/crashdump 1 2 0x0000000100000000", 8, CrashDumpCommand::Request},
        {L"/crashdump 1 2 0x+10", 8, CrashDumpCommand::Malformed},
        {L"/crashdump 1 2 0x 10", 8, CrashDumpCommand::Malformed},
        {L"/crashdump +1 2 0x10", 8, CrashDumpCommand::Malformed},
    };
    for (const Case& c : cases) {
        CrashDumpRequest request;
        EXPECT_EQ(ParseCrashDumpCommand(c.Arguments, request, c.PointerBytes), c.Expected)
            << c.Arguments.substr(0, 60) << " (" << c.PointerBytes << " bytes)";
    }
}

TEST(CrashReport, OnlyTheCopyOfThisProgramThatStartedTheWriterIsDumped) {
    struct Case {
        uint32_t Requested;
        CrashDumpParent Parent;
        CrashDumpDecision Expected;
    };
    const Case cases[] = {
        {42, {42, true, true}, CrashDumpDecision::Write},
        {43, {42, true, true}, CrashDumpDecision::NotTheParent},   // another process
        {42, {42, false, true}, CrashDumpDecision::OtherProgram},  // the parent runs another program
        {42, {42, true, false}, CrashDumpDecision::NotTheParent},  // a newer process took the ended parent's id
        {42, {0, true, true}, CrashDumpDecision::NotTheParent},    // the parent is unknown
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecideCrashDump({c.Requested, 7, 0x10}, c.Parent), c.Expected) << c.Requested;

    char line[256];
    ASSERT_TRUE(CrashDumpRefusedLine({2026, 12, 10, 13, 8, 1}, {4242, 7, 0x10}, CrashDumpDecision::OtherProgram, line,
                                     sizeof line));
    EXPECT_STREQ(line,
                 "2026-12-10 13:08:01  Lumivex did not write a minidump of process 4242: it runs another program\r\n");
}
