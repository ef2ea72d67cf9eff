// How the Linux program reports an error: a line on standard error, and the
// error box when no terminal shows that line.
#pragma once

#include <string>

class QWidget;

/// Writes "zelq-conv: <message>" and a line end to standard error.
void WriteErrorLine(const std::string& message);

/// The text of the error box for `message`: its closing period added.
std::string ErrorBoxText(const std::string& message);

/// The error box: a modal message box with the error icon, the text of
/// ErrorBoxText, one OK button, titled "zelq-conv". Returns when it is closed.
void ShowErrorBox(QWidget* parent, const std::string& message);

/// True when standard error is a terminal, where the user reads the line.
bool ErrorsReachATerminal();

/// True when a display is named (DISPLAY or WAYLAND_DISPLAY), so that a box
/// can be shown at all.
bool DisplayNamed();
