// The main window: a label that shows the file being built, a drop target
// for song sources, and the one-file command-line mode.
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <string>

#include "application_win32.h"
#include "exact_names_win32.h"
#include "song_build.h"

class TForm1 : public TForm, private StatusText {
public:
    /// With exactly one argument on the command line, builds that file and
    /// asks the application to end; then accepts dropped files.
    explicit TForm1(TApplication* owner);

    TLabel* Label1;

protected:
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void HandleDroppedFiles(HDROP drop);
    void CompileNamed(const ExactName& name);
    static std::string AssemblerPath();
    void SetStatusText(const std::string& text) override;
};

extern TForm1* Form1;
