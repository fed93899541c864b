// Calls showPage from a real process, without the calculator around it, once for each
// pair of arguments, all in one run; prints how long each call took. With --step it
// waits for a line on its input after each call but the last.
//   show_page_driver [--step] <target> <bars: 0|1> [<target> <bars> ...]
#include "browser/show_page.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("brutto-netto-rechner"));
    QStringList args = QApplication::arguments();
    const bool step = args.size() > 1 && args.at(1) == u"--step";
    if (step)
        args.removeAt(1);
    if (args.size() < 3 || args.size() % 2 == 0)
        return 2;
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        char line[16];
        if (step && i > 1 && !std::fgets(line, sizeof line, stdin))
            return 3;
        QElapsedTimer timer;
        timer.start();
        showPage(args.at(i), args.at(i + 1) == u"1");
        std::printf("page %lld: %lld ms\n", static_cast<long long>((i + 1) / 2),
                    static_cast<long long>(timer.elapsed()));
        std::fflush(stdout);
    }
    return 0;
}
