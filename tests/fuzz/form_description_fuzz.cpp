// Fuzzes the form description parser, seeded with the program's own window
// description. Invariants:
// - any text either parses or raises FormDescriptionError, nothing else;
// - a parsed description nests no deeper than the parser allows, and its
//   values read as numbers or sets or fail with FormDescriptionError.
#include <exception>

#include "form_description.h"
#include "fuzz_check.h"

namespace {

int Depth(const FormObject& object) {
    int deepest = 0;
    for (const auto& child : object.children) deepest = std::max(deepest, Depth(child));
    return deepest + 1;
}

void ReadValues(const FormObject& object) {
    for (const char* property : {"Left", "Caption", "BorderIcons", "Font.Style"}) {
        if (!object.Has(property)) continue;
        try {
            object.Int(property);
        } catch (const FormDescriptionError&) {
        }
        try {
            object.Members(property);
        } catch (const FormDescriptionError&) {
        }
    }
    for (const auto& child : object.children) ReadValues(child);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const FormObject form = ParseFormDescription(BytesOf(data, size));
        FUZZ_CHECK(Depth(form) <= kMaxFormDepth);
        ReadValues(form);
    } catch (const FormDescriptionError&) {
    } catch (const std::exception&) {
        const bool onlyFormDescriptionErrorsLeaveTheParser = false;
        FUZZ_CHECK(onlyFormDescriptionErrorsLeaveTheParser);
    }
    return 0;
}
