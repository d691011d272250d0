#include "platform/long_words.h"

#include <gtest/gtest.h>

namespace {
// Every character is 1 wide, a Chinese one (three bytes) 2.
int Measure(std::string_view text) {
    int width = 0;
    for (unsigned char c : text)
        width += c < 0x80 ? 1 : (c >= 0xC0 ? 2 : 0);
    return width;
}
}  // namespace

TEST(BreakLongWords, OnlyWordsWiderThanALineGetLinesOfTheirOwn) {
    struct Case {
        const char* Name;
        const char* Text;
        int Width;
        const char* Expected;
    };
    const Case cases[] = {
        {"short words stay", "Lumivex can't read a file.", 10, "Lumivex can't read a file."},
        {"a path between words, broken after backslashes", "can't read C:\\aaaa\\bbbbb\\cc.x. Settings", 10,
         "can't read\r\nC:\\aaaa\\\r\nbbbbb\\\r\ncc.x.\r\nSettings"},
        {"a folder name longer than a line is broken between characters", "read C:\\abcdefghijklmnop\\x now", 8,
         "read\r\nC:\\\r\nabcdefgh\r\nijklmnop\r\n\\x\r\nnow"},
        {"at the start and end of lines", "C:\\aaaa\\bbbb\\cc\r\n\r\nTail C:\\dd\\eeee\\ffff", 9,
         "C:\\aaaa\\\r\nbbbb\\cc\r\n\r\nTail\r\nC:\\dd\\\r\neeee\\ffff"},
        {"characters of two bytes are never split", "x \xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD y", 5,
         "x\r\n\xE4\xB8\xAD\xE4\xB8\xAD\r\n\xE4\xB8\xAD\xE4\xB8\xAD\r\ny"},
    };
    for (const Case& c : cases) {
        const std::string out = BreakLongWords(c.Text, c.Width, Measure);
        EXPECT_EQ(out, c.Expected) << c.Name;
        size_t start = 0;
        while (start <= out.size()) {
            const size_t end = std::min(out.find("\r\n", start), out.size());
            const std::string_view line = std::string_view(out).substr(start, end - start);
            if (line.find(' ') == std::string_view::npos) {
                EXPECT_LE(Measure(line), c.Width) << c.Name << ": " << line;
            }
            start = end + 2;
        }
    }
}
