#include "platform/error_report_win.h"

#include <windows.h>

#include <atomic>
#include <utility>

#include "platform/error_log.h"
#include "platform/file_io_win.h"
#include "platform/long_words.h"
#include "platform/slim_lock_win.h"
#include "platform/text_win.h"
#include "platform/texts.h"
#include "platform/unique_handle_win.h"

namespace {
std::function<void(const std::string&)>& Reporter() {
    static std::function<void(const std::string&)> reporter;
    return reporter;
}

std::wstring& LogPath() {
    static std::wstring path;
    return path;
}

// Set while an error box is up: the box runs a message loop, the tick or a save may fail again meanwhile, and
// a stack of identical boxes helps nobody. Those errors still reach the log.
bool gBoxOpen = false;

// Set from the first word of a log-off or shut-down (or the uninstaller's request) until the program ends, or until
// the log-off is called off. A box then would hold the session up until someone pressed Enter.
bool gSessionEnding = false;

}  // namespace

std::string SystemErrorText(unsigned long errorCode) {
    if (errorCode == 0)
        return {};
    wchar_t* buffer = nullptr;
    DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, errorCode, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = length && buffer ? std::wstring(buffer, length) : std::wstring();
    if (buffer)
        LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
        text.pop_back();
    return Narrow(text);
}

namespace {
// Every writer of the log holds this byte locked while it measures, appends or trims the log. It lies far beyond any
// log, so the lock never keeps anyone from reading or writing the text itself.
constexpr DWORD kLogLockOffsetHigh = 0x7FFFFFFF;
// How long a writer waits for the lock, asking again every few milliseconds.
constexpr ULONGLONG kLogLockWaitMs = 100;
constexpr DWORD kLogLockPollMs = 5;

// The program's own threads take turns: the lock's short wait is for other processes, never for a line of this one.
SlimLock gOwnWriters;

// Lines this process appended without the lock that the log does not yet say were written so.
std::atomic<unsigned> gLinesWithoutLock{0};

// The program logs from its UI thread, at log-off too, so it never waits long for the lock: whoever holds it (another
// copy stopped in a debugger, a program that locks what it reads) would freeze the program until it let go.
class LogLock {
  public:
    explicit LogLock(HANDLE file) : file_(file) {
        at_.OffsetHigh = kLogLockOffsetHigh;
        const ULONGLONG start = GetTickCount64();
        for (;;) {
            locked_ = LockFileEx(file_, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at_) != FALSE;
            if (locked_ || GetLastError() != ERROR_LOCK_VIOLATION || GetTickCount64() - start >= kLogLockWaitMs)
                break;
            Sleep(kLogLockPollMs);
        }
    }
    ~LogLock() {
        if (locked_)
            UnlockFileEx(file_, 0, 1, 0, &at_);
    }
    LogLock(const LogLock&) = delete;
    LogLock& operator=(const LogLock&) = delete;
    bool Locked() const { return locked_; }

  private:
    HANDLE file_;
    OVERLAPPED at_{};
    bool locked_ = false;
};

// The log with line appended and trimmed to its cap, written over the old one from its start. A log that cannot be
// read, or has grown far beyond its cap by other hands, starts afresh.
bool RewriteErrorLog(const std::wstring& path, HANDLE reader, const std::string& line) {
    std::string old;
    if (ReadAll(reader, 16 * static_cast<LONGLONG>(kErrorLogCap), old) != 0)
        old.clear();
    UniqueFile writer(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    return writer && WriteAll(writer.Get(), AppendToErrorLog(old, line)) == 0 && SetEndOfFile(writer.Get());
}

bool AppendWhole(HANDLE file, const std::string& text) {
    DWORD written = 0;
    return WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) && written == text.size();
}

// Another copy of the program, or the crash report, may have the log open at the same moment: every open shares
// reading, writing and deleting, so none of them is turned away. The handle appends only (FILE_APPEND_DATA without
// FILE_WRITE_DATA), and one WriteFile puts the whole line at the end, however the writers' lines interleave. Only
// a line that would take the log past its cap rewrites it, under the lock that every writer takes.
//
// Without the lock the line is still appended whole, and never trims: the next writer with the lock does. A trim
// that another writer runs at that moment may drop it, so the next line written with the lock is preceded by one
// that says how many lines were written without it.
bool AppendErrorLogLine(const std::wstring& path, const LogTime& time, const std::string& text) {
    UniqueFile file(CreateFileW(path.c_str(), FILE_READ_DATA | FILE_READ_ATTRIBUTES | FILE_APPEND_DATA | SYNCHRONIZE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return false;
    std::string line = ErrorLogLine(time, text);
    SlimLock::Hold turn(gOwnWriters);
    LogLock lock(file.Get());
    if (!lock.Locked()) {
        const bool written = AppendWhole(file.Get(), line);
        if (written)
            ++gLinesWithoutLock;
        return written;
    }
    const unsigned unlocked = gLinesWithoutLock.exchange(0);
    if (unlocked)
        line = ErrorLogLine(time, FormatText(TextId::LogLinesWithoutLock, {std::to_string(unlocked)})) + line;
    LARGE_INTEGER size{};
    const bool written =
        GetFileSizeEx(file.Get(), &size) && static_cast<ULONGLONG>(size.QuadPart) + line.size() <= kErrorLogCap
            ? AppendWhole(file.Get(), line)
            : RewriteErrorLog(path, file.Get(), line);
    if (!written)
        gLinesWithoutLock += unlocked;  // still to be said
    return written;
}
}  // namespace

void LogError(const std::string& text) {
    const std::wstring& path = LogPath();
    if (path.empty())
        return;
    SYSTEMTIME now{};
    GetLocalTime(&now);
    AppendErrorLogLine(path, {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond}, text);
}

unsigned ErrorLogLinesWithoutLock() {
    return gLinesWithoutLock.load();
}

void ReportError(const std::string& text) {
    LogError(text);
    if (gSessionEnding)
        return;
    if (Reporter())
        Reporter()(text);
    else
        ShowErrorBox(text);
}

namespace {
// The message box wraps its text at spaces only and grows with a longer word: a settings path of 260 characters
// made a box wider than the screen, its start off the left edge. Such words get lines of their own, none wider than
// half the work area of the primary monitor (where a box without an owner appears), in the box's own font.
std::wstring BoxText(const std::string& text) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    RECT work{};
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0) ||
        !SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0))
        return Widen(text);
    UniqueFont font(CreateFontIndirectW(&metrics.lfMessageFont));
    WindowDc dc(nullptr);
    SelectGuard select(dc.Get(), font.Get());
    auto measure = [&](std::string_view piece) {
        const std::wstring wide = Widen(piece);
        SIZE size{};
        GetTextExtentPoint32W(dc.Get(), wide.data(), static_cast<int>(wide.size()), &size);
        return static_cast<int>(size.cx);
    };
    return Widen(BreakLongWords(text, (work.right - work.left) / 2, measure));
}
}  // namespace

void ShowErrorBox(const std::string& text) {
    if (gBoxOpen)
        return;
    gBoxOpen = true;
    MessageBoxW(nullptr, BoxText(text).c_str(), L"Lumivex", MB_OK | MB_ICONERROR | MB_TASKMODAL);
    gBoxOpen = false;
}

void ReportSystemError(const std::string& text, unsigned long errorCode) {
    std::string reason = SystemErrorText(errorCode);
    ReportError(reason.empty() ? text : text + "\r\n\r\n" + reason);
}

void SetErrorLogPath(const std::wstring& path) {
    LogPath() = path;
}

const std::wstring& ErrorLogPath() {
    return LogPath();
}

std::function<void(const std::string&)> SetErrorReporter(std::function<void(const std::string&)> reporter) {
    return std::exchange(Reporter(), std::move(reporter));
}

void SetSessionEnding(bool ending) {
    gSessionEnding = ending;
}

bool SessionEnding() {
    return gSessionEnding;
}
