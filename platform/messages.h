// The library's messages: their kinds, and per kind the Windows program's
// text and the Linux program's English one. The Windows texts are Shift-JIS
// (code page 932) bytes, the bytes the program has always shown; the error
// box converts them for display. "%s" stands for a file's path.
#pragma once

#include <string>
#include <string_view>

/// What went wrong: each kind is one message of every window.
enum class MessageKind { FileOpen, Read, FileCreate, Write, NulByte, NotText, Exec };

namespace messages {

/// "ファイル %s は開けません"
inline constexpr std::string_view kFileOpenError =
    "\x83\x74\x83\x40\x83\x43\x83\x8b %s \x82\xcd\x8a\x4a\x82\xaf\x82\xdc\x82\xb9\x82\xf1";
/// "ストリームからの読み込みエラー"
inline constexpr std::string_view kReadError =
    "\x83\x58\x83\x67\x83\x8a\x81\x5b\x83\x80\x82\xa9\x82\xe7\x82\xcc\x93\xc7\x82\xdd\x8d\x9e\x82\xdd"
    "\x83\x47\x83\x89\x81\x5b";
/// "ファイル %s を作成できません"
inline constexpr std::string_view kFileCreateError =
    "\x83\x74\x83\x40\x83\x43\x83\x8b %s \x82\xf0\x8d\xec\x90\xac\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1";
/// "ストリームへの書き込みエラー"
inline constexpr std::string_view kWriteError =
    "\x83\x58\x83\x67\x83\x8a\x81\x5b\x83\x80\x82\xd6\x82\xcc\x8f\x91\x82\xab\x8d\x9e\x82\xdd"
    "\x83\x47\x83\x89\x81\x5b";
/// "ファイル %s には NUL バイトが含まれています"
inline constexpr std::string_view kNulByteError =
    "\x83\x74\x83\x40\x83\x43\x83\x8b %s \x82\xc9\x82\xcd NUL \x83\x6f\x83\x43\x83\x67\x82\xaa\x8a\xdc"
    "\x82\xdc\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb7";
/// "ファイル %s はテキストではありません" (the Windows program reads every
/// byte but NUL as text, and never raises it)
inline constexpr std::string_view kNotTextError =
    "\x83\x74\x83\x40\x83\x43\x83\x8b %s \x82\xcd\x83\x65\x83\x4c\x83\x58\x83\x67\x82\xc5\x82\xcd\x82\xa0"
    "\x82\xe8\x82\xdc\x82\xb9\x82\xf1";
/// "ファイル %s を実行できません"
inline constexpr std::string_view kExecError =
    "\x83\x74\x83\x40\x83\x43\x83\x8b %s \x82\xf0\x8e\xc0\x8d\x73\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1";

/// The texts of one kind.
struct MessageTexts {
    /// The Windows program's text, Shift-JIS, with "%s" for the name.
    std::string_view windows;
    /// The Linux program's English text, with "%1" for the name: the source
    /// text of its translations (context kTranslationContext).
    const char* english;
    /// The same followed by the system's reason as "%2"; null for the kinds
    /// that carry none.
    const char* englishWithReason;
};

/// The translations' context of MessageTexts::english.
inline constexpr char kTranslationContext[] = "Messages";

/// The texts of `kind`.
MessageTexts TextsOf(MessageKind kind);

/// The message with `path` in place of its "%s".
std::string WithPath(std::string_view message, std::string_view path);

}  // namespace messages
