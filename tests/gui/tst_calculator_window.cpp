#include "calculator/calculator_window.h"

#include "common/control_table.h"
#include "common/readable_colors.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <memory>
#include <optional>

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
    void marksFollowTheKeys_data();
    void marksFollowTheKeys();
    void marksFollowThePalette();
    void builtUnderItsOwnFontLooksTheSame_data();
    void builtUnderItsOwnFontLooksTheSame();

private:
    std::unique_ptr<CalculatorWindow> window;
    void start(int year);
};

void TestCalculatorWindow::start(int year) {
    // No help page and no browser: these tests stay inside the window.
    window = std::make_unique<CalculatorWindow>([year] { return year; }, [] {},
                                                [](const QString&, bool) {});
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

// Each row: steps in order, each "field:keys" (typed at the end of the text) or
// "field=keys" (typed over the whole text; "\b" is Backspace), then the marks after
// the last step for net, tax, gross and rate: '.' none, 'E' cannot be read as a number,
// 'S' not current, 'B' both. German settings, rate 19.
void TestCalculatorWindow::marksFollowTheKeys_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("marks");
    QTest::addColumn<QStringList>("texts"); // netto, steuer, brutto; empty: not checked

    QTest::newRow("a number: no marks")
        << QStringList{"brutto:119"} << "...." << QStringList{"100,00", "19,00", "119"};
    QTest::newRow("grouping mark: the amount red, the results from \"1\" dimmed")
        << QStringList{"netto:1.234,56"} << "ESS." << QStringList{"1.234,56", "0,19", "1,19"};
    QTest::newRow("letter after digits: red, results from \"12\" dimmed")
        << QStringList{"netto:12a"} << "ESS." << QStringList{"12a", "2,28", "14,28"};
    QTest::newRow("letter taken back: every mark goes")
        << QStringList{"netto:12a", "netto:\b"} << "...." << QStringList{"12", "2,28", "14,28"};
    QTest::newRow("emptied amount is no error, its results are left over")
        << QStringList{"brutto:119", "brutto=\b"} << "SS.." << QStringList{"100,00", "19,00", ""};
    QTest::newRow("dimmed until a rule writes the field again")
        << QStringList{"brutto:119", "brutto=\b", "steuer=38"} << "...."
        << QStringList{"200,00", "38", "238,00"};
    QTest::newRow("typing into a dimmed field makes it current")
        << QStringList{"netto:1.", "steuer=19"} << "...." << QStringList{"100,00", "19", "119,00"};
    QTest::newRow("rate with a letter: rate red, only the tax left over")
        << QStringList{"netto:100", "steuersatz:a"} << ".S.E"
        << QStringList{"100", "19,00", "119,00"};
    QTest::newRow("rate 0, tax typed: the net left over, the gross computed")
        << QStringList{"steuersatz=0", "netto:100", "steuer=5"} << "S..."
        << QStringList{"100", "5", "105,00"};
    QTest::newRow("empty fields are never marked")
        << QStringList{"steuersatz=\b", "netto:\b"} << "...." << QStringList{"", "", ""};
    QTest::newRow("unreadable and left over: red, and both described")
        << QStringList{"netto:5", "steuer=x", "steuersatz=\b"} << ".BS."
        << QStringList{"5", "x", "5,95"};
}

void TestCalculatorWindow::marksFollowTheKeys() {
    QFETCH(QStringList, steps);
    QFETCH(QString, marks);
    QFETCH(QStringList, texts);

    QLineEdit* const edits[] = {window->netEdit, window->taxEdit, window->grossEdit,
                                window->rateBox->lineEdit()};
    for (const QString& step : steps) {
        const QString field = step.section(QRegularExpression(QStringLiteral("[:=]")), 0, 0);
        QLineEdit* edit = field == u"steuersatz" ? window->rateBox->lineEdit()
                                                 : window->findChild<QLineEdit*>(field);
        QVERIFY2(edit, qPrintable(step));
        edit->setFocus();
        if (step.at(field.size()) == u'=')
            edit->selectAll();
        else
            edit->end(false);
        QTest::keyClicks(edit, step.mid(field.size() + 1));
    }

    const QPalette palette = window->palette();
    for (int i = 0; i < 4; ++i) {
        const QChar mark = marks.at(i);
        QLineEdit* edit = edits[i];
        const QString name = edit->accessibleName();
        const QColor shown = edit->palette().color(QPalette::Active, QPalette::Text);
        const bool unreadable = mark == u'E' || mark == u'B';
        const bool leftOver = mark == u'S' || mark == u'B';
        const QColor expected = unreadable ? errorTextColor(palette.color(QPalette::Base))
                                : leftOver ? palette.color(QPalette::Disabled, QPalette::Text)
                                           : palette.color(QPalette::Active, QPalette::Text);
        QVERIFY2(shown == expected, qPrintable(name + QStringLiteral(": ") + shown.name()));
        const QString description = edit->accessibleDescription();
        QVERIFY2(description.contains(u"Tausendertrennzeichen und Buchstaben") == unreadable,
                 qPrintable(name + QStringLiteral(": ") + description));
        QVERIFY2(description.contains(u"Nicht aktuell") == leftOver,
                 qPrintable(name + QStringLiteral(": ") + description));
    }
    // No rule and no written text changes.
    for (int i = 0; i < 3; ++i) {
        if (!texts[i].isEmpty())
            QCOMPARE(edits[i]->text(), texts[i]);
    }
}

void TestCalculatorWindow::marksFollowThePalette() {
    QTest::keyClicks(window->netEdit, QStringLiteral("12a"));
    window->rateBox->lineEdit()->selectAll();
    QTest::keyClicks(window->rateBox, QStringLiteral("1.9"));
    const QPalette light = QApplication::palette();
    QPalette dark = light;
    dark.setColor(QPalette::Base, QColor(0x2d, 0x2d, 0x2d));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(0x7f, 0x7f, 0x7f));
    // The application posts the change to its windows.
    QApplication::setPalette(dark);
    QCoreApplication::processEvents();
    const QColor red = window->netEdit->palette().color(QPalette::Text);
    const QColor dimmed = window->taxEdit->palette().color(QPalette::Text);
    const QColor rateRed = window->rateBox->lineEdit()->palette().color(QPalette::Text);
    QApplication::setPalette(light);
    QCoreApplication::processEvents();
    QVERIFY2(contrastRatio(red, dark.color(QPalette::Base)) >= 4.5, qPrintable(red.name()));
    QCOMPARE(dimmed, QColor(0x7f, 0x7f, 0x7f));
    QCOMPARE(rateRed, red);
    QCOMPARE(window->netEdit->palette().color(QPalette::Text),
             errorTextColor(light.color(QPalette::Base)));
}

void TestCalculatorWindow::builtUnderItsOwnFontLooksTheSame_data() {
    QTest::addColumn<QFont>("userFont");
    QTest::newRow("the desktop's default font") << QApplication::font();
    QTest::newRow("a large bold serif as the desktop's font")
        << QFont(QStringLiteral("DejaVu Serif"), 14, QFont::Bold);
}

// Start-up builds the window with its own font as the application's font, for speed;
// what the window shows must not change by a pixel, and the user's font must be back.
void TestCalculatorWindow::builtUnderItsOwnFontLooksTheSame() {
    QFETCH(QFont, userFont);
    window.reset();
    const QFont original = QApplication::font();
    QApplication::setFont(userFont);
    const auto shown = [](bool underItsOwnFont) {
        std::optional<CalculatorWindow> built;
        if (underItsOwnFont) {
            const ControlTable::RegularFontAsDefault font;
            built.emplace([] { return 2026; }, [] {}, [](const QString&, bool) {});
        } else {
            built.emplace([] { return 2026; }, [] {}, [](const QString&, bool) {});
        }
        built->prepare(false);
        built->show();
        QImage image;
        if (QTest::qWaitForWindowExposed(&*built))
            image = built->grab().toImage();
        return image;
    };
    const QImage plain = shown(false);
    const QImage fast = shown(true);
    const QFont after = QApplication::font();
    QApplication::setFont(original);

    QVERIFY(!plain.isNull());
    QCOMPARE(fast, plain);
    QCOMPARE(after, userFont);
}

QTEST_MAIN(TestCalculatorWindow)
#include "tst_calculator_window.moc"
