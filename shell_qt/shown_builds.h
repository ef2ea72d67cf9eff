// The window's way of starting the assembler: as a child whose output and
// end the output view shows, never waited for. The builds outlive a closed
// window: the program waits for them before it ends.
#pragma once

#include <QObject>
#include <functional>
#include <map>
#include <memory>

#include "assembler_run.h"
#include "song_build.h"

class OutputView;

class ShownBuilds : public QObject, public AssemblerStart {
    Q_OBJECT

public:
    explicit ShownBuilds(OutputView& view, QObject* parent = nullptr);

    StartResult Start(const AssemblerCommand& command) override;

    int Running() const { return running_; }
    /// Runs the event loop until no build runs.
    void WaitForAll();

signals:
    void AllEnded();
    /// A build's closing line is shown.
    void BuildEnded(const QString& closing);

private:
    struct Build {
        int section;
        std::string path;
        long long started;  // seconds since the epoch
        AssemblerRun* run;
    };
    void Ended(int id, const ChildExit& exit) noexcept;
    QString ClosingLine(const Build& build, const ChildExit& exit) const;

    OutputView& view_;
    std::map<int, Build> builds_;
    int nextId_ = 0;
    int running_ = 0;
};
