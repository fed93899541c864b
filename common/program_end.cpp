// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/program_end.h"

#include "common/maker_texts.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdlib>
#include <utility>

ProgramEnd& ProgramEnd::instance() {
    static ProgramEnd end;
    return end;
}

void endForUser() {
    // Hidden, our windows are still within a screen reader's reach; disabled, their
    // buttons no longer act on its presses.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        w->hide();
        w->setEnabled(false);
    }
    ProgramEnd& end = ProgramEnd::instance();
    if (!std::exchange(end.endedForUserYet, true))
        emit end.endedForUser();
}

void endProgram() {
    endForUser();
    QCoreApplication::exit(0);
}

void fatalError(FatalError number, const QString& description) {
    // Windows of ours may be half built or waiting on something; take them away so
    // the message stands alone and nothing runs after it.
    endForUser();
    QMessageBox box(
        QMessageBox::Critical, MakerTexts::programName.toString(),
        QStringLiteral("Laufzeitfehler '%1':\n\n%2").arg(static_cast<int>(number)).arg(description),
        QMessageBox::Ok);
    box.setObjectName(QStringLiteral("fatalError"));
    box.exec();
    std::exit(EXIT_FAILURE);
}
