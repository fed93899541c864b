// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/help_writer.h"

#include "help/help_file.h"

#include <QThread>
#include <QTimer>

#include <utility>

HelpWrite::HelpWrite(QByteArray bytes, QByteArrayList folders, QObject* parent)
    : QObject(parent), bytes(std::move(bytes)), folders(std::move(folders)) {}

HelpWrite::~HelpWrite() {
    if (worker)
        worker->wait();
}

void HelpWrite::start() {
    // The worker touches only the bytes, the folders and the result, none of them read
    // here until it has finished; no Qt object crosses the threads.
    worker = QThread::create([this] { written = writeHelpFile(bytes, folders); });
    worker->setParent(this);
    connect(worker, &QThread::finished, this, &HelpWrite::report);
    worker->start();
    // A thread that could not be made is neither running nor finished (Qt only warns).
    if (!worker->isRunning() && !worker->isFinished()) {
        delete std::exchange(worker, nullptr);
        written = Failure{QStringLiteral("Die Hilfedatei kann nicht geschrieben werden: Das "
                                         "System gibt dem Programm keinen weiteren Thread.")};
        QTimer::singleShot(0, this, &HelpWrite::report);
    }
}

void HelpWrite::report() {
    deleteLater();
    emit finished(written);
}
