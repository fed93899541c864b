#include "calculator/calculator_window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

// The calculator window on the offscreen platform, German settings (set by CTest).
class TestCalculatorWindow : public QObject {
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
    std::unique_ptr<CalculatorWindow> window;
    void start(int year);
};

void TestCalculatorWindow::start(int year) {
    window = std::make_unique<CalculatorWindow>([year] { return year; });
    window->prepare(false);
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
}

void TestCalculatorWindow::init() {
    start(2026);
}
void TestCalculatorWindow::cleanup() {
    window.reset();
}

void TestCalculatorWindow::startUp_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QStringList>("list");
    QTest::newRow("2006 proposes 16") << 2006 << "16" << QStringList{"16", "7", "0", "19"};
    QTest::newRow("2007 proposes 19") << 2007 << "19" << QStringList{"19", "7", "0", "16"};
    QTest::newRow("later years propose 19") << 2026 << "19" << QStringList{"19", "7", "0", "16"};
}

void TestCalculatorWindow::startUp() {
    QFETCH(int, year);
    QFETCH(QString, rate);
    QFETCH(QStringList, list);
    start(year);
    QCOMPARE(window->rateBox->currentText(), rate);
    QStringList items;
    for (int i = 0; i < window->rateBox->count(); ++i)
        items << window->rateBox->itemText(i);
    QCOMPARE(items, list);
    QCOMPARE(QApplication::focusWidget(), window->grossEdit);
    for (QLineEdit* e : {window->netEdit, window->taxEdit, window->grossEdit})
        QVERIFY(e->text().isEmpty());
    QCOMPARE(window->windowTitle(), QStringLiteral("Tovrik's Brutto-Netto-Rechner"));
    QCOMPARE(window->size(), QSize(256, 162));
    QVERIFY(!(window->windowFlags() & Qt::WindowCloseButtonHint));
}

void TestCalculatorWindow::typedKeysRecalculate_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected"); // netto, steuer, brutto
    QTest::newRow("net") << "netto"
                         << "100" << QStringList{"100", "19,00", "119,00"};
    QTest::newRow("tax") << "steuer"
                         << "19" << QStringList{"100,00", "19", "119,00"};
    QTest::newRow("gross") << "brutto"
                           << "119" << QStringList{"100,00", "19,00", "119"};
    QTest::newRow("net, comma decimal") << "netto"
                                        << "12,5" << QStringList{"12,5", "2,38", "14,88"};
}

void TestCalculatorWindow::typedKeysRecalculate() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    auto* edit = window->findChild<QLineEdit*>(field);
    edit->setFocus();
    QTest::keyClicks(edit, typed);
    QCOMPARE(
        QStringList({window->netEdit->text(), window->taxEdit->text(), window->grossEdit->text()}),
        expected);
    // The field being edited keeps its cursor where typing left it.
    QCOMPARE(edit->cursorPosition(), typed.size());
}

void TestCalculatorWindow::navigationKeyRecalculates() {
    // A value set behind the window's back shows up at the next key release,
    // even of a key that changes no text.
    window->netEdit->setText(QStringLiteral("200"));
    QVERIFY(window->taxEdit->text().isEmpty());
    QTest::keyClick(window->netEdit, Qt::Key_Left);
    QCOMPARE(window->taxEdit->text(), QStringLiteral("38,00"));
    QCOMPARE(window->grossEdit->text(), QStringLiteral("238,00"));
}

void TestCalculatorWindow::typedRateRecalculates() {
    QTest::keyClicks(window->netEdit, QStringLiteral("100"));
    window->rateBox->setFocus();
    window->rateBox->lineEdit()->selectAll();
    QTest::keyClicks(window->rateBox, QStringLiteral("7"));
    QCOMPARE(window->rateBox->currentText(), QStringLiteral("7"));
    QCOMPARE(window->taxEdit->text(), QStringLiteral("7,00"));
    QCOMPARE(window->grossEdit->text(), QStringLiteral("107,00"));
    // Emptying the rate fails the tax statement; the gross follows the old tax.
    QTest::keyClick(window->rateBox, Qt::Key_Backspace);
    QCOMPARE(window->taxEdit->text(), QStringLiteral("7,00"));
}

void TestCalculatorWindow::pickedRateRecalculates() {
    QTest::keyClicks(window->netEdit, QStringLiteral("100"));
    QCOMPARE(window->grossEdit->text(), QStringLiteral("119,00"));
    window->rateBox->showPopup();
    QAbstractItemView* view = window->rateBox->view();
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    const QRect item = view->visualRect(window->rateBox->model()->index(2, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
    QCOMPARE(window->rateBox->currentText(), QStringLiteral("0"));
    QCOMPARE(window->taxEdit->text(), QStringLiteral("0,00"));
    QCOMPARE(window->grossEdit->text(), QStringLiteral("100,00"));
}

void TestCalculatorWindow::pasteWithoutKeyRecalculates() {
    QGuiApplication::clipboard()->setText(QStringLiteral("119"));
    window->grossEdit->setFocus();
    window->grossEdit->paste(); // what the context menu's "Paste" does
    QCOMPARE(window->netEdit->text(), QStringLiteral("100,00"));
    QCOMPARE(window->taxEdit->text(), QStringLiteral("19,00"));
}

void TestCalculatorWindow::rateListTakesNoTypedValue() {
    window->rateBox->setFocus();
    window->rateBox->lineEdit()->selectAll();
    QTest::keyClicks(window->rateBox, QStringLiteral("1"));
    // No completion from "19": the text is what was typed.
    QCOMPARE(window->rateBox->currentText(), QStringLiteral("1"));
    QTest::keyClick(window->rateBox, Qt::Key_Return);
    QCOMPARE(window->rateBox->count(), 4);
}

void TestCalculatorWindow::focusOrder() {
    const QList<QWidget*> expected{
        window->grossEdit,     window->rateBox,       window->netEdit,         window->taxEdit,
        window->okButton,      window->copyNetButton, window->copyGrossButton, window->infoButton,
        window->copyTaxButton, window->helpButton,    window->grossEdit};
    QCOMPARE(QApplication::focusWidget(), expected.first());
    for (qsizetype i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), expected[i]);
    }
}

void TestCalculatorWindow::copyEmptyFieldPutsEmptyTextAndEnds() {
    QGuiApplication::clipboard()->setText(QStringLiteral("stale"));
    QTest::mouseClick(window->copyNetButton, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString());
    QVERIFY(!window->isVisible());
}

QTEST_MAIN(TestCalculatorWindow)
#include "tst_calculator_window.moc"
