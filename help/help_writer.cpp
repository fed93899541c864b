// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/help_writer.h"

#include "common/fd.h"
#include "help/help_file.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <optional>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

// The worker only writes the file and then a byte into a pipe, which a notifier on the
// event loop reads: no Qt object crosses the threads.
class BackgroundWrite : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(const Result<QByteArray>&)>;

    BackgroundWrite(QByteArray bytes, QByteArrayList folders, Done done)
        : QObject(QCoreApplication::instance()), done(std::move(done)) {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) {
            result = Failure{QStringLiteral("Die Hilfedatei kann nicht geschrieben werden (%1).")
                                 .arg(qt_error_string(errno))};
            QTimer::singleShot(0, this, &BackgroundWrite::tell);
            return;
        }
        finished = Fd(ends[0]);
        wake = Fd(ends[1]);
        auto* notifier = new QSocketNotifier(finished.get(), QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this, notifier] {
            notifier->setEnabled(false);
            worker.join();
            tell();
        });
        worker = std::thread([this, bytes = std::move(bytes), folders = std::move(folders)] {
            result = writeHelpFile(bytes, folders);
            const char byte = 0;
            while (::write(wake.get(), &byte, 1) < 0 && errno == EINTR) {
            }
        });
    }
    ~BackgroundWrite() override {
        if (worker.joinable())
            worker.join();
    }
    BackgroundWrite(const BackgroundWrite&) = delete;
    BackgroundWrite& operator=(const BackgroundWrite&) = delete;

private:
    void tell() {
        deleteLater();
        if (result)
            std::exchange(done, {})(*result);
    }

    Done done;
    // Written by the worker, read once it has been joined.
    std::optional<Result<QByteArray>> result;
    Fd finished;
    Fd wake;
    std::thread worker;
};

} // namespace

void writeHelpFileInBackground(QByteArray bytes, QByteArrayList folders,
                               std::function<void(const Result<QByteArray>&)> done) {
    new BackgroundWrite(std::move(bytes), std::move(folders), std::move(done));
}

#include "help_writer.moc"
