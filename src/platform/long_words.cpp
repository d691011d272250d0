#include "platform/long_words.h"

#include <algorithm>
#include <vector>

#include "platform/utf_text.h"

namespace {
// The word's lines, each at most maxWidth wide (but never empty: a single character wider than that stays whole).
std::vector<std::string_view> BreakWord(std::string_view word,
                                        int maxWidth,
                                        const std::function<int(std::string_view)>& measure) {
    std::vector<std::string_view> lines;
    while (!word.empty()) {
        size_t end = 0, afterSeparator = 0;
        while (end < word.size()) {
            const size_t length = std::max<size_t>(1, Utf8SequenceLength(word, end));
            if (end > 0 && measure(word.substr(0, end + length)) > maxWidth)
                break;
            end += length;
            if (word[end - 1] == '\\' || word[end - 1] == '/')
                afterSeparator = end;
        }
        if (end < word.size() && afterSeparator > 0)
            end = afterSeparator;
        lines.push_back(word.substr(0, end));
        word.remove_prefix(end);
    }
    return lines;
}
}  // namespace

std::string BreakLongWords(std::string_view text, int maxWidth, const std::function<int(std::string_view)>& measure) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        const size_t end = std::min(text.find_first_of(" \r\n", i), text.size());
        const std::string_view word = text.substr(i, end - i);
        if (word.empty() || measure(word) <= maxWidth) {
            out += word;
        } else {
            // The word starts a line and ends one.
            while (!out.empty() && out.back() == ' ')
                out.pop_back();
            if (!out.empty() && out.back() != '\n')
                out += "\r\n";
            const std::vector<std::string_view> lines = BreakWord(word, maxWidth, measure);
            for (size_t n = 0; n < lines.size(); ++n)
                out.append(lines[n]).append(n + 1 < lines.size() ? "\r\n" : "");
            if (end < text.size() && text[end] == ' ') {
                out += "\r\n";
                i = text.find_first_not_of(' ', end);
                if (i == std::string_view::npos)
                    i = text.size();
                continue;
            }
        }
        if (end < text.size())
            out += text[end];
        i = end + 1;
    }
    return out;
}
