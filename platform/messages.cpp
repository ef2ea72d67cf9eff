// The library's messages, one table for every window, and filling them in.
#include "messages.h"

#include "file_condition.h"

// Marks the Linux texts for Qt's lupdate, which reads this file as it reads
// the Qt program's own; the core is built without Qt.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(context, text) text
#endif

namespace messages {

// The one table of the messages: a kind left out is a compiler warning.
MessageTexts TextsOf(MessageKind kind) {
    // Every text is a string literal, so the views and pointers returned stay valid for the whole
    // run. The English wording is also the key of its translations: changing a word here leaves
    // the translated entry unmatched.
    switch (kind) {
        case MessageKind::FileOpen:
            return {kFileOpenError, QT_TRANSLATE_NOOP("Messages", "Cannot open file %1"),
                    QT_TRANSLATE_NOOP("Messages", "Cannot open file %1: %2")};
        case MessageKind::FileCreate:
            return {kFileCreateError, QT_TRANSLATE_NOOP("Messages", "Cannot create file %1"),
                    QT_TRANSLATE_NOOP("Messages", "Cannot create file %1: %2")};
        case MessageKind::Exec:
            return {kExecError, QT_TRANSLATE_NOOP("Messages", "Cannot run %1"),
                    QT_TRANSLATE_NOOP("Messages", "Cannot run %1: %2")};
        // The subject here is where the search was made, not a file that failed, and there is no
        // system reason to add, hence the null third text.
        case MessageKind::NoAssembler:
            return {kNoAssemblerError,
                    QT_TRANSLATE_NOOP("Messages",
                                      "Cannot find the assembler: looked for rasm and rasm.exe in %1 and for rasm "
                                      "in PATH; install rasm, for instance in /usr/local/bin"),
                    nullptr};
        case MessageKind::NulByte:
            return {kNulByteError, QT_TRANSLATE_NOOP("Messages", "Cannot read the file %1: it contains NUL bytes"),
                    nullptr};
        case MessageKind::NotText:
            return {kNotTextError,
                    QT_TRANSLATE_NOOP("Messages", "Cannot build the file %1: it is not text, so it is no song source"),
                    nullptr};
        // The Windows text has no "%s", so filling it in returns it unchanged and the path shows
        // only in the English texts. The same holds for Write.
        case MessageKind::Read:
            return {kReadError, QT_TRANSLATE_NOOP("Messages", "Error reading from the file %1"),
                    QT_TRANSLATE_NOOP("Messages", "Error reading from the file %1: %2")};
        case MessageKind::Write:
            return {kWriteError, QT_TRANSLATE_NOOP("Messages", "Error writing to the file %1"),
                    QT_TRANSLATE_NOOP("Messages", "Error writing to the file %1: %2")};
        case MessageKind::WindowCreate:
            return {kWindowCreateError, QT_TRANSLATE_NOOP("Messages", "Cannot create the window %1"), nullptr};
        case MessageKind::SongChanged:
            return {kSongChangedError,
                    QT_TRANSLATE_NOOP("Messages", "Left %1 as it is: it changed while it was being built"), nullptr};
        // The subject is the folder of the song, not the song itself; the POSIX code passes "./"
        // when the path names no folder.
        case MessageKind::FolderCreate:
            return {kFolderCreateError, QT_TRANSLATE_NOOP("Messages", "Cannot create a file in the folder %1"),
                    QT_TRANSLATE_NOOP("Messages", "Cannot create a file in the folder %1: %2")};
        case MessageKind::FolderWrite:
            return {kFolderWriteError, QT_TRANSLATE_NOOP("Messages", "Error writing to a file in the folder %1"),
                    QT_TRANSLATE_NOOP("Messages", "Error writing to a file in the folder %1: %2")};
        // Hole 1 takes the description of what is wrong, given by FormDescriptionError, rather
        // than a name.
        case MessageKind::FormDescription:
            return {kFormDescriptionError, QT_TRANSLATE_NOOP("Messages", "Cannot read the window description (%1)"),
                    nullptr};
    }
    return {};  // not reached: every kind has its case
}

const char* ConditionText(FileCondition condition) {
    // Without a default label the compiler can point out a condition added to the enum but not
    // here.
    switch (condition) {
        case FileCondition::NotRegularFile:
            return QT_TRANSLATE_NOOP("Messages", "Not a regular file");
        case FileCondition::ShrankWhileRead:
            return QT_TRANSLATE_NOOP("Messages", "The file got shorter while it was read");
        case FileCondition::NoLocalName:
            return QT_TRANSLATE_NOOP("Messages", "Not the name of a local file");
    }
    return "";  // not reached: every condition has its case
}

// "Cannot open file %1: %2" with "a%2.txt" and "denied" gives "Cannot open file a%2.txt: denied".
// With `second` left empty hole 2 simply vanishes and the ": " before it stays, so a message
// without a reason needs the shorter text.
std::string WithParts(std::string_view message, std::string_view first, std::string_view second) {
    std::string text;
    // Both callbacks append to the same string, which comes out right because the pieces arrive in
    // message order. Searching Shift-JIS text for "%" byte by byte works since no second byte of
    // that code has its value.
    ForEachPiece(
        message, [&text](std::string_view words) { text += words; },
        [&](int hole) { text += hole == 1 ? first : second; });
    return text;
}

}  // namespace messages
