// Qt's fatal errors as a command line ends: Qt would abort with a core
// dump (a platform plugin it cannot start, say); this program says why in
// one line and ends with status 1.
#pragma once

/// Installs the handler of Qt's messages that ends the program so on a
/// fatal one; Qt's other messages go where they went.
void EndOnQtFatal();
