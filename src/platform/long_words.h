#pragma once

#include <functional>
#include <string>
#include <string_view>

// text with every word wider than maxWidth (a path has no spaces to break at) on lines of its own, broken after a
// backslash or slash where one fits, else between characters, so no line is wider than maxWidth; shorter words are
// left for the window to wrap. Lines end with "\r\n"; measure gives a piece of UTF-8 text's width.
std::string BreakLongWords(std::string_view text, int maxWidth, const std::function<int(std::string_view)>& measure);
