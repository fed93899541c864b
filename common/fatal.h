#pragma once

#include <QString>

// The one way the program reports an error it cannot go on from: a message box with
// the error's number and description, then the end of the program with a non-zero
// exit status. Nothing else in the program shows message boxes or calls exit.
//
// Numbers in use:
//   75   the help page cannot be written (path or file access error)
//   429  the browser cannot be started
//   521  the clipboard cannot be taken
namespace FatalError {
enum Number : int {
    FileAccess = 75,
    BrowserStart = 429,
    Clipboard = 521,
};
}

[[noreturn]] void fatalError(int number, const QString& description);
