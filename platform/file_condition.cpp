// The reasons of our own for a file error, and the C library's last one
// (LastErrno) as an error code.
#include "file_condition.h"

#include <cerrno>

#include "messages.h"

namespace {

class FileConditionCategoryImpl : public std::error_category {
public:
    const char* name() const noexcept override { return "file condition"; }
    std::string message(int code) const override { return messages::ConditionText(static_cast<FileCondition>(code)); }
};

}  // namespace

const std::error_category& FileConditionCategory() noexcept {
    static const FileConditionCategoryImpl category;
    return category;
}

std::error_code LastErrno() noexcept { return {errno, std::generic_category()}; }
