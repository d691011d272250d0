#include "settings/whole_copy.h"

#include <gtest/gtest.h>

#include <string>

#include "settings/ini_document.h"

namespace {
std::string Utf16(const std::string& ascii, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : ascii) {
        bytes += bigEndian ? '\0' : c;
        bytes += bigEndian ? c : '\0';
    }
    return bytes;
}
}  // namespace

// A marked copy gives back exactly the file's bytes, in every encoding the writer keeps, and reads as the same
// settings with the mark as a comment; a copy cut anywhere, or changed in one byte, is not whole.
TEST(WholeCopy, OnlyAnIntactMarkedCopyGivesBackTheFile) {
    const std::string text = "[General]\r\nRefreshRate=700\r\n[Other]\r\nKeep=1";
    for (const std::string& contents :
         {text, "\xEF\xBB\xBF" + text, Utf16(text, false), Utf16(text, true), std::string()}) {
        const std::string copy = contents + WholeCopyMark(contents);
        ASSERT_TRUE(WholeCopyContents(copy)) << contents.size();
        EXPECT_EQ(*WholeCopyContents(copy), contents);
        if (!contents.empty()) {
            auto read = IniDocument::Parse(copy);
            ASSERT_TRUE(read);
            EXPECT_EQ(read->Get("Other", "Keep").value_or(""), "1");
        }
        for (size_t cut : {size_t{0}, copy.size() / 2, copy.size() - 1})
            EXPECT_FALSE(WholeCopyContents(copy.substr(0, cut))) << cut;
        std::string changed = copy;
        changed[changed.size() / 3] ^= 1;
        EXPECT_FALSE(WholeCopyContents(changed));
        EXPECT_FALSE(WholeCopyContents(contents));
    }
}

TEST(WholeCopy, LeftoverCopiesAreKeptUsedOrRemoved) {
    struct Case {
        LeftoverCopy Copy;
        bool NeedRestore;
        LeftoverAction Expected;
    };
    const Case cases[] = {
        {{true, true, true}, true, LeftoverAction::Keep},       // a running copy's save in progress
        {{false, true, false}, true, LeftoverAction::Restore},  // a cut-off save written in place
        {{false, true, true}, true, LeftoverAction::Restore},   //
        {{false, false, true}, true, LeftoverAction::Remove},   // not whole: never used
        {{false, false, false}, true, LeftoverAction::Keep},    // may still be renamed
        {{false, true, true}, false, LeftoverAction::Remove},   // the file reads whole: not needed
        {{false, true, false}, false, LeftoverAction::Keep},    //
        {{true, false, true}, false, LeftoverAction::Keep},     //
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecideLeftover(c.Copy, c.NeedRestore), c.Expected)
            << c.Copy.Held << c.Copy.Whole << c.Copy.Old << c.NeedRestore;
    }
}
