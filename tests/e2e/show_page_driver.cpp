// Calls ShowPage once from a real process, without the calculator around it:
//   show_page_driver <target> <bars: 0|1>
#include "browser/show_page.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("brutto-netto-rechner"));
    const QStringList args = QApplication::arguments();
    if (args.size() != 3)
        return 2;
    ShowPage(args.at(1), args.at(2) == u"1");
    return 0;
}
