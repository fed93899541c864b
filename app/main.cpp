#include "calculator/form1.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("brutto-netto-rechner"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/brutto-netto-rechner.png")));

    // QApplication has already taken its own options (-platform, -style ...) out.
    const QStringList args = QApplication::arguments().mid(1);
    const bool showHelpFirst = !args.join(u' ').trimmed().isEmpty();

    Form1 form;
    form.Form1_Load(showHelpFirst);
    form.show();
    return app.exec();
}
