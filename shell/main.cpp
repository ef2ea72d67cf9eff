// The program's entry: the application, its main window, the message loop.
// Errors of the command-line build end here, in the error box.
#include <windows.h>

#include "application_win32.h"
#include "caught_error.h"
#include "main_form.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    try {
        Application->Initialize();
        Application->CreateForm(Form1);
        Application->Run();
    } catch (...) {
        WithCaughtError([](const Exception& error) { Application->ShowException(error); });
    }
    return 0;
}
