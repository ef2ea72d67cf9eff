// The error a catch block handles, as the library's exception.
#pragma once

#include <string>

#include "exceptions.h"

/// For a catch block: calls `use` with the exception being handled, or with
/// an empty message when it is none of the library's (nothing more can be
/// said of it).
template <typename Use>
void WithCaughtError(Use&& use) {
    try {
        throw;
    } catch (const Exception& error) {
        use(error);
    } catch (...) {
        use(Exception(std::string()));
    }
}
