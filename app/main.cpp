#include "app/accessible_roles.h"
#include "calculator/calculator_window.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include "resources/brutto-netto-rechner.xpm"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("brutto-netto-rechner"));
    // Compiled in as XPM: no file to find and no image plugin to load at start-up.
    QApplication::setWindowIcon(QPixmap(brutto_netto_rechner_xpm));
    // The Wayland app_id: shells match it to the installed desktop entry.
    QApplication::setDesktopFileName(QStringLiteral("example.tovrik.BruttoNettoRechner"));
    installAccessibleRoles();

    // QApplication has already taken its own options (-platform, -style ...) out.
    const QStringList args = QApplication::arguments().mid(1);
    const bool showHelpFirst = !args.join(u' ').trimmed().isEmpty();

    CalculatorWindow window;
    window.prepare(showHelpFirst);
    window.show();
    return app.exec();
}
