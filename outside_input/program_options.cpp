// The Linux program's options, through glibc's getopt_long.
#include "program_options.h"

#include <getopt.h>
#include <libintl.h>

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "c_string_vector.h"
#include "locale_text.h"
#include "quoted_name.h"

namespace {

// Long options without a short form get values no character has.
enum : int { kVersion = 0x100, kWait, kErrorBox };

constexpr option kLongOptions[] = {{"help", no_argument, nullptr, 'h'},
                                   {"version", no_argument, nullptr, kVersion},
                                   {"wait", no_argument, nullptr, kWait},
                                   {"error-box", no_argument, nullptr, kErrorBox},
                                   {nullptr, 0, nullptr, 0}};

// Stands for the program's name in a catalogue's words, so that the name
// and whatever the catalogue puts after it ("%s: ", "%s : " in French,
// "%s：") can be cut, however they are written.
constexpr char kProgramMark[] = "\x01";

// `text` from its program mark on, without the mark and the blanks and
// colons the catalogue puts after it: ASCII ones, the full-width colon and
// the no-break spaces, in UTF-8.
std::string WithoutProgram(std::string text) {
    const std::size_t at = text.find(kProgramMark[0]);
    if (at == std::string::npos) return text;
    std::size_t end = at + 1;
    for (bool more = true; more;) {
        more = false;
        for (const std::string_view separator : {" ", ":", "\t", "\xEF\xBC\x9A", "\xC2\xA0", "\xE2\x80\xAF"}) {
            if (text.compare(end, separator.size(), separator) != 0) continue;
            end += separator.size();
            more = true;
        }
    }
    text.erase(0, end);
    return text;
}

// One of getopt's own messages, from glibc's translations, without its
// "program: " in front and its line end: the program writes those itself.
// What the user typed goes in with its unprintable bytes escaped, so that
// the message stays one line.
template <typename... Parts>
std::string GetoptMessage(const char* words, const Parts&... parts) {
    const char* translated = dgettext("libc", words);
    const int length = std::snprintf(nullptr, 0, translated, kProgramMark, parts...);
    if (length < 0) return std::string();
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), translated, kProgramMark, parts...);
    text.resize(static_cast<std::size_t>(length));
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return WithoutProgram(FromLocaleEncoding(text));
}

// The long options whose names begin with `name` (the text of "--name"
// or "--name=value" before any '='), as getopt_long matches them.
std::vector<const option*> Matching(std::string_view name) {
    std::vector<const option*> found;
    for (const option& known : kLongOptions) {
        if (known.name == nullptr) continue;
        if (std::string_view(known.name) == name) return {&known};
        if (std::string_view(known.name).rfind(name, 0) == 0) found.push_back(&known);
    }
    return found;
}

// The words for what getopt refused: `optionValue` is its optopt (0 for
// a long option it does not know, `argument`), `argument` the argument.
std::string RefusalOf(const std::string& argument, int optionValue) {
    if (optionValue == 0) {
        const std::string rest = argument.substr(std::min<std::size_t>(2, argument.size()));
        const std::vector<const option*> matching = Matching(std::string_view(rest).substr(0, rest.find('=')));
        if (matching.size() > 1) {
            // Its words, then each possibility as getopt lists them.
            std::string text =
                GetoptMessage("%s: option '%s%s' is ambiguous; possibilities:", "--", EscapedText(rest).c_str());
            for (const option* possible : matching) text += std::string(" '--") + possible->name + "'";
            return text;
        }
        return GetoptMessage("%s: unrecognized option '%s%s'\n", "--", EscapedText(rest).c_str());
    }
    for (const option& known : kLongOptions)
        if (known.name != nullptr && known.val == optionValue)
            return GetoptMessage("%s: option '%s%s' doesn't allow an argument\n", "--", known.name);
    // The option's character goes in through a stand-in, for it may need
    // more than one character to be shown.
    std::string text = GetoptMessage("%s: invalid option -- '%c'\n", '\x01');
    const std::size_t at = text.find('\x01');
    if (at != std::string::npos) text.replace(at, 1, EscapedText(std::string(1, static_cast<char>(optionValue))));
    return text;
}

// getopt's view of the arguments, after the program's name: writable
// copies it may reorder.
CStringVector ArgumentVector(const std::vector<std::string>& arguments) {
    std::vector<std::string> texts{"zelq-conv"};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    return CStringVector(std::move(texts));
}

}  // namespace

ProgramOptions ParseProgramOptions(const std::vector<std::string>& arguments) {
    ProgramOptions options;
    CStringVector vector = ArgumentVector(arguments);
    char** argv = vector.Data();
    optind = 0;  // glibc: start afresh, reading POSIXLY_CORRECT again
    opterr = 0;  // the messages are the caller's to write
    while (true) {
        const int got = getopt_long(vector.Count(), argv, "h", kLongOptions, nullptr);
        if (got == -1) break;
        switch (got) {
            case 'h':
                options.action = ProgramOptions::Action::Help;
                return options;
            case kVersion:
                options.action = ProgramOptions::Action::Version;
                return options;
            case kWait:
                options.wait = true;
                break;
            case kErrorBox:
                options.errorBox = true;
                break;
            default: {
                // A refused long option has been stepped over: it is the one before optind.
                const std::string argument = optopt == 0 && optind >= 1 ? argv[optind - 1] : "";
                options.action = ProgramOptions::Action::UsageError;
                options.error = RefusalOf(argument, optopt);
                return options;
            }
        }
    }
    for (int i = optind; i < vector.Count(); ++i) options.files.emplace_back(argv[i]);
    if (!options.files.empty()) options.action = ProgramOptions::Action::Build;
    if (options.wait && options.files.empty()) options.action = ProgramOptions::Action::UsageError;
    return options;
}
