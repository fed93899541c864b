// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

// The ways the program ends: here at once or with an error, and through copyAndEnd
// (calculator/clipboard_holder.h) once another program holds the clipboard. Each
// first ends the program for the user (endForUser), so nothing is seen or runs after
// the user's last step.

// The number the error box shows for each error the program cannot go on from.
enum class FatalError {
    FileAccess = 75,    // the help page cannot be written (path or file access error)
    BrowserStart = 429, // the browser cannot be started
    Clipboard = 521,    // the clipboard cannot be taken
};

// Whether the program has ended for the user, and when. The process may live on after
// that: as the clipboard's owner after "Kopieren", or while the error box is shown.
class ProgramEnd : public QObject {
    Q_OBJECT
public:
    static ProgramEnd& instance();
    bool hasEndedForUser() const { return endedForUserYet; }

signals:
    // Once, when the first way of ending the program begins.
    void endedForUser();

private:
    friend void endForUser();
    ProgramEnd() = default;
    bool endedForUserYet = false;
};

// Hides and disables every top-level window and tells ProgramEnd's listeners; the first
// step of each way the program ends.
void endForUser();

// Ends the program at once: windows gone, no further handler, nothing asked.
void endProgram();

// The one way the program reports an error it cannot go on from: a message box with
// the error's number and description, then the end of the program with a non-zero
// exit status. Nothing else in the program shows message boxes or calls exit.
[[noreturn]] void fatalError(FatalError number, const QString& description);
