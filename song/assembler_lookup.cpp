// Where each program finds its assembler: beside it, then on PATH.
#include "assembler_lookup.h"

#include <cstdlib>
#include <filesystem>

#include "exceptions.h"
#include "file_paths.h"
#include "module_path.h"
#include "program_file.h"

namespace {

// `name` in the first absolute folder of `folders` (a PATH value) that holds
// it as a program; empty when none does.
std::string OnSearchPath(std::string_view folders, std::string_view name) {
    while (!folders.empty()) {
        const std::size_t colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        folders.remove_prefix(colon == std::string_view::npos ? folders.size() : colon + 1);
        // An empty or relative entry would mean wherever the program was
        // started: a file there must not be taken for the assembler.
        if (folder.empty() || folder.front() != '/') continue;
        std::string candidate = std::string(folder) + (folder.back() == '/' ? "" : "/") + std::string(name);
        if (IsProgramFile(candidate)) return candidate;
    }
    return std::string();
}

}  // namespace

std::string FindAssembler(const AssemblerRule& rule, const std::string& executable, const char* searchPath) {
    // Without a folder, "beside" would be a bare name: the current folder.
    const std::string programFolder = ExtractFilePath(executable);
    if (!programFolder.empty()) {
        for (const std::string_view name : {rule.name, rule.otherName}) {
            if (name.empty()) continue;
            std::string beside = programFolder + std::string(name);
            if (IsProgramFile(beside)) return beside;
        }
    }
    if (rule.searchPath) {
        std::string found = OnSearchPath(searchPath != nullptr ? searchPath : "", rule.name);
        if (!found.empty()) return found;
    }
    if (programFolder.empty()) throw EExecError(std::string(rule.name));
    if (!rule.missingIsError) return programFolder + std::string(rule.name);
    // One that is there but cannot run is started all the same: its start
    // gives the system's reason.
    for (const std::string_view name : {rule.name, rule.otherName}) {
        std::string beside = programFolder + std::string(name);
        std::error_code ignored;
        if (!name.empty() && std::filesystem::exists(beside, ignored)) return beside;
    }
    const std::string folder =
        programFolder.size() > 1 ? programFolder.substr(0, programFolder.size() - 1) : programFolder;
    throw Exception(MessageKind::NoAssembler, folder);
}

std::string FindAssembler(const AssemblerRule& rule) {
    return FindAssembler(rule, ModuleFileName(), rule.searchPath ? std::getenv("PATH") : nullptr);
}
