/*
 * Adapts LaunchAssembler to the AssemblerStart interface through one shared object, created at the
 * first DetachedStart call.
 */
#include "song_build.h"

namespace {

class DetachedAssemblerStart : public AssemblerStart {
public:
    void Start(const std::string& assemblerPath, const std::string& path) override {
        LaunchAssembler(assemblerPath, path);
    }
};

}  // namespace

AssemblerStart& DetachedStart() {
    static DetachedAssemblerStart start;
    return start;
}
