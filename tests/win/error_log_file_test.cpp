// The error log on disk: writers that have it open at the same time, its cap, and a writer that holds its lock.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/error_log.h"
#include "platform/error_report_win.h"
#include "platform/texts.h"
#include "platform/unique_handle_win.h"
#include "win_test_util.h"

using namespace WinTest;

namespace {
// Points the log at a file of its own for one test.
struct LogAt {
    explicit LogAt(const std::wstring& path) { SetErrorLogPath(path); }
    ~LogAt() { SetErrorLogPath(L""); }
};

// Two threads log at once, each its own numbered lines, as two copies of the program would.
void LogFromTwoWriters(int linesEach) {
    std::vector<std::thread> writers;
    for (int writer = 0; writer < 2; ++writer) {
        writers.emplace_back([writer, linesEach] {
            for (int i = 0; i < linesEach; ++i)
                LogError("writer " + std::to_string(writer) + " line " + std::to_string(i));
        });
    }
    for (std::thread& t : writers)
        t.join();
}

// The log's lines by writer: the line numbers in the order they stand. Text that is no whole line of a writer
// counts as writer -1.
std::map<int, std::vector<int>> LinesByWriter(const std::string& log) {
    std::map<int, std::vector<int>> found;
    size_t at = 0;
    while (at < log.size()) {
        size_t end = log.find("\r\n", at);
        const std::string line = log.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? log.size() : end + 2;
        int writer = -1, number = -1;
        const size_t mark = line.find("  writer ");
        if (end != std::string::npos && mark == 19 &&
            sscanf(line.c_str() + mark, "  writer %d line %d", &writer, &number) == 2) {
            found[writer].push_back(number);
        } else {
            found[-1].push_back(0);
        }
    }
    return found;
}

DWORD WINAPI WriteTwoLines(LPVOID) {
    LogError("while held");
    LogError("while held again");
    return 0;
}

// The log's lines without their time stamps.
std::vector<std::string> TextsAfterStamps(const std::string& log) {
    const size_t stamp = ErrorLogLine({}, "").size() - 2;  // "2026-12-10 13:08:01  "
    std::vector<std::string> texts;
    for (size_t at = 0, end; (end = log.find("\r\n", at)) != std::string::npos; at = end + 2)
        texts.push_back(end - at >= stamp ? log.substr(at + stamp, end - at - stamp) : log.substr(at, end - at));
    return texts;
}
}  // namespace

// Another copy's lines, and the crash report's, land in the same log: an open that shares no writing would turn the
// others away, and their lines would be lost.
TEST(ErrorLogFile, WritersAtTheSameTimeLoseNoLine) {
    TempDir dir;
    const std::wstring path = dir.File(L"Lumivex.log");
    LogAt log(path);
    // Held open for appending throughout, as the crash report opens it.
    UniqueFile other(CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(other);
    const int kLines = 300;  // both writers' lines stay well within the cap
    LogFromTwoWriters(kLines);
    const std::string foreign = "crash line\r\n";
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(other.Get(), foreign.data(), static_cast<DWORD>(foreign.size()), &written, nullptr));
    LogError("after");

    const std::string text = ReadBytes(path);
    ASSERT_LE(text.size(), kErrorLogCap);
    std::map<int, std::vector<int>> lines = LinesByWriter(text.substr(0, text.find(foreign)));
    for (int writer = 0; writer < 2; ++writer) {
        ASSERT_EQ(lines[writer].size(), static_cast<size_t>(kLines)) << writer;
        for (int i = 0; i < kLines; ++i)
            EXPECT_EQ(lines[writer][static_cast<size_t>(i)], i) << writer;
    }
    EXPECT_EQ(lines.count(-1), 0u);
    // The other handle's line went to the end, and the next line after it.
    EXPECT_EQ(text.size() - text.find(foreign), foreign.size() + ErrorLogLine({}, "after").size());
}

// However the log grew, by this program or by another hand, a line never leaves it beyond its cap, and the newest
// lines of every writer are there.
TEST(ErrorLogFile, CapHoldsForEveryLine) {
    TempDir dir;
    const std::wstring path = dir.File(L"Lumivex.log");
    LogAt log(path);
    const int kLines = 2000;  // together about two and a half times the cap
    LogFromTwoWriters(kLines);
    std::string text = ReadBytes(path);
    EXPECT_LE(text.size(), kErrorLogCap);
    EXPECT_GT(text.size(), kErrorLogCap / 3);
    std::map<int, std::vector<int>> lines = LinesByWriter(text);
    EXPECT_EQ(lines.count(-1), 0u) << "the log starts and ends at whole lines";
    for (int writer = 0; writer < 2; ++writer) {
        ASSERT_FALSE(lines[writer].empty()) << writer;
        EXPECT_EQ(lines[writer].back(), kLines - 1) << writer;
        for (size_t i = 1; i < lines[writer].size(); ++i)
            ASSERT_EQ(lines[writer][i], lines[writer][i - 1] + 1) << writer;
    }

    // A log that another hand took past the cap (a crash line appended as it stands) is back within it at the next
    // line, which is the last.
    {
        UniqueFile other(CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(other);
        const std::string crash(kErrorLogCap, 'c');
        DWORD written = 0;
        ASSERT_TRUE(WriteFile(other.Get(), crash.data(), static_cast<DWORD>(crash.size()), &written, nullptr));
    }
    ASSERT_GT(ReadBytes(path).size(), kErrorLogCap);
    LogError("writer 0 line 5000");
    text = ReadBytes(path);
    EXPECT_LE(text.size(), kErrorLogCap);
    EXPECT_EQ(LinesByWriter(text)[0], std::vector<int>{5000});
}

// Another writer that holds the lock and does not let go (a copy stopped in a debugger, a program that locks what it
// reads) holds a line up only briefly: it goes in without the lock, and the next line written with the lock is
// preceded by one that says so. The line is written on a thread of its own, so that a writer that waited for good
// fails the test instead of hanging it.
TEST(ErrorLogFile, AHeldLockHoldsALineUpOnlyBrieflyAndTheLogSaysSo) {
    TempDir dir;
    const std::wstring path = dir.File(L"Lumivex.log");
    LogAt log(path);
    LogError("first");
    UniqueFile holder(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(holder);
    OVERLAPPED lockAt{};
    lockAt.OffsetHigh = 0x7FFFFFFF;  // the byte every writer locks
    ASSERT_TRUE(LockFileEx(holder.Get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &lockAt));

    ASSERT_EQ(ErrorLogLinesWithoutLock(), 0u);  // the first line was written with the lock
    UniqueKernelHandle writer(CreateThread(nullptr, 0, WriteTwoLines, nullptr, 0, nullptr));
    ASSERT_TRUE(writer);
    const bool finished = WaitForSingleObject(writer.Get(), 20000) == WAIT_OBJECT_0;
    UnlockFileEx(holder.Get(), 0, 1, 0, &lockAt);
    WaitForSingleObject(writer.Get(), INFINITE);
    EXPECT_TRUE(finished) << "the writer waited for the lock";
    EXPECT_EQ(ErrorLogLinesWithoutLock(), 2u);
    EXPECT_EQ(TextsAfterStamps(ReadBytes(path)), (std::vector<std::string>{"first", "while held", "while held again"}));

    LogError("after");
    EXPECT_EQ(ErrorLogLinesWithoutLock(), 0u);
    const std::string notice = FormatText(TextId::LogLinesWithoutLock, {"2"});
    EXPECT_EQ(TextsAfterStamps(ReadBytes(path)),
              (std::vector<std::string>{"first", "while held", "while held again", notice, "after"}));
}
