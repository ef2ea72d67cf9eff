// Strings as exec and getopt take them: an array of writable C strings
// ended by a null pointer, over copies the vector owns.
#pragma once

#include <string>
#include <utility>
#include <vector>

class CStringVector {
public:
    explicit CStringVector(std::vector<std::string> texts) : texts_(std::move(texts)) {
        for (std::string& text : texts_) pointers_.push_back(text.data());
        pointers_.push_back(nullptr);
    }
    CStringVector(const CStringVector&) = delete;  // the pointers are into its own copies
    CStringVector& operator=(const CStringVector&) = delete;

    int Count() const { return static_cast<int>(texts_.size()); }
    char** Data() { return pointers_.data(); }
    char* const* Data() const { return pointers_.data(); }

private:
    std::vector<std::string> texts_;
    std::vector<char*> pointers_;
};
