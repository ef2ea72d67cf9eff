#include "messages.h"

namespace messages {

std::string WithPath(std::string_view message, std::string_view path) {
    std::string text(message);
    const auto at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, path);
    return text;
}

}  // namespace messages
