// Splitting file names at their separators, double-byte aware.
#pragma once

#include <string>
#include <string_view>

#include "lead_bytes.h"

/// The characters that end a directory part of a path; the first is the
/// one a path is written with.
struct PathSyntax {
    std::string_view separators;
    /// True where the dots a name begins with are part of the name, never
    /// the start of an extension (".profile" is a name, not an extension).
    bool leadingDotsInName = false;
};

inline constexpr PathSyntax kWindowsPaths{"\\:", false};
inline constexpr PathSyntax kPosixPaths{"/", true};

/// The path syntax of the system the program runs on.
const PathSyntax& NativePaths();

/// Index of the last character of `path` that is one of `delimiters`, a
/// second byte of a double-byte character never counting; npos if none.
std::size_t LastDelimiter(std::string_view delimiters, std::string_view path, const LeadBytes& leads);

/// The directory part of `path`, up to and including its last separator;
/// empty when it has none.
std::string ExtractFilePath(std::string_view path, const PathSyntax& syntax, const LeadBytes& leads);
std::string ExtractFilePath(std::string_view path);

/// `path` with the extension of its last component replaced by `extension`
/// (which may be empty, to remove it). Under a syntax whose leading dots
/// belong to the name, a component made of dots and one word (".hidden",
/// "...asm") has no extension, so the result never names a folder.
std::string ChangeFileExt(std::string_view path, std::string_view extension, const PathSyntax& syntax,
                          const LeadBytes& leads);
std::string ChangeFileExt(std::string_view path, std::string_view extension);
