// Reading a form description: objects, their properties and children.
#include "form_description.h"

#include <charconv>

namespace {

// Turns the text of a form description into a tree of FormObjects and reads typed values out of
// it. Parser goes through the text once, line by line: ObjectHeader starts an object, and Body
// collects its properties and calls itself for each nested object until the matching "end".
// Property values are stored as text; Int and Members interpret them only when asked, so a
// malformed number or set shows up at that point and not while parsing. Errors are thrown as
// FormDescriptionError.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// 'it''s' -> it's: a quotation mark inside a string is doubled, and the
// string ends with the mark that is not.
std::string Unquote(std::string_view value, int lineNumber) {
    const auto fail = [lineNumber](const char* why) {
        throw FormDescriptionError("line " + std::to_string(lineNumber) + ": " + why);
    };
    std::string text;
    // Starts at 1 because the caller has seen the opening mark at 0. A lone mark thus ends as
    // unterminated, while two marks give an empty string.
    for (std::size_t i = 1;; ++i) {
        if (i >= value.size()) fail("unterminated string");
        if (value[i] != '\'') {
            text += value[i];
        } else if (i + 1 == value.size()) {
            return text;
        } else if (value[i + 1] == '\'') {
            text += '\'';
            // Skips the second mark of the pair, which would otherwise be taken for the end of the
            // string.
            ++i;
        } else {
            fail("text after the end of a string");
        }
    }
}

// Holds only a view of the text, which must outlive the parser; the objects it builds own copies
// of their strings.
class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    FormObject Parse() {
        const std::string_view first = NextLine();
        if (first.empty()) throw FormDescriptionError("empty description");
        FormObject root = ObjectHeader(first);
        Body(root, 1);
        // NextLine passes over blank lines, so trailing blank space is accepted and anything else
        // after the root's "end" is an error.
        if (!Trim(NextLine()).empty() || at_ < text_.size()) Fail("text after the last end");
        return root;
    }

private:
    // The next line that is not blank; empty at the end of the text.
    std::string_view NextLine() {
        while (at_ < text_.size()) {
            const auto end = text_.find('\n', at_);
            const auto stop = end == std::string_view::npos ? text_.size() : end;
            const std::string_view line = Trim(text_.substr(at_, stop - at_));
            // Steps over the newline. After a last line without one, at_ ends up one past the
            // size, which is why the loop tests with "<".
            at_ = stop + 1;
            // Blank lines count too, so that error messages give the line's real place in the
            // text.
            ++line_;
            if (!line.empty()) return line;
        }
        return {};
    }

    [[noreturn]] void Fail(const std::string& why) const {
        throw FormDescriptionError("line " + std::to_string(line_) + ": " + why);
    }

    FormObject ObjectHeader(std::string_view line) {
        if (line.substr(0, 7) != "object ") Fail("expected an object");
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) Fail("expected name: class");
        FormObject object;
        // The first seven characters are "object " and hold no colon, so colon is at least 7 and
        // the length cannot wrap.
        object.name = std::string(Trim(line.substr(7, colon - 7)));
        object.className = std::string(Trim(line.substr(colon + 1)));
        return object;
    }

    // `depth` counts the objects open, this one included.
    void Body(FormObject& object, int depth) {
        // Bounds the recursion, so that deeply nested input raises an error instead of exhausting
        // the stack.
        if (depth > kMaxFormDepth) Fail("objects nested deeper than " + std::to_string(kMaxFormDepth));
        for (;;) {
            const std::string_view line = NextLine();
            // NextLine gives an empty line only when the text has run out, so this object was
            // never closed.
            if (line.empty()) Fail("missing end of " + object.name);
            if (line == "end") return;
            if (line.substr(0, 7) == "object ") {
                object.children.push_back(ObjectHeader(line));
                // The reference into children stays valid during the call, because the nested Body
                // adds only to the child's own children.
                Body(object.children.back(), depth + 1);
                continue;
            }
            // Splits at the first "=", so a value may contain more of them: Caption = 'a=b' keeps
            // a=b.
            const auto equals = line.find('=');
            if (equals == std::string_view::npos) Fail("expected property = value");
            const std::string_view value = Trim(line.substr(equals + 1));
            object.Set(std::string(Trim(line.substr(0, equals))),
                       !value.empty() && value.front() == '\'' ? Unquote(value, line_) : std::string(value));
        }
    }

    std::string_view text_;
    std::size_t at_ = 0;
    int line_ = 0;
};

}  // namespace

const std::string& FormObject::Value(const std::string& property) const {
    const auto found = properties_.find(property);
    if (found == properties_.end()) throw FormDescriptionError(name + " has no " + property);
    return found->second;
}

int FormObject::Int(const std::string& property) const {
    const std::string& text = Value(property);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "12px" stops at "p" and is refused, as are an empty
    // value, a leading "+" and a number too large for int.
    if (error != std::errc() || end != text.data() + text.size())
        throw FormDescriptionError(name + "." + property + " is no number: " + text);
    return value;
}

std::vector<std::string> FormObject::Members(const std::string& property) const {
    const std::string_view text = Trim(Value(property));
    // The size test comes first because front() and back() need a text that is not empty.
    if (text.size() < 2 || text.front() != '[' || text.back() != ']')
        throw FormDescriptionError(name + "." + property + " is no set");
    std::vector<std::string> members;
    std::string_view rest = text.substr(1, text.size() - 2);
    // "[a, b]" gives "a" and "b", and "[]" gives no members. A comma at the end adds nothing, but
    // "[a,,b]" has an empty member in the middle.
    while (!Trim(rest).empty()) {
        const auto comma = rest.find(',');
        members.emplace_back(Trim(rest.substr(0, comma)));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return members;
}

// Looks at direct children only and gives the first of that name, or null. The pointer goes into
// children, so it holds only while that vector is unchanged.
const FormObject* FormObject::Child(const std::string& childName) const {
    for (const auto& child : children)
        if (child.name == childName) return &child;
    return nullptr;
}

FormObject ParseFormDescription(std::string_view text) { return Parser(text).Parse(); }
