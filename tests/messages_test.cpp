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
    std::wstring wide(bytes.size(), L'\0');
    wide.resize(static_cast<std::size_t>(MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.data(),
                                                             static_cast<int>(bytes.size()), wide.data(),
                                                             static_cast<int>(wide.size()))));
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
    EXPECT_EQ(ShiftJisToUtf8(messages::TextsOf(MessageKind::NulByte).windows), "ファイル %s には NUL バイトが含まれています");
    EXPECT_EQ(ShiftJisToUtf8(messages::TextsOf(MessageKind::Exec).windows), "ファイル %s を実行できません");
}

TEST(MessagesTest, WithPathPutsThePathInPlace) {
    EXPECT_EQ(messages::WithPath("a %s b", "C:\\%s.asm"), "a C:\\%s.asm b");
    EXPECT_EQ(messages::WithPath("none", "x"), "none");
}

}  // namespace
