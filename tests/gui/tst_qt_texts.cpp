// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt_texts.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <memory>

// Qt's own texts, which the program does not write itself, once the German translation
// is in: under an English locale too, since the program's interface is German.
class TestQtTexts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void fieldContextMenu();
    void standardButtons_data();
    void standardButtons();
};

void TestQtTexts::initTestCase() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QVERIFY2(installGermanQtTexts(*qApp), "qt6-translations-l10n is not installed");
}

// What a right click on an amount or on the rate box's editor offers.
void TestQtTexts::fieldContextMenu() {
    QLineEdit edit(QStringLiteral("100,00"));
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator())
            texts.append(action->text());
    }
    // The keys' names too: Strg, not Ctrl.
    QCOMPARE(texts,
             (QStringList{QStringLiteral("&Rückgängig\tStrg+Z"),
                          QStringLiteral("Wieder&herstellen\tStrg+Y"),
                          QStringLiteral("&Ausschneiden\tStrg+X"),
                          QStringLiteral("&Kopieren\tStrg+C"), QStringLiteral("Einf&ügen\tStrg+V"),
                          QStringLiteral("Löschen"), QStringLiteral("Alles auswählen\tStrg+A")}));
}

void TestQtTexts::standardButtons_data() {
    QTest::addColumn<QDialogButtonBox::StandardButton>("button");
    QTest::addColumn<QString>("text");
    QTest::newRow("Cancel") << QDialogButtonBox::Cancel << QStringLiteral("Abbrechen");
    QTest::newRow("Close") << QDialogButtonBox::Close << QStringLiteral("Schließen");
    QTest::newRow("Yes") << QDialogButtonBox::Yes << QStringLiteral("&Ja");
}

void TestQtTexts::standardButtons() {
    QFETCH(QDialogButtonBox::StandardButton, button);
    QFETCH(QString, text);
    QDialogButtonBox box(button);
    QCOMPARE(box.button(button)->text(), text);
}

QTEST_MAIN(TestQtTexts)
#include "tst_qt_texts.moc"
