// Runs a fuzz target once over every file of the folders or files named on
// its command line, in name order, without the fuzzing engine: the saved
// inputs are replayed as a plain test.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_check.h"

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> InputsIn(const fs::path& where) {
    std::vector<fs::path> inputs;
    if (fs::is_directory(where)) {
        for (const auto& entry : fs::directory_iterator(where))
            if (entry.is_regular_file()) inputs.push_back(entry.path());
    } else {
        inputs.push_back(where);
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

std::string ContentOf(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t runs = 0;
    for (int i = 1; i < argc; ++i) {
        if (!fs::exists(argv[i])) {
            std::cerr << argv[i] << ": no such file or folder\n";
            return 1;
        }
        for (const auto& input : InputsIn(argv[i])) {
            const std::string bytes = ContentOf(input);
            std::cerr << "replaying " << input.string() << " (" << bytes.size() << " bytes)\n";
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
            ++runs;
        }
    }
    std::cout << runs << " inputs replayed\n";
    return runs == 0 ? 1 : 0;
}
