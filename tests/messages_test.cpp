// The messages are the Shift-JIS bytes of the Japanese texts users know.
#include "messages.h"

#include <gtest/gtest.h>

#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace {

// The Shift-JIS bytes as UTF-8, by the system's own converter.
std::string ShiftJisToUtf8(std::string_view bytes) {
#ifdef _WIN32
    // One UTF-16 unit per input byte is enough room, as a two-byte character gives a single unit.
    // Bytes that are not valid make the call return 0, so the result is empty and matches none of
    // the expected texts.
    std::wstring wide(bytes.size(), L'\0');
    wide.resize(static_cast<std::size_t>(MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.data(),
                                                             static_cast<int>(bytes.size()), wide.data(),
                                                             static_cast<int>(wide.size()))));
    // A UTF-16 unit needs at most three UTF-8 bytes; a surrogate pair needs four for its two
    // units.
    std::string utf8(wide.size() * 3, '\0');
    utf8.resize(
        static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                                     utf8.data(), static_cast<int>(utf8.size()), nullptr, nullptr)));
    return utf8;
#else
    iconv_t converter = iconv_open("UTF-8", "CP932");
    std::string in(bytes), out(bytes.size() * 3, '\0');
    char* from = in.data();
    char* to = out.data();
    std::size_t left = in.size(), room = out.size();
    // iconv moves both pointers and counts down left and room, so room ends as the unused part of
    // the buffer, which is cut off below.
    const std::size_t converted = iconv(converter, &from, &left, &to, &room);
    iconv_close(converter);
    if (converted == static_cast<std::size_t>(-1)) return "<not Shift-JIS>";
    out.resize(out.size() - room);
    return out;
#endif
}

TEST(MessagesTest, AreTheJapaneseTextsInShiftJis) {
    EXPECT_EQ(ShiftJisToUtf8(messages::TextsOf(MessageKind::FileOpen).windows), "ファイル %s は開けません");
    EXPECT_EQ(ShiftJisToUtf8(messages::TextsOf(MessageKind::Read).windows), "ストリームからの読み込みエラー");
    EXPECT_EQ(ShiftJisToUtf8(messages::TextsOf(MessageKind::FileCreate).windows), "ファイル %s を作成できません");
    EXPECT_EQ(ShiftJisToUtf8(messages::TextsOf(MessageKind::Write).windows), "ストリームへの書き込みエラー");
    EXPECT_EQ(ShiftJisToUtf8(messages::TextsOf(MessageKind::NulByte).windows),
              "ファイル %s には NUL バイトが含まれています");
    EXPECT_EQ(ShiftJisToUtf8(messages::TextsOf(MessageKind::Exec).windows), "ファイル %s を実行できません");
}

TEST(MessagesTest, PartsGoInPlaceInOnePass) {
    struct Case {
        const char* message;
        const char* first;
        const char* second;
        const char* filled;
    };
    // The third row shows why one pass matters: the name "/s/%2" goes in for %1, and a second pass
    // would then fill the %2 inside it. Both %s and %1 take the first part, and a percent sign
    // followed by anything else, or by nothing, stays.
    const Case cases[] = {
        {"a %s b", "C:\\%s.asm", "", "a C:\\%s.asm b"},  // a hole in the name stays the name's
        {"none", "x", "", "none"},
        {"Cannot run %1: %2", "/s/%2", "denied %1", "Cannot run /s/%2: denied %1"},
        {"%2 before %1", "one", "two", "two before one"},
        {"100% %x %", "n", "", "100% %x %"},  // no hole: the words as they are
        {"%s%s", "a", "", "aa"},
    };
    for (const Case& c : cases) EXPECT_EQ(messages::WithParts(c.message, c.first, c.second), c.filled) << c.message;
    EXPECT_EQ(messages::WithPath("a %s b", "x"), "a x b");
}

}  // namespace
