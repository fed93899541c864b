#include "common/fatal.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdlib>

void fatalError(int number, const QString& description) {
    // Windows of ours may be half built or waiting on something; take them away so
    // the message stands alone and nothing runs after it. Hidden, they are still within
    // a screen reader's reach; disabled, their buttons no longer act on its presses.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        w->hide();
        w->setEnabled(false);
    }
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Tovrik's Brutto-Netto-Rechner"),
                    QStringLiteral("Laufzeitfehler '%1':\n\n%2").arg(number).arg(description),
                    QMessageBox::Ok);
    box.setObjectName(QStringLiteral("fatalError"));
    box.exec();
    std::exit(EXIT_FAILURE);
}
