// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// Shows pages from a real process, without the calculator around it, one after the other
// as the program does, each asked for once the one before has come out; prints how long
// each took. A failure ends it with the program's error box. With --step it waits for a
// line on its input after each page but the last.
//   show_page_driver [--step] <target> <bars: 0|1> [<target> <bars> ...]
#include "browser/page_shower.h"
#include "common/file_names.h"
#include "common/program_end.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <functional>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(programFileName));
    QStringList args = QApplication::arguments();
    const bool step = args.size() > 1 && args.at(1) == u"--step";
    if (step)
        args.removeAt(1);
    if (args.size() < 3 || args.size() % 2 == 0)
        return 2;

    PageShower pages(pageSettingsFromEnvironment());
    QElapsedTimer timer;
    std::function<void(qsizetype)> showFrom = [&](qsizetype i) {
        if (i + 1 >= args.size()) {
            QCoreApplication::exit(0);
            return;
        }
        char line[16];
        if (step && i > 1 && !std::fgets(line, sizeof line, stdin)) {
            QCoreApplication::exit(3);
            return;
        }
        timer.start();
        const PageWindow window = args.at(i + 1) == u"1" ? PageWindow::WithBars : PageWindow::Plain;
        QObject::connect(pages.show(args.at(i), window), &PageReply::finished, &pages,
                         [&, i](const PageOutcome& outcome) {
                             if (!outcome)
                                 fatalError(FatalError::BrowserStart, outcome.reason());
                             std::printf("page %lld: %lld ms\n",
                                         static_cast<long long>((i + 1) / 2),
                                         static_cast<long long>(timer.elapsed()));
                             std::fflush(stdout);
                             showFrom(i + 2);
                         });
    };
    // From within the event loop, so that an exit asked for on the way is not lost.
    QTimer::singleShot(0, &app, [&] { showFrom(1); });
    return app.exec();
}
