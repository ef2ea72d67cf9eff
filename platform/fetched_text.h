// Text a system call writes into a buffer of the caller's, fetched whole
// however long it is.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

/// The text `fetch` writes: fetch(buffer, size) gives the text's length
/// when it fit (less than `size`), at least `size` when it did not (where
/// the system says so, the size it needs), or a negative number (or 0,
/// with `emptyIsFailure`) when the call failed, and then the text is empty.
/// The buffer grows until the text fits, since a name may change in between.
template <typename Fetch>
std::string FetchedText(Fetch fetch, std::size_t first, bool emptyIsFailure) {
    std::string text(first, '\0');
    for (;;) {
        const long long length = fetch(text.data(), text.size());
        if (length < 0 || (length == 0 && emptyIsFailure)) return std::string();
        const auto fetched = static_cast<std::size_t>(length);
        if (fetched < text.size()) {
            text.resize(fetched);
            return text;
        }
        text.assign(std::max(fetched, 2 * text.size()), '\0');
    }
}
