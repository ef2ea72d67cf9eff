// The library's messages: their kinds, and per kind the Windows program's
// text and the Linux program's English one. The Windows texts are Shift-JIS
// (code page 932) bytes, the bytes the program has always shown; the error
// box converts them for display. "%s" stands for the message's subject: a
// file's path, or for the window's kinds its name or what is wrong.
#pragma once

#include <string>
#include <string_view>

enum class FileCondition;

/// What went wrong: each kind is one message of every window.
enum class MessageKind {
    FileOpen,
    Read,
    FileCreate,
    Write,
    NulByte,
    NotText,
    Exec,
    NoAssembler,
    WindowCreate,
    FormDescription,
    SongChanged,
    FolderCreate,
    FolderWrite
};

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
/// "アセンブラ %s が見つかりません", with the folder looked in (the Windows
/// program never raises it: it starts the name beside it and reports the start)
inline constexpr std::string_view kNoAssemblerError =
    "\x83\x41\x83\x5a\x83\x93\x83\x75\x83\x89 %s \x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1";

/// "ウィンドウ %s を作成できません" (the system has no window to give, as
/// when it is out of window handles)
inline constexpr std::string_view kWindowCreateError =
    "\x83\x45\x83\x42\x83\x93\x83\x68\x83\x45 %s \x82\xf0\x8d\xec\x90\xac\x82\xc5\x82\xab\x82\xdc\x82\xb9"
    "\x82\xf1";
/// "フォーム記述を読み込めません (%s)", with what is wrong with the window's
/// description in place of "%s"
inline constexpr std::string_view kFormDescriptionError =
    "\x83\x74\x83\x48\x81\x5b\x83\x80\x8b\x4c\x8f\x71\x82\xf0\x93\xc7\x82\xdd\x8d\x9e\x82\xdf\x82\xdc"
    "\x82\xb9\x82\xf1 (%s)";

/// "ファイル %s はビルド中に変更されました" (the Windows program keeps
/// others from writing a song while it rewrites it, and never raises it)
inline constexpr std::string_view kSongChangedError =
    "\x83\x74\x83\x40\x83\x43\x83\x8b %s \x82\xcd\x83\x72\x83\x8b\x83\x68\x92\x86\x82\xc9\x95\xcf\x8d\x58\x82\xb3"
    "\x82\xea\x82\xdc\x82\xb5\x82\xbd";

/// "フォルダ %s にファイルを作成できません": the file beside a song that
/// holds its new text, or its old one while the new one goes into it, could
/// not be made in its folder (the Windows program never raises it)
inline constexpr std::string_view kFolderCreateError =
    "\x83\x74\x83\x48\x83\x8b\x83\x5f %s \x82\xc9\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xf0\x8d\xec\x90\xac\x82\xc5"
    "\x82\xab\x82\xdc\x82\xb9\x82\xf1";

/// "フォルダ %s のファイルへの書き込みエラー": the new text could not be
/// written to the file beside the song (the Windows program never raises it)
inline constexpr std::string_view kFolderWriteError =
    "\x83\x74\x83\x48\x83\x8b\x83\x5f %s \x82\xcc\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xd6\x82\xcc\x8f\x91\x82\xab"
    "\x8d\x9e\x82\xdd\x83\x47\x83\x89\x81\x5b";

/// The texts of one kind.
struct MessageTexts {
    /// The Windows program's text, Shift-JIS, with "%s" for the name.
    std::string_view windows;
    /// The Linux program's English text, with "%1" for the name: the source
    /// text of its translations (context kTranslationContext).
    const char* english;
    /// The same followed by the system's reason as "%2"; null for the kinds
    /// that carry none of the system's.
    const char* englishWithReason;
};

/// The English text of a reason of our own (file_condition.h), also the
/// source text of its translations (context kTranslationContext).
const char* ConditionText(FileCondition condition);

/// The translations' context of MessageTexts::english.
inline constexpr char kTranslationContext[] = "Messages";

/// The texts of `kind`.
MessageTexts TextsOf(MessageKind kind);

/// Walks `message` once, in order: each run of words between its holes goes
/// to `words`, each hole to `hole` with its number: "%s" and "%1" are hole
/// 1, "%2" hole 2. What fills a hole is never read as words again, so a
/// "%2" in a file's name stays as it is. The one way a name is put into a
/// message.
template <typename Words, typename Hole>
void ForEachPiece(std::string_view message, Words words, Hole hole) {
    std::size_t from = 0;
    for (std::size_t at = message.find('%'); at != std::string_view::npos; at = message.find('%', at + 1)) {
        const char mark = at + 1 < message.size() ? message[at + 1] : '\0';
        if (mark != 's' && mark != '1' && mark != '2') continue;
        words(message.substr(from, at - from));
        hole(mark == '2' ? 2 : 1);
        from = at + 2;
        ++at;
    }
    words(message.substr(from));
}

/// The message with `first` in place of its hole 1 and `second` of hole 2.
std::string WithParts(std::string_view message, std::string_view first, std::string_view second = {});

/// The message with `path` in place of its "%s".
inline std::string WithPath(std::string_view message, std::string_view path) { return WithParts(message, path); }

}  // namespace messages
