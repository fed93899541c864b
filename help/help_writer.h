// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/result.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QObject>

class QThread;

// Writes the help file as writeHelpFile() (help/help_file.h) does, on a thread of its
// own: the flush to disk can keep a loaded disk busy for a good while, and the program's
// windows must go on meanwhile. Stands for one write: finished() tells on the event loop,
// once, the path written or why not (a thread that cannot be had included), and the
// write then goes by itself (deleteLater). Should it go first, it waits for the thread:
// the file is then complete or not there, never half-written.
class HelpWrite : public QObject {
    Q_OBJECT
public:
    HelpWrite(QByteArray bytes, QByteArrayList folders, QObject* parent = nullptr);
    ~HelpWrite() override;
    HelpWrite(const HelpWrite&) = delete;
    HelpWrite& operator=(const HelpWrite&) = delete;

    // Begins the write; finished() never comes from within this call.
    void start();

signals:
    void finished(const Result<QByteArray>& written);

private:
    void report();

    QByteArray bytes;
    QByteArrayList folders;
    QThread* worker = nullptr;
    // Written by the worker, read once it has finished.
    Result<QByteArray> written = Failure{};
};
