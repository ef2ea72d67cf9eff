// How the Linux program reports an error: a line on standard error, and,
// in the window or when the desktop started it, the error box.
#pragma once

#include <QString>
#include <memory>
#include <string>

class QMessageBox;
class QWidget;

/// Writes "zelq-conv: <message>" and a line end to standard error, in the
/// locale's encoding.
void WriteErrorLine(const std::string& message);

/// The text of the error box for `message`: its closing period added.
std::string ErrorBoxText(const std::string& message);

/// The error box: a modal message box with the error icon, the text of
/// ErrorBoxText, one OK button, titled with the program's name, as its
/// window is. A name too long for the screen loses the middle of its
/// folder, keeping the file name.
std::unique_ptr<QMessageBox> NewErrorBox(QWidget* parent, const std::string& message);

/// Shows NewErrorBox; returns when it is closed.
void ShowErrorBox(QWidget* parent, const std::string& message);
