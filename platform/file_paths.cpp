// ExtractFilePath and ChangeFileExt, in a system's path syntax.
#include "file_paths.h"

// Splits paths at separators and dots, with the syntax and the lead bytes passed in or taken from
// the running system. Both ExtractFilePath and ChangeFileExt rest on LastDelimiter, which searches
// from the end and passes over trail bytes, since these can have the same value as a backslash.
const PathSyntax& NativePaths() {
#ifdef _WIN32
    return kWindowsPaths;
#else
    return kPosixPaths;
#endif
}

std::size_t LastDelimiter(std::string_view delimiters, std::string_view path, const LeadBytes& leads) {
    // The test comes before the decrement, so the unsigned index reaches 0 without wrapping and an
    // empty path is never indexed.
    for (std::size_t i = path.size(); i-- > 0;) {
        if (delimiters.find(path[i]) != std::string_view::npos && !leads.IsTrailByte(path, i)) return i;
    }
    return std::string_view::npos;
}

std::string ExtractFilePath(std::string_view path, const PathSyntax& syntax, const LeadBytes& leads) {
    const std::size_t at = LastDelimiter(syntax.separators, path, leads);
    // The separator stays, so "C:a.txt" gives "C:" and a bare "a.txt" gives an empty string.
    return at == std::string_view::npos ? std::string() : std::string(path.substr(0, at + 1));
}

std::string ExtractFilePath(std::string_view path) {
    return ExtractFilePath(path, NativePaths(), LeadBytes::Current());
}

std::string ChangeFileExt(std::string_view path, std::string_view extension, const PathSyntax& syntax,
                          const LeadBytes& leads) {
    std::string delimiters(syntax.separators);
    delimiters += '.';
    // Separators are searched along with the dot, so in "dir.d/song" the slash is found first and
    // the folder's dot is no extension.
    const std::size_t at = LastDelimiter(delimiters, path, leads);
    bool hasExtension = at != std::string_view::npos && path[at] == '.';
    if (hasExtension && syntax.leadingDotsInName) {
        // Only dots between the last separator and this one: they begin the name.
        const std::size_t separator = LastDelimiter(syntax.separators, path.substr(0, at), leads);
        const std::size_t nameStart = separator == std::string_view::npos ? 0 : separator + 1;
        // For "...asm" the last dot is at 2 and only ".." precedes it, so there is no extension;
        // in ".a.txt" the "a" makes ".txt" one.
        hasExtension = path.substr(nameStart, at - nameStart).find_first_not_of('.') != std::string_view::npos;
    }
    std::string result(hasExtension ? path.substr(0, at) : path);
    // The extension is appended as given, so it must bring its own dot.
    result += extension;
    return result;
}

std::string ChangeFileExt(std::string_view path, std::string_view extension) {
    return ChangeFileExt(path, extension, NativePaths(), LeadBytes::Current());
}
