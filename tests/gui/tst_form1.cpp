/*
 * Drives the calculator window Form1 through QTest and checks what it shows after typing, pasting,
 * picking a rate, tabbing and clicking. init builds a fresh window whose year source returns 2026,
 * and cleanup destroys it, so no test sees another's state. Most checks compare the texts of the
 * net, tax and gross fields. The edited field keeps its raw text, while the other fields get two
 * decimals with a comma.
 */
#include "calculator/form1.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

// The calculator window on the offscreen platform, German settings (set by CTest).
class TestForm1 : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void startUp_data();
    void startUp();
    void typedKeysRecalculate_data();
    void typedKeysRecalculate();
    void navigationKeyRecalculates();
    void typedRateRecalculates();
    void pickedRateRecalculates();
    void pasteWithoutKeyRecalculates();
    void rateListTakesNoTypedValue();
    void focusOrder();
    void copyEmptyFieldPutsEmptyTextAndEnds();

private:
    std::unique_ptr<Form1> form;
    void start(int year);
};

// Waiting until the window is active matters because the focus checks in startUp and focusOrder
// rely on the window having keyboard focus.
void TestForm1::start(int year) {
    // The lambda captures the year by value, so the form can call it after this call returns.
    form = std::make_unique<Form1>([year] { return year; });
    form->Form1_Load(false);
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
}

void TestForm1::init() {
    start(2026);
}
void TestForm1::cleanup() {
    form.reset();
}

void TestForm1::startUp_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QStringList>("list");
    // The proposed rate comes first in the list. A 2006 row puts 16 first and 19 last, a 2007 or
    // later row swaps them, and 7 and 0 stay in the middle.
    QTest::newRow("2006 proposes 16") << 2006 << "16" << QStringList{"16", "7", "0", "19"};
    QTest::newRow("2007 proposes 19") << 2007 << "19" << QStringList{"19", "7", "0", "16"};
    QTest::newRow("later years propose 19") << 2026 << "19" << QStringList{"19", "7", "0", "16"};
}

void TestForm1::startUp() {
    QFETCH(int, year);
    QFETCH(QString, rate);
    QFETCH(QStringList, list);
    // This replaces the 2026 window built by init, and assigning to the unique_ptr destroys that
    // window.
    start(year);
    QCOMPARE(form->steuersatz->currentText(), rate);
    QStringList items;
    for (int i = 0; i < form->steuersatz->count(); ++i)
        items << form->steuersatz->itemText(i);
    QCOMPARE(items, list);
    QCOMPARE(QApplication::focusWidget(), form->brutto);
    for (QLineEdit* e : {form->netto, form->steuer, form->brutto})
        QVERIFY(e->text().isEmpty());
    QCOMPARE(form->windowTitle(), QStringLiteral("Tovrik's Brutto-Netto-Rechner"));
    QCOMPARE(form->size(), QSize(256, 162));
    QVERIFY(!(form->windowFlags() & Qt::WindowCloseButtonHint));
}

void TestForm1::typedKeysRecalculate_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected"); // netto, steuer, brutto
    // Typing 100 as net gives 100 × 19 % = 19,00 tax and 119,00 gross, while the typed field keeps
    // "100" unformatted.
    QTest::newRow("net") << "netto"
                         << "100" << QStringList{"100", "19,00", "119,00"};
    QTest::newRow("tax") << "steuer"
                         << "19" << QStringList{"100,00", "19", "119,00"};
    QTest::newRow("gross") << "brutto"
                           << "119" << QStringList{"100,00", "19,00", "119"};
    // A net of 12,5 gives a tax of 2,375, shown as 2,38, and a gross of 14,875, shown as 14,88, so
    // the comma is read as the decimal sign.
    QTest::newRow("net, comma decimal") << "netto"
                                        << "12,5" << QStringList{"12,5", "2,38", "14,88"};
}

void TestForm1::typedKeysRecalculate() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    // The field column holds object names, so each row must name an existing QLineEdit, or edit is
    // null.
    auto* edit = form->findChild<QLineEdit*>(field);
    edit->setFocus();
    QTest::keyClicks(edit, typed);
    QCOMPARE(QStringList({form->netto->text(), form->steuer->text(), form->brutto->text()}),
             expected);
    // The field being edited keeps its cursor where typing left it.
    QCOMPARE(edit->cursorPosition(), typed.size());
}

void TestForm1::navigationKeyRecalculates() {
    // A value set behind the window's back shows up at the next key release,
    // even of a key that changes no text.
    form->netto->setText(QStringLiteral("200"));
    // setText alone leaves the other fields untouched; only the following key release recalculates
    // them.
    QVERIFY(form->steuer->text().isEmpty());
    QTest::keyClick(form->netto, Qt::Key_Left);
    QCOMPARE(form->steuer->text(), QStringLiteral("38,00"));
    QCOMPARE(form->brutto->text(), QStringLiteral("238,00"));
}

void TestForm1::typedRateRecalculates() {
    QTest::keyClicks(form->netto, QStringLiteral("100"));
    form->steuersatz->setFocus();
    // Selecting the whole rate text first makes the typed "7" replace "19" instead of being
    // appended to it.
    form->steuersatz->lineEdit()->selectAll();
    QTest::keyClicks(form->steuersatz, QStringLiteral("7"));
    QCOMPARE(form->steuersatz->currentText(), QStringLiteral("7"));
    QCOMPARE(form->steuer->text(), QStringLiteral("7,00"));
    QCOMPARE(form->brutto->text(), QStringLiteral("107,00"));
    // Emptying the rate fails the tax statement; the gross follows the old tax.
    QTest::keyClick(form->steuersatz, Qt::Key_Backspace);
    QCOMPARE(form->steuer->text(), QStringLiteral("7,00"));
}

void TestForm1::pickedRateRecalculates() {
    QTest::keyClicks(form->netto, QStringLiteral("100"));
    QCOMPARE(form->brutto->text(), QStringLiteral("119,00"));
    form->steuersatz->showPopup();
    QAbstractItemView* view = form->steuersatz->view();
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    // Row 2 of the 2026 list (19, 7, 0, 16) is the rate 0.
    const QRect item = view->visualRect(form->steuersatz->model()->index(2, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
    QCOMPARE(form->steuersatz->currentText(), QStringLiteral("0"));
    QCOMPARE(form->steuer->text(), QStringLiteral("0,00"));
    QCOMPARE(form->brutto->text(), QStringLiteral("100,00"));
}

void TestForm1::pasteWithoutKeyRecalculates() {
    QGuiApplication::clipboard()->setText(QStringLiteral("119"));
    form->brutto->setFocus();
    form->brutto->paste(); // what the context menu's "Paste" does
    QCOMPARE(form->netto->text(), QStringLiteral("100,00"));
    QCOMPARE(form->steuer->text(), QStringLiteral("19,00"));
}

void TestForm1::rateListTakesNoTypedValue() {
    form->steuersatz->setFocus();
    form->steuersatz->lineEdit()->selectAll();
    QTest::keyClicks(form->steuersatz, QStringLiteral("1"));
    // No completion from "19": the text is what was typed.
    QCOMPARE(form->steuersatz->currentText(), QStringLiteral("1"));
    QTest::keyClick(form->steuersatz, Qt::Key_Return);
    // Pressing Return after typing does not add "1" as a fifth rate; the list keeps its four
    // entries.
    QCOMPARE(form->steuersatz->count(), 4);
}

void TestForm1::focusOrder() {
    // brutto appears again at the end to check that Tab wraps from Command6 back to the first
    // field.
    const QList<QWidget*> expected{form->brutto,   form->steuersatz, form->netto,    form->steuer,
                                   form->Command1, form->Command2,   form->Command3, form->Command4,
                                   form->Command5, form->Command6,   form->brutto};
    QCOMPARE(QApplication::focusWidget(), expected.first());
    for (qsizetype i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), expected[i]);
    }
}

void TestForm1::copyEmptyFieldPutsEmptyTextAndEnds() {
    QGuiApplication::clipboard()->setText(QStringLiteral("stale"));
    // With every field empty, clicking Command2 puts an empty text on the clipboard, replacing
    // "stale", and hides the window.
    QTest::mouseClick(form->Command2, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString());
    QVERIFY(!form->isVisible());
}

QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
