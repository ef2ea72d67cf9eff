// Text between the locale's encoding and UTF-8.
#include "locale_text.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <cstring>
#include <optional>

namespace {

// The locale's encoding when text must be converted to or from it.
std::optional<std::string> OtherEncoding() {
    const char* codeset = nl_langinfo(CODESET);
    // ANSI_X3.4-1968 is glibc's name for plain ASCII, the codeset of the C locale; nullopt makes
    // both callers hand their text back unchanged.
    if (codeset == nullptr || std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "ANSI_X3.4-1968") == 0)
        return std::nullopt;
    return std::string(codeset);
}

class Converter {
public:
    Converter(const std::string& to, const std::string& from) : handle_(iconv_open(to.c_str(), from.c_str())) {}
    ~Converter() {
        if (Valid()) iconv_close(handle_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    // iconv_open reports failure as (iconv_t)-1, not as null; Convert needs a handle that passed
    // this test.
    bool Valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

    // The converted text; with `lenient`, a character that does not convert
    // is written as '?', else the conversion fails.
    std::optional<std::string> Convert(const std::string& text, bool lenient) {
        std::string out;
        char* in = const_cast<char*>(text.data());
        std::size_t inLeft = text.size();
        char buffer[4096];
        while (true) {
            char* to = buffer;
            std::size_t toLeft = sizeof buffer;
            const std::size_t done = inLeft > 0 ? iconv(handle_, &in, &inLeft, &to, &toLeft)
                                                : iconv(handle_, nullptr, nullptr, &to, &toLeft);
            // Taken before the result is looked at: when iconv stops early it has still written
            // what it converted so far and moved `in` past it.
            out.append(buffer, static_cast<std::size_t>(to - buffer));
            if (done != static_cast<std::size_t>(-1)) {
                if (inLeft == 0) return out;
                continue;
            }
            // Only the buffer was full; it has just been emptied, so the next pass goes on from
            // `in`.
            if (errno == E2BIG) continue;
            // With no input left there is no byte to step over, and --inLeft below would wrap
            // around.
            if (!lenient || inLeft == 0) return std::nullopt;
            out += '?';
            // Past the whole UTF-8 sequence that did not convert.
            do {
                // At least one byte goes, so the loop advances. For Latin-1, the euro sign E2 82
                // AC stops at E2, becomes one '?', and 82 and AC are skipped as continuation
                // bytes.
                ++in;
                --inLeft;
            } while (inLeft > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80);
        }
    }

private:
    iconv_t handle_;
};

}  // namespace

std::string ToLocaleEncoding(const std::string& utf8) {
    const std::optional<std::string> codeset = OtherEncoding();
    if (!codeset) return utf8;
    Converter converter(*codeset, "UTF-8");
    if (!converter.Valid()) return utf8;
    return converter.Convert(utf8, true).value_or(utf8);
}

std::string FromLocaleEncoding(const std::string& bytes) {
    const std::optional<std::string> codeset = OtherEncoding();
    if (!codeset) return bytes;
    Converter converter("UTF-8", *codeset);
    if (!converter.Valid()) return bytes;
    return converter.Convert(bytes, false).value_or(bytes);
}

bool WritableInLocaleEncoding(const std::string& utf8) {
    // UTF-8 and ASCII need different answers here, so OtherEncoding, which gives nullopt for both,
    // cannot serve.
    const char* codeset = nl_langinfo(CODESET);
    if (codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0) return true;
    if (codeset == nullptr || std::strcmp(codeset, "ANSI_X3.4-1968") == 0) {
        for (const char byte : utf8)
            if (static_cast<unsigned char>(byte) >= 0x80) return false;
        return true;
    }
    Converter converter(codeset, "UTF-8");
    // A converter that cannot be opened means no here, though ToLocaleEncoding then returns its
    // text unchanged.
    return converter.Valid() && converter.Convert(utf8, false).has_value();
}
