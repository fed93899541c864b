// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "calculator/calculator_window.h"
#include "common/program_end.h"

#include "common/readable_colors.h"
#include "common/rest_watch.h"
#include "common/window_fonts.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QFontDatabase>
#include <QKeySequence>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <memory>
#include <optional>

namespace {

// What the user does to "Hilfe", one step of a row of pageExpectedWhenHilfeIsNear.
// PointerEnters and PointerLeaves send the events as Qt delivers them to a control the
// pointer crosses, but directly: between two of them, however slow the machine, the
// event loop does not turn.
enum class Step {
    PointerOn,     // the pointer moves onto it
    PointerOff,    // the pointer moves onto the window's bare background
    PointerEnters, // the pointer arrives
    PointerLeaves, // the pointer goes
    TabOn,         // Tab brings the focus to it
    TabPast,       // Tab brings the focus to it and at once on to the next control
    Disable,       // it can no longer be pressed
    HideWindow,    // the window goes, as when the program ends
    Rest,          // waits until pageExpected is emitted once more
};

} // namespace

// Registers QList<Step> with the meta-type system, which QTest::addColumn and QFETCH need before
// pageExpectedWhenHilfeIsNear_data can store a row's steps.
Q_DECLARE_METATYPE(QList<Step>)

// The calculator window on the offscreen platform, German settings (set by CTest).
class TestCalculatorWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void startUp_data();
    void startUp();
    void controlsLieWhereDrawn_data();
    void controlsLieWhereDrawn();
    void typedKeysRecalculate_data();
    void typedKeysRecalculate();
    void keysLeaveTheAmounts_data();
    void keysLeaveTheAmounts();
    void longAmountStaysWhole();
    void typedRateRecalculates();
    void pickedRateRecalculates();
    void mouseTextRecalculates();
    void rateListTakesNoTypedValue();
    void focusOrder();
    void hilfeAsksForTheHelpPage();
    void pageExpectedWhenHilfeIsNear_data();
    void pageExpectedWhenHilfeIsNear();
    void copyEmptyFieldPutsEmptyTextAndEnds();
    void marksFollowTheKeys_data();
    void marksFollowTheKeys();
    void marksFollowThePalette();
    void accessibleTextRecalculates_data();
    void accessibleTextRecalculates();
    void blockedWindowRefusesAccessibleActions();
    void builtUnderItsOwnFontLooksTheSame_data();
    void builtUnderItsOwnFontLooksTheSame();
    void desktopFontFollowedAfterStartUp();
    void fieldsSkipShapingBeforeTheUserTouchesThem_data();
    void fieldsSkipShapingBeforeTheUserTouchesThem();
    void skippingShapingLooksTheSame();

private:
    // Owned here so that cleanup can destroy it after each test. start replaces it, destroying the
    // window it held, so one test may build several windows in turn.
    std::unique_ptr<CalculatorWindow> window;
    // The window's controls, found by their object names.
    QLineEdit* netEdit = nullptr;
    QLineEdit* taxEdit = nullptr;
    QLineEdit* grossEdit = nullptr;
    QComboBox* rateBox = nullptr;
    // Looks up a push button by object name anywhere under the window. A missing name gives
    // nullptr, so callers that use the result at once rely on the button existing.
    QPushButton* button(const char* objectName) const;
    // Returns the three amount texts in the order net, tax, gross, which is the order every
    // expected list in the data tables follows.
    QStringList amounts() const;
    // Checks the marks of net, tax, gross and rate, one character each (see
    // marksFollowTheKeys_data).
    void verifyMarks(const QString& marks) const;
    // Builds a fresh window for the given year and locale, finds its four input controls, then
    // prepares it, shows it and waits until it is active.
    void start(int year, const QLocale& locale = QLocale::system());
};

void TestCalculatorWindow::start(int year, const QLocale& locale) {
    // No help page and no browser: these tests stay inside the window.
    window = std::make_unique<CalculatorWindow>([year] { return year; }, locale);
    // Object names are the only link between these tests and the window's controls, so renaming a
    // control fails here.
    netEdit = window->findChild<QLineEdit*>(QStringLiteral("netto"));
    taxEdit = window->findChild<QLineEdit*>(QStringLiteral("steuer"));
    grossEdit = window->findChild<QLineEdit*>(QStringLiteral("brutto"));
    rateBox = window->findChild<QComboBox*>(QStringLiteral("steuersatz"));
    // All four controls must be found before prepare and show run.
    QVERIFY(netEdit && taxEdit && grossEdit && rateBox);
    // prepare runs before show, the same order that builtUnderItsOwnFontLooksTheSame keeps for the
    // windows it builds itself.
    window->prepare();
    window->show();
    // Waiting for activation lets tests compare QApplication::focusWidget right away. Without it,
    // the focus may not yet be in the gross field.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
}

QPushButton* TestCalculatorWindow::button(const char* objectName) const {
    return window->findChild<QPushButton*>(QLatin1StringView(objectName));
}

QStringList TestCalculatorWindow::amounts() const {
    return {netEdit->text(), taxEdit->text(), grossEdit->text()};
}

// Every control's place and size in pixels, written down here rather than read from
// the window's own table: a control that moves or grows fails its row.
void TestCalculatorWindow::controlsLieWhereDrawn_data() {
    // One column holds the expected geometry in window coordinates. The row tag carries the object
    // name as its first word, and the rest is the caption in brackets.
    QTest::addColumn<QRect>("place");
    QTest::newRow("Command4 (Wer macht so etwas?)") << QRect(72, 0, 113, 17);
    QTest::newRow("Command6 (Hilfe)") << QRect(192, 0, 57, 17);
    QTest::newRow("Label1_0 (Netto)") << QRect(8, 32, 41, 17);
    QTest::newRow("netto") << QRect(72, 32, 105, 25);
    QTest::newRow("Command2 (Kopieren Netto)") << QRect(192, 32, 57, 25);
    QTest::newRow("Label1_2 (Steuer)") << QRect(8, 64, 41, 17);
    QTest::newRow("steuer") << QRect(72, 64, 105, 25);
    QTest::newRow("Command5 (Kopieren Steuer)") << QRect(192, 64, 57, 25);
    QTest::newRow("Label1_1 (Brutto)") << QRect(8, 96, 41, 17);
    QTest::newRow("brutto") << QRect(72, 96, 105, 25);
    QTest::newRow("Command3 (Kopieren Brutto)") << QRect(192, 96, 57, 25);
    QTest::newRow("Label1_3 (Steuersatz)") << QRect(8, 136, 57, 17);
    QTest::newRow("steuersatz") << QRect(72, 136, 89, 21);
    QTest::newRow("Label2 (%)") << QRect(160, 136, 17, 25);
    QTest::newRow("Command1 (OK)") << QRect(192, 136, 57, 25);
}

void TestCalculatorWindow::controlsLieWhereDrawn() {
    QFETCH(QRect, place);
    // The window size is checked on every row, so a window that grows fails even when no control
    // moves.
    QCOMPARE(window->size(), QSize(256, 162));
    // The object name is the data tag up to its first space: "Command6 (Hilfe)" gives "Command6".
    const QString name = QString::fromLatin1(QTest::currentDataTag()).section(u' ', 0, 0);
    // Only direct children of the window are searched, so a control nested under another widget is
    // not found and fails the QVERIFY2 below, which names it.
    const auto* control = window->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
    QVERIFY2(control, qPrintable(name));
    // geometry() is relative to the parent, which here is the window itself.
    QCOMPARE(control->geometry(), place);
}

// QTest calls init before each test function and each data row. Every test therefore starts from a
// window for 2026 under the system locale, with the focus in the gross field.
void TestCalculatorWindow::init() {
    start(2026);
}
// Destroying the window after each test keeps one test's controls, signals and focus from reaching
// into the next.
void TestCalculatorWindow::cleanup() {
    window.reset();
}

void TestCalculatorWindow::startUp_data() {
    // Each row gives the year handed to the window, the rate it must show first, and the full list
    // in order.
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QStringList>("list");
    // Only 2006 puts 16 first. From 2007 on, 19 comes first and 16 last, with 7 and 0 between them
    // in both cases.
    QTest::newRow("2006 proposes 16") << 2006 << "16"
                                      << QStringList{QStringLiteral("16"), QStringLiteral("7"),
                                                     QStringLiteral("0"), QStringLiteral("19")};
    QTest::newRow("2007 proposes 19") << 2007 << "19"
                                      << QStringList{QStringLiteral("19"), QStringLiteral("7"),
                                                     QStringLiteral("0"), QStringLiteral("16")};
    QTest::newRow("later years propose 19")
        << 2026 << "19"
        << QStringList{QStringLiteral("19"), QStringLiteral("7"), QStringLiteral("0"),
                       QStringLiteral("16")};
}

void TestCalculatorWindow::startUp() {
    QFETCH(int, year);
    QFETCH(QString, rate);
    QFETCH(QStringList, list);
    // init already built a 2026 window; this start replaces it with one for the row's year.
    start(year);
    QCOMPARE(rateBox->currentText(), rate);
    QStringList items;
    // The list is read item by item, so both the items and their order are compared.
    for (int i = 0; i < rateBox->count(); ++i)
        items << rateBox->itemText(i);
    QCOMPARE(items, list);
    // The focus starts in the gross field, not in the topmost field of the layout.
    QCOMPARE(QApplication::focusWidget(), grossEdit);
    for (QLineEdit* e : {netEdit, taxEdit, grossEdit})
        QVERIFY(e->text().isEmpty());
    QCOMPARE(window->windowTitle(), QStringLiteral("Tovrik's Brutto-Netto-Rechner"));
    QCOMPARE(window->size(), QSize(256, 162));
}

void TestCalculatorWindow::typedKeysRecalculate_data() {
    // Each row names the field typed into, the keys typed, and the three texts that result.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected"); // netto, steuer, brutto
    // At rate 19, a net of 100 gives 19,00 tax and 119,00 gross. Computed fields get two decimals,
    // while the typed field keeps its text as typed.
    QTest::newRow("net") << "netto"
                         << "100"
                         << QStringList{QStringLiteral("100"), QStringLiteral("19,00"),
                                        QStringLiteral("119,00")};
    QTest::newRow("tax") << "steuer"
                         << "19"
                         << QStringList{QStringLiteral("100,00"), QStringLiteral("19"),
                                        QStringLiteral("119,00")};
    QTest::newRow("gross") << "brutto"
                           << "119"
                           << QStringList{QStringLiteral("100,00"), QStringLiteral("19,00"),
                                          QStringLiteral("119")};
    // With the comma as the German decimal mark, 12,5 is read as twelve and a half. The tax is
    // 12.5 × 0.19 = 2.375, shown as 2,38, and the gross is 14.875, shown as 14,88.
    QTest::newRow("net, comma decimal")
        << "netto"
        << "12,5"
        << QStringList{QStringLiteral("12,5"), QStringLiteral("2,38"), QStringLiteral("14,88")};
}

void TestCalculatorWindow::typedKeysRecalculate() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    // The field is looked up by the row's object name. keyClicks sends one press and release per
    // character.
    auto* edit = window->findChild<QLineEdit*>(field);
    edit->setFocus();
    QTest::keyClicks(edit, typed);
    QCOMPARE(QStringList({netEdit->text(), taxEdit->text(), grossEdit->text()}), expected);
    // The field being edited keeps its cursor where typing left it.
    QCOMPARE(edit->cursorPosition(), typed.size());
}

// Each row: the locale, then steps from the focus in the gross field, each a key
// pressed and released as the window system delivers them, to whichever control has
// the focus at that moment ("Tab", "Ctrl+C", "Alt+N", "Num+." for the keypad's decimal
// key), or "=TEXT" to type TEXT, "@NAME" to put the focus on a control, "clip:TEXT" to
// put TEXT on the clipboard; then the net, tax and gross texts the steps leave. Rate 19.
void TestCalculatorWindow::keysLeaveTheAmounts_data() {
    // The locale is built from the row's name, so the same kind of steps can run under German and
    // under English number rules.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expected"); // netto, steuer, brutto

    // Typing 100 into the gross at rate 19 gives a net of 100 / 1.19 = 84.03 and a tax of 15,97.
    // Many rows reach this same state by different keys.
    const QStringList from100{QStringLiteral("84,03"), QStringLiteral("15,97"),
                              QStringLiteral("100")};
    QTest::newRow("typing recalculates, the typed field stays as typed")
        << "de_DE" << QStringList{QStringLiteral("=100")} << from100;
    // "1000" followed by Backspace at the end leaves "100", so the amounts match from100.
    QTest::newRow("Backspace recalculates")
        << "de_DE" << QStringList{QStringLiteral("=1000"), QStringLiteral("Backspace")} << from100;
    // Home then Right puts the cursor after the first 1 of "1100". Delete removes the second 1,
    // leaving "100".
    QTest::newRow("Delete recalculates")
        << "de_DE"
        << QStringList{QStringLiteral("=1100"), QStringLiteral("Home"), QStringLiteral("Right"),
                       QStringLiteral("Delete")}
        << from100;
    // Shift+Left selects the last 0 of "1000", and Ctrl+X cuts it, leaving "100".
    QTest::newRow("cut recalculates")
        << "de_DE"
        << QStringList{QStringLiteral("=1000"), QStringLiteral("Shift+Left"),
                       QStringLiteral("Ctrl+X")}
        << from100;
    // Ctrl+A selects the typed 5, so the pasted 119 replaces it. A gross of 119 gives a net of
    // 100,00 and a tax of 19,00.
    QTest::newRow("paste recalculates")
        << "de_DE"
        << QStringList{QStringLiteral("=5"), QStringLiteral("clip:119"), QStringLiteral("Ctrl+A"),
                       QStringLiteral("Ctrl+V")}
        << QStringList{QStringLiteral("100,00"), QStringLiteral("19,00"), QStringLiteral("119")};
    // The point is a German group separator, so 1.190,00 is read as 1190. This gives a net of
    // 1000,00 and a tax of 190,00, written without grouping, while the pasted text stays as
    // pasted.
    QTest::newRow("pasted grouped, as an invoice writes it")
        << "de_DE" << QStringList{QStringLiteral("clip:1.190,00"), QStringLiteral("Ctrl+V")}
        << QStringList{QStringLiteral("1000,00"), QStringLiteral("190,00"),
                       QStringLiteral("1.190,00")};
    // A euro sign after the number is accepted: 42.50 / 1.19 gives a net of 35,71 and a tax of
    // 6,79.
    QTest::newRow("pasted with the euro behind")
        << "de_DE" << QStringList{QStringLiteral("clip:42,50 \u20AC"), QStringLiteral("Ctrl+V")}
        << QStringList{QStringLiteral("35,71"), QStringLiteral("6,79"),
                       QStringLiteral("42,50 \u20AC")};
    QTest::newRow("pasted with the euro in front")
        << "de_DE" << QStringList{QStringLiteral("clip:\u20AC 100"), QStringLiteral("Ctrl+V")}
        << QStringList{QStringLiteral("84,03"), QStringLiteral("15,97"),
                       QStringLiteral("\u20AC 100")};
    QTest::newRow("pasted with the currency code")
        << "de_DE" << QStringList{QStringLiteral("clip:100 EUR"), QStringLiteral("Ctrl+V")}
        << QStringList{QStringLiteral("84,03"), QStringLiteral("15,97"), QStringLiteral("100 EUR")};
    // Under German settings "12.5" cannot be read as an amount. The gross shows it, but the net
    // 4,20 (5 / 1.19) and the tax 0,80 remain those computed from 5.
    QTest::newRow("pasted 12.5 refused: the amounts from 5 stay")
        << "de_DE"
        << QStringList{QStringLiteral("=5"), QStringLiteral("clip:12.5"), QStringLiteral("Ctrl+A"),
                       QStringLiteral("Ctrl+V")}
        << QStringList{QStringLiteral("4,20"), QStringLiteral("0,80"), QStringLiteral("12.5")};
    // "100", then Backspace to "10", then Ctrl+Z brings back "100", and the undo must recompute
    // like any typed change.
    QTest::newRow("undo recalculates")
        << "de_DE"
        << QStringList{QStringLiteral("=100"), QStringLiteral("Backspace"),
                       QStringLiteral("Ctrl+Z")}
        << from100;
    // Redo restores "10": a net of 10 / 1.19 = 8,40 and a tax of 1,60.
    QTest::newRow("redo recalculates")
        << "de_DE"
        << QStringList{QStringLiteral("=100"), QStringLiteral("Backspace"),
                       QStringLiteral("Ctrl+Z"), QStringLiteral("Ctrl+Shift+Z")}
        << QStringList{QStringLiteral("8,40"), QStringLiteral("1,60"), QStringLiteral("10")};
    // A rule run from a rounded result would move the amounts by a cent: from the net
    // 84,03 the gross becomes 100,00, from the tax 15,97 the net 84,05.
    QTest::newRow("Tab and Shift+Tab through every field change nothing")
        << "de_DE" << QStringList{QStringLiteral("=100"),      QStringLiteral("Tab"),
                                  QStringLiteral("Tab"),       QStringLiteral("Tab"),
                                  QStringLiteral("Tab"),       QStringLiteral("Shift+Tab"),
                                  QStringLiteral("Shift+Tab"), QStringLiteral("Shift+Tab")}
        << from100;
    // @netto moves the focus to a computed field. Cursor keys there only move the cursor, so the
    // amounts stay at from100.
    QTest::newRow("End, Home and the arrows in a computed field change nothing")
        << "de_DE"
        << QStringList{QStringLiteral("=100"), QStringLiteral("@netto"), QStringLiteral("End"),
                       QStringLiteral("Home"), QStringLiteral("Right"),  QStringLiteral("Left"),
                       QStringLiteral("Up"),   QStringLiteral("Down")}
        << from100;
    QTest::newRow("Shift, Ctrl+C and Ctrl+A in a computed field change nothing")
        << "de_DE" << QStringList{QStringLiteral("=100"),   QStringLiteral("@steuer"),
                                  QStringLiteral("Shift"),  QStringLiteral("Ctrl+C"),
                                  QStringLiteral("Ctrl+A"), QStringLiteral("Ctrl+C")}
        << from100;
    // Modifier combinations with a letter must not reach a computed field as text, which would
    // start a rule from that field.
    QTest::newRow("Alt, Meta and Ctrl with a letter type nothing in a computed field")
        << "de_DE" << QStringList{QStringLiteral("=100"),   QStringLiteral("@netto"),
                                  QStringLiteral("Alt+N"),  QStringLiteral("Alt+Shift+N"),
                                  QStringLiteral("Meta+N"), QStringLiteral("Ctrl+N")}
        << from100;
    // Alt+N and Alt+1 add nothing to "100". End and Backspace then give "10", and typing 0 gives
    // "100" again, which shows the earlier keys left no character behind.
    QTest::newRow("Alt with a letter or digit types nothing in the typed field")
        << "de_DE"
        << QStringList{QStringLiteral("=100"), QStringLiteral("Alt+N"),     QStringLiteral("Alt+1"),
                       QStringLiteral("End"),  QStringLiteral("Backspace"), QStringLiteral("=0")}
        << from100;
    // Ctrl+Alt with @ is expected to add the character to "1". "1@" cannot be read, so the net
    // 0,84 and the tax 0,16 remain those from 1.
    QTest::newRow("Ctrl+Alt, as AltGr may come, types its character")
        << "de_DE" << QStringList{QStringLiteral("=1"), QStringLiteral("Ctrl+Alt+@")}
        << QStringList{QStringLiteral("0,84"), QStringLiteral("0,16"), QStringLiteral("1@")};
    // Num+. is the keypad's decimal key. Under German settings it types a comma, so "12", the key
    // and "5" read as 12,5: a net of 12.5 / 1.19 = 10,50 and a tax of 2,00.
    QTest::newRow("keypad decimal key under German settings types a comma")
        << "de_DE"
        << QStringList{QStringLiteral("=12"), QStringLiteral("Num+."), QStringLiteral("=5")}
        << QStringList{QStringLiteral("10,50"), QStringLiteral("2,00"), QStringLiteral("12,5")};
    // Here the keypad key arrives as a comma, as a German layout sends it, yet under English
    // settings it becomes a point. 12.5 is then read with the point as the decimal mark.
    QTest::newRow("keypad decimal key on a German layout under English settings types a point")
        << "en_US"
        << QStringList{QStringLiteral("=12"), QStringLiteral("Num+,"), QStringLiteral("=5")}
        << QStringList{QStringLiteral("10.50"), QStringLiteral("2.00"), QStringLiteral("12.5")};
    QTest::newRow("keypad decimal key under English settings stays a point")
        << "en_US"
        << QStringList{QStringLiteral("=12"), QStringLiteral("Num+."), QStringLiteral("=5")}
        << QStringList{QStringLiteral("10.50"), QStringLiteral("2.00"), QStringLiteral("12.5")};
    // The net is set to 100 first, then the rate box: Ctrl+A selects the rate 19, and "7", the
    // keypad key and "5" make 7,5. The tax becomes 7,50 and the gross 107,50.
    QTest::newRow("keypad decimal key in the rate box")
        << "de_DE" << QStringList{QStringLiteral("@netto"),      QStringLiteral("=100"),
                                  QStringLiteral("@steuersatz"), QStringLiteral("Ctrl+A"),
                                  QStringLiteral("=7"),          QStringLiteral("Num+."),
                                  QStringLiteral("=5")}
        << QStringList{QStringLiteral("100"), QStringLiteral("7,50"), QStringLiteral("107,50")};
    // Alt+N types nothing into the selected rate, so the 7 that follows replaces 19 and gives a
    // tax of 7,00.
    QTest::newRow("Alt with a letter types nothing in the rate box")
        << "de_DE" << QStringList{QStringLiteral("@netto"),      QStringLiteral("=100"),
                                  QStringLiteral("@steuersatz"), QStringLiteral("Ctrl+A"),
                                  QStringLiteral("Alt+N"),       QStringLiteral("=7")}
        << QStringList{QStringLiteral("100"), QStringLiteral("7,00"), QStringLiteral("107,00")};
}

void TestCalculatorWindow::keysLeaveTheAmounts() {
    QFETCH(QString, locale);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);
    // init's window is replaced by one under the row's locale before any step runs.
    start(2026, QLocale(locale));

    for (const QString& step : steps) {
        // Every step goes to whatever has the focus now, so a step that moves the focus changes
        // where the next one lands.
        QWidget* focus = QApplication::focusWidget();
        QVERIFY2(focus, qPrintable(step));
        if (step.startsWith(u'=')) {
            // The text after = is typed one character at a time into the focused control.
            QTest::keyClicks(focus, step.mid(1));
        } else if (step.startsWith(u'@')) {
            // The focus moves by setFocus, not by keys, so this step sends no key event.
            auto* control = window->findChild<QWidget*>(step.mid(1));
            QVERIFY2(control, qPrintable(step));
            control->setFocus();
        } else if (step.startsWith(u"clip:")) {
            // Sets the system clipboard, which a later Ctrl+V in the row reads.
            QGuiApplication::clipboard()->setText(step.mid(5));
        } else {
            const QKeySequence sequence = QKeySequence::fromString(step);
            // Each step must parse to exactly one key combination. A text QKeySequence cannot
            // parse that way fails here, with the step in the message.
            QVERIFY2(sequence.count() == 1, qPrintable(step));
            const QKeyCombination key = sequence[0];
            // The release goes to where the press has moved the focus, as on a desktop.
            QTest::keyPress(focus, key.key(), key.keyboardModifiers());
            QTest::keyRelease(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
        }
    }
    QCOMPARE(amounts(), expected);
}

void TestCalculatorWindow::longAmountStaysWhole() {
    // Past QLineEdit's usual 32,767 characters, in the field and in what the rule writes.
    const QString zeros(39997, u'0');
    // The pasted text is "1", then 39997 zeros, then ",00": 1 + 39997 + 3 = 40001 characters.
    QGuiApplication::clipboard()->setText(u'1' + zeros + QStringLiteral(",00"));
    netEdit->setFocus();
    QTest::keyClick(netEdit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(netEdit->text().size(), 40001);
    // At rate 19, the tax of 1 followed by 39997 zeros is 19 followed by 39995 zeros, which is
    // what zeros.mid(2) adds after "19". The gross likewise starts with "119".
    QCOMPARE(taxEdit->text(), QStringLiteral("19") + zeros.mid(2) + QStringLiteral(",00"));
    QCOMPARE(grossEdit->text(), QStringLiteral("119") + zeros.mid(2) + QStringLiteral(",00"));
    // Typing into it still recalculates: 21 and the zeros.
    QTest::keyClick(netEdit, Qt::Key_Home);
    QTest::keyClick(netEdit, Qt::Key_2);
    QCOMPARE(taxEdit->text(), QStringLiteral("399") + zeros.mid(2) + QStringLiteral(",00"));
    QCOMPARE(grossEdit->text(), QStringLiteral("2499") + zeros.mid(2) + QStringLiteral(",00"));
}

void TestCalculatorWindow::typedRateRecalculates() {
    // keyClicks sends the keys straight to netEdit, even though init left the focus in the gross
    // field.
    QTest::keyClicks(netEdit, QStringLiteral("100"));
    rateBox->setFocus();
    // Selecting the rate's text first makes the typed 7 replace 19 instead of being appended to
    // it.
    rateBox->lineEdit()->selectAll();
    QTest::keyClicks(rateBox, QStringLiteral("7"));
    QCOMPARE(rateBox->currentText(), QStringLiteral("7"));
    QCOMPARE(taxEdit->text(), QStringLiteral("7,00"));
    QCOMPARE(grossEdit->text(), QStringLiteral("107,00"));
    // Emptying the rate fails the tax statement; the gross follows the old tax.
    QTest::keyClick(rateBox, Qt::Key_Backspace);
    QCOMPARE(taxEdit->text(), QStringLiteral("7,00"));
}

void TestCalculatorWindow::pickedRateRecalculates() {
    QTest::keyClicks(netEdit, QStringLiteral("100"));
    QCOMPARE(grossEdit->text(), QStringLiteral("119,00"));
    // Opens the list and waits until its popup is on screen, so that the item's rectangle is valid
    // before the click.
    rateBox->showPopup();
    QAbstractItemView* view = rateBox->view();
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    // Row 2 of a 2026 window's list (19, 7, 0, 16) is "0". Clicking its centre picks it the way a
    // user would.
    const QRect item = view->visualRect(rateBox->model()->index(2, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
    QCOMPARE(rateBox->currentText(), QStringLiteral("0"));
    // Rate 0 on a net of 100 gives a tax of 0,00 and a gross of 100,00.
    QCOMPARE(taxEdit->text(), QStringLiteral("0,00"));
    QCOMPARE(grossEdit->text(), QStringLiteral("100,00"));
}

void TestCalculatorWindow::mouseTextRecalculates() {
    // Text dragged from another application and dropped into the net field.
    QMimeData dragged;
    dragged.setText(QStringLiteral("200"));
    const QPoint inside = netEdit->rect().center();
    // Both events are delivered directly with sendEvent, so no drag loop and no real pointer are
    // involved.
    QDragEnterEvent enter(inside, Qt::CopyAction, &dragged, Qt::LeftButton, {});
    QCoreApplication::sendEvent(netEdit, &enter);
    QDropEvent drop(inside, Qt::CopyAction, &dragged, Qt::LeftButton, {});
    QCoreApplication::sendEvent(netEdit, &drop);
    // The dropped 200 is read as the net: 38,00 tax and 238,00 gross.
    QCOMPARE(amounts(), QStringList({QStringLiteral("200"), QStringLiteral("38,00"),
                                     QStringLiteral("238,00")}));

    QGuiApplication::clipboard()->setText(QStringLiteral("119"));
    grossEdit->setFocus();
    // selectAll makes the paste replace whatever the gross field held.
    grossEdit->selectAll();
    grossEdit->paste(); // what the context menu's "Paste" does
    QCOMPARE(amounts(), QStringList({QStringLiteral("100,00"), QStringLiteral("19,00"),
                                     QStringLiteral("119")}));
}

void TestCalculatorWindow::rateListTakesNoTypedValue() {
    rateBox->setFocus();
    rateBox->lineEdit()->selectAll();
    QTest::keyClicks(rateBox, QStringLiteral("1"));
    // No completion from "19": the text is what was typed.
    QCOMPARE(rateBox->currentText(), QStringLiteral("1"));
    // An editable QComboBox by default adds the typed text as an item on Return. The count staying
    // at four shows that nothing was added.
    QTest::keyClick(rateBox, Qt::Key_Return);
    QCOMPARE(rateBox->count(), 4);
}

void TestCalculatorWindow::focusOrder() {
    // Ten controls, with the gross field repeated at the end: the tenth Tab must wrap around to
    // where the focus started.
    const QList<QWidget*> expected{grossEdit,
                                   rateBox,
                                   netEdit,
                                   taxEdit,
                                   button("Command1"),
                                   button("Command2"),
                                   button("Command3"),
                                   button("Command4"),
                                   button("Command5"),
                                   button("Command6"),
                                   grossEdit};
    QCOMPARE(QApplication::focusWidget(), expected.first());
    // Each Tab goes to the control that has the focus now, so a wrong order fails at the first
    // index where it differs.
    for (qsizetype i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), expected[i]);
    }
}

// By mouse and by keyboard, once a press; the window stays as it is.
void TestCalculatorWindow::hilfeAsksForTheHelpPage() {
    // Counts helpRequested emissions; the test opens no page itself.
    QSignalSpy asked(window.get(), &CalculatorWindow::helpRequested);
    QTest::mouseClick(button("Command6"), Qt::LeftButton);
    QCOMPARE(asked.count(), 1);
    // The space key activates a focused push button, so the second press comes from the keyboard.
    button("Command6")->setFocus();
    QTest::keyClick(button("Command6"), Qt::Key_Space);
    QCOMPARE(asked.count(), 2);
    QVERIFY(window->isVisible());
}

void TestCalculatorWindow::pageExpectedWhenHilfeIsNear_data() {
    // Each row gives the steps done to the button, then how many times pageExpected must have been
    // emitted once all steps are done and a quiet wait has passed.
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<int>("emitted");
    using enum Step;
    QTest::newRow("pointer rests: once") << QList{PointerOn} << 1;
    // Enter and Leave are sent back to back with no turn of the event loop between them, so a
    // pointer only passing over must not count.
    QTest::newRow("pointer crosses: nothing") << QList{PointerEnters, PointerLeaves} << 0;
    // Rest waits for the first emission. The pointer then leaves and comes back, and the second
    // stay counts again.
    QTest::newRow("pointer rests, leaves and rests again: twice")
        << QList{PointerOn, Rest, PointerOff, PointerOn} << 2;
    QTest::newRow("focus rests: once") << QList{TabOn} << 1;
    QTest::newRow("focus tabs past: nothing") << QList{TabPast} << 0;
    // A stay of the pointer followed by the focus arriving on the same button is still one
    // emission, not two.
    QTest::newRow("focus arrives where the pointer rested: still once")
        << QList{PointerOn, Rest, TabOn} << 1;
    QTest::newRow("pointer rests on a disabled Hilfe: nothing") << QList{Disable, PointerOn} << 0;
    // Hiding the window after the pointer entered must stop any emission the stay would have led
    // to.
    QTest::newRow("window hides under the pointer: nothing")
        << QList{PointerEnters, HideWindow} << 0;
}

void TestCalculatorWindow::pageExpectedWhenHilfeIsNear() {
    QFETCH(QList<Step>, steps);
    QFETCH(int, emitted);
    QPushButton* hilfe = button("Command6");
    // A window appearing under the pointer gives the control there an Enter: the pointer
    // goes back where it was for the windows of the tests that follow.
    const auto putPointerBack = qScopeGuard([was = QCursor::pos()] { QCursor::setPos(was); });
    // A point in the window's bare background, outside every rectangle listed in
    // controlsLieWhereDrawn_data.
    const QPoint background(2, 2);
    // The pointer starts on the background, so a later move onto the button is a real crossing
    // into it.
    QTest::mouseMove(window.get(), background);
    // The spy is created after the pointer is placed, so only what the steps cause is counted.
    QSignalSpy expected(window.get(), &CalculatorWindow::pageExpected);
    for (Step step : steps) {
        switch (step) {
        case Step::PointerOn:
            // mouseMove with no position goes to the button's centre.
            QTest::mouseMove(hilfe);
            break;
        case Step::PointerOff:
            QTest::mouseMove(window.get(), background);
            break;
        case Step::PointerEnters: {
            // The Enter event carries the centre in the button's, the window's and global
            // coordinates, as a real pointer crossing would.
            const QPointF centre = QRectF(hilfe->rect()).center();
            QEnterEvent enter(centre, hilfe->mapTo(window.get(), centre),
                              hilfe->mapToGlobal(centre));
            QApplication::sendEvent(hilfe, &enter);
            break;
        }
        case Step::PointerLeaves: {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(hilfe, &leave);
            break;
        }
        case Step::TabOn:
        case Step::TabPast:
            // The focus starts on Command5, so one Tab brings it to Hilfe; focusOrder has Command6
            // right after Command5.
            button("Command5")->setFocus();
            QTest::keyClick(button("Command5"), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), hilfe);
            if (step == Step::TabPast)
                QTest::keyClick(hilfe, Qt::Key_Tab);
            break;
        case Step::Disable:
            hilfe->setEnabled(false);
            break;
        case Step::HideWindow:
            window->hide();
            break;
        case Step::Rest: {
            const qsizetype before = expected.count();
            // QTRY_COMPARE turns the event loop until one more emission arrives or its timeout
            // passes.
            QTRY_COMPARE(expected.count(), before + 1);
            break;
        }
        }
    }
    // First waits for the expected count itself, since an emission may come only after some time.
    QTRY_COMPARE(expected.count(), qsizetype(emitted));
    // The one fixed wait: only time can show that nothing more comes.
    QTest::qWait(3 * int(RestWatch::moment.count()));
    // A count above the expected one after the wait means a late or extra emission.
    QCOMPARE(expected.count(), qsizetype(emitted));
}

// The first test here to end the program: the end is told once, however often it is
// reached.
void TestCalculatorWindow::copyEmptyFieldPutsEmptyTextAndEnds() {
    // The spy watches the object ProgramEnd::instance returns. The check after it makes sure no
    // earlier test has already ended the program.
    QSignalSpy ended(&ProgramEnd::instance(), &ProgramEnd::endedForUser);
    QVERIFY(!ProgramEnd::instance().hasEndedForUser());
    // A stale text on the clipboard shows that copying an empty field really replaces it with an
    // empty text.
    QGuiApplication::clipboard()->setText(QStringLiteral("stale"));
    // Command2 copies the net field, which is still empty in a fresh window.
    QTest::mouseClick(button("Command2"), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString());
    QVERIFY(!window->isVisible());
    QVERIFY(ProgramEnd::instance().hasEndedForUser());
    // Ending again after the window has already ended must not emit endedForUser a second time.
    endForUser();
    QCOMPARE(ended.count(), 1);
}

// Each row: steps in order, each "field:keys" (typed at the end of the text) or
// "field=keys" (typed over the whole text; "\b" is Backspace), then the marks after
// the last step for net, tax, gross and rate: '.' none, 'E' cannot be read as a number,
// 'S' not current, 'B' both. German settings, rate 19.
void TestCalculatorWindow::marksFollowTheKeys_data() {
    // Each row gives the steps, then the four marks, then the three texts to check; an empty entry
    // means that field is not checked.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("marks");
    QTest::addColumn<QStringList>("texts"); // netto, steuer, brutto; empty: not checked

    QTest::newRow("a number: no marks")
        << QStringList{QStringLiteral("brutto:119")} << "...."
        << QStringList{QStringLiteral("100,00"), QStringLiteral("19,00"), QStringLiteral("119")};
    // 1.234,56 is read as 1234.56 despite the grouping point and the currency code. The tax
    // 234.5664 rounds to 234,57, and the gross is 1469,13.
    QTest::newRow("grouped amount with the currency code: read, no marks")
        << QStringList{QStringLiteral("netto:1.234,56 EUR")} << "...."
        << QStringList{QStringLiteral("1.234,56 EUR"), QStringLiteral("234,57"),
                       QStringLiteral("1469,13")};
    // Typing 1 and 2 computes from 12 (tax 2,28, gross 14,28). The point then makes the net
    // unreadable, and those results are kept but dimmed as no longer current.
    QTest::newRow("point between 12 and 5: the amount red, the results from \"12\" dimmed")
        << QStringList{QStringLiteral("netto:12.5")} << "ESS."
        << QStringList{QStringLiteral("12.5"), QStringLiteral("2,28"), QStringLiteral("14,28")};
    QTest::newRow("letter after digits: red, results from \"12\" dimmed")
        << QStringList{QStringLiteral("netto:12a")} << "ESS."
        << QStringList{QStringLiteral("12a"), QStringLiteral("2,28"), QStringLiteral("14,28")};
    QTest::newRow("letter taken back: every mark goes")
        << QStringList{QStringLiteral("netto:12a"), QStringLiteral("netto:\b")} << "...."
        << QStringList{QStringLiteral("12"), QStringLiteral("2,28"), QStringLiteral("14,28")};
    // Clearing the gross after typing 119 leaves the net and tax standing but dimmed, while the
    // empty gross itself gets no mark.
    QTest::newRow("emptied amount is no error, its results are left over")
        << QStringList{QStringLiteral("brutto:119"), QStringLiteral("brutto=\b")} << "SS.."
        << QStringList{QStringLiteral("100,00"), QStringLiteral("19,00"), QStringLiteral("")};
    // Typing 38 as the tax writes the net 200,00 (38 / 0.19) and the gross 238,00 again, which
    // clears their dimming.
    QTest::newRow("dimmed until a rule writes the field again")
        << QStringList{QStringLiteral("brutto:119"), QStringLiteral("brutto=\b"),
                       QStringLiteral("steuer=38")}
        << "...."
        << QStringList{QStringLiteral("200,00"), QStringLiteral("38"), QStringLiteral("238,00")};
    // "1." dims the results from 1. Typing 19 as the tax then writes the net and gross afresh, and
    // the tax itself is current, so no mark remains.
    QTest::newRow("typing into a dimmed field makes it current")
        << QStringList{QStringLiteral("netto:1."), QStringLiteral("steuer=19")} << "...."
        << QStringList{QStringLiteral("100,00"), QStringLiteral("19"), QStringLiteral("119,00")};
    // 19 followed by a letter cannot be read as a rate. The tax from the old rate is dimmed, and
    // so is the gross built on that tax.
    QTest::newRow("rate with a letter: rate red, the tax left over, the gross built on it too")
        << QStringList{QStringLiteral("netto:100"), QStringLiteral("steuersatz:a")} << ".SSE"
        << QStringList{QStringLiteral("100"), QStringLiteral("19,00"), QStringLiteral("119,00")};
    // With the rate unreadable, the net 200 gives no new tax. The gross 219,00 is 200 + 19, built
    // on the old tax, and is dimmed.
    QTest::newRow("rate unreadable, net typed: the gross from the old tax dimmed")
        << QStringList{QStringLiteral("steuer:19"), QStringLiteral("steuersatz=x7"),
                       QStringLiteral("netto=200")}
        << ".SSE"
        << QStringList{QStringLiteral("200"), QStringLiteral("19"), QStringLiteral("219,00")};
    // Once the rate reads 7, the waiting values are recomputed: a tax of 200 × 0.07 = 14,00 and a
    // gross of 214,00.
    QTest::newRow("rate readable again: the dimmed gross written from current values")
        << QStringList{QStringLiteral("steuer:19"), QStringLiteral("steuersatz=x7"),
                       QStringLiteral("netto=200"), QStringLiteral("steuersatz=7")}
        << "...."
        << QStringList{QStringLiteral("200"), QStringLiteral("14,00"), QStringLiteral("214,00")};
    // At rate 0 no net follows from a tax. After typing 5 as the tax, the net 100 stays as it was,
    // dimmed, and the gross 105,00 built on it is dimmed too.
    QTest::newRow("rate 0, tax typed: the net left over, the gross built on it dimmed")
        << QStringList{QStringLiteral("steuersatz=0"), QStringLiteral("netto:100"),
                       QStringLiteral("steuer=5")}
        << "S.S."
        << QStringList{QStringLiteral("100"), QStringLiteral("5"), QStringLiteral("105,00")};
    // The rate and the net are emptied by Backspace. Empty fields carry no mark, whatever state
    // they are in.
    QTest::newRow("empty fields are never marked")
        << QStringList{QStringLiteral("steuersatz=\b"), QStringLiteral("netto:\b")} << "...."
        << QStringList{QStringLiteral(""), QStringLiteral(""), QStringLiteral("")};
    // A net of 5 gives a tax of 0,95 and a gross of 5,95. Then x in the tax is unreadable and,
    // with the rate emptied, also not current, so it gets both marks and the gross is left over.
    QTest::newRow("unreadable and left over: red, and both described")
        << QStringList{QStringLiteral("netto:5"), QStringLiteral("steuer=x"),
                       QStringLiteral("steuersatz=\b")}
        << ".BS." << QStringList{QStringLiteral("5"), QStringLiteral("x"), QStringLiteral("5,95")};
}

void TestCalculatorWindow::marksFollowTheKeys() {
    QFETCH(QStringList, steps);
    QFETCH(QString, marks);
    QFETCH(QStringList, texts);

    for (const QString& step : steps) {
        // The field name is the text before the first : or =: "steuersatz=x7" gives "steuersatz".
        const QString field = step.section(QRegularExpression(QStringLiteral("[:=]")), 0, 0);
        // The rate box is reached through its line edit, since the keys and the selection work on
        // that.
        QLineEdit* edit =
            field == u"steuersatz" ? rateBox->lineEdit() : window->findChild<QLineEdit*>(field);
        QVERIFY2(edit, qPrintable(step));
        edit->setFocus();
        // = selects the whole text so the keys replace it. : moves the cursor to the end without
        // selecting, so the keys are appended.
        if (step.at(field.size()) == u'=')
            edit->selectAll();
        else
            edit->end(false);
        // keyClicks types the rest of the step, sending \b as Backspace.
        QTest::keyClicks(edit, step.mid(field.size() + 1));
    }

    verifyMarks(marks);
    // No rule and no written text changes.
    for (int i = 0; i < 3; ++i) {
        // Texts are compared only where the row gives one.
        if (!texts[i].isEmpty())
            QCOMPARE(amounts().at(i), texts[i]);
    }
}

void TestCalculatorWindow::verifyMarks(const QString& marks) const {
    // Indexes 0 to 3 follow the mark string: net, tax, gross, rate.
    QLineEdit* const edits[] = {netEdit, taxEdit, grossEdit, rateBox->lineEdit()};
    // The expected colours come from the window's palette, the shown colour from each field's own
    // palette.
    const QPalette palette = window->palette();
    for (int i = 0; i < 4; ++i) {
        const QChar mark = marks.at(i);
        QLineEdit* edit = edits[i];
        const QString name = edit->accessibleName();
        const QColor shown = edit->palette().color(QPalette::Active, QPalette::Text);
        const bool unreadable = mark == u'E' || mark == u'B';
        const bool leftOver = mark == u'S' || mark == u'B';
        // Unreadable wins over left over: a 'B' field is shown in the error colour, yet both
        // sentences appear in its description.
        const QColor expected = unreadable ? errorTextColor(palette.color(QPalette::Base))
                                : leftOver ? palette.color(QPalette::Disabled, QPalette::Text)
                                           : palette.color(QPalette::Active, QPalette::Text);
        QVERIFY2(shown == expected, qPrintable(name + QStringLiteral(": ") + shown.name()));
        const QString description = edit->accessibleDescription();
        // The tooltip must say the same as the accessible description, so pointer users and screen
        // readers get one text.
        QCOMPARE(edit->toolTip(), description);
        // What cannot be read comes with what can, the locale's way.
        QVERIFY2(description.contains(u"Nicht als Zahl lesbar. Gelesen werden Zahlen wie "
                                      u"1234567,89 und 1.234.567,89") == unreadable,
                 qPrintable(name + QStringLiteral(": ") + description));
        QVERIFY2(description.contains(u"\u20AC oder EUR") == unreadable,
                 qPrintable(name + QStringLiteral(": ") + description));
        // Each sentence must appear exactly when its mark is set.
        QVERIFY2(description.contains(u"Nicht aktuell") == leftOver,
                 qPrintable(name + QStringLiteral(": ") + description));
    }
}

void TestCalculatorWindow::marksFollowThePalette() {
    // "12a" makes the net unreadable and dims the tax and gross built from 12.
    QTest::keyClicks(netEdit, QStringLiteral("12a"));
    rateBox->lineEdit()->selectAll();
    // "1.9" is unreadable under German settings, so the rate turns red as well.
    QTest::keyClicks(rateBox, QStringLiteral("1.9"));
    const QPalette light = QApplication::palette();
    QPalette dark = light;
    // A dark palette: a dark grey base, white text, and mid grey for disabled text.
    dark.setColor(QPalette::Base, QColor(0x2d, 0x2d, 0x2d));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(0x7f, 0x7f, 0x7f));
    // The application posts the change to its windows.
    QApplication::setPalette(dark);
    // processEvents delivers the posted palette change before the colours are read.
    QCoreApplication::processEvents();
    const QColor red = netEdit->palette().color(QPalette::Text);
    const QColor dimmed = taxEdit->palette().color(QPalette::Text);
    const QColor rateRed = rateBox->lineEdit()->palette().color(QPalette::Text);
    // The light palette is put back right after reading, so later tests see the usual colours even
    // if a check below fails.
    QApplication::setPalette(light);
    QCoreApplication::processEvents();
    // The error colour is derived from the base, so on the dark base it must still reach a
    // contrast ratio of at least 4.5.
    QVERIFY2(contrastRatio(red, dark.color(QPalette::Base)) >= 4.5, qPrintable(red.name()));
    // Left-over text takes the dark palette's disabled text colour.
    QCOMPARE(dimmed, QColor(0x7f, 0x7f, 0x7f));
    QCOMPARE(rateRed, red);
    // Back on the light palette, the net again shows the error colour derived from the light base.
    QCOMPARE(netEdit->palette().color(QPalette::Text), errorTextColor(light.color(QPalette::Base)));
}

// Each row: edits made through a field's accessible editable text, as a screen reader
// or an automation tool makes them, each "FIELD insert OFFSET TEXT", "FIELD replace
// START END TEXT" or "FIELD delete START END"; then the texts and the marks (as in
// marksFollowTheKeys_data) they leave. German settings, rate 19. The written field
// keeping its text as written ("10", not "10,00") shows that the results written into
// the other two started no rule of their own.
void TestCalculatorWindow::accessibleTextRecalculates_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expected"); // netto, steuer, brutto
    QTest::addColumn<QString>("marks");

    QTest::newRow("inserted net: tax and gross computed")
        << QStringList{QStringLiteral("netto insert 0 100")}
        << QStringList{QStringLiteral("100"), QStringLiteral("19,00"), QStringLiteral("119,00")}
        << "....";
    // replaceText(0, 0, "10") on the empty tax inserts 10: a net of 10 / 0.19 = 52,63 and a gross
    // of 62,63.
    QTest::newRow("replaced tax: net and gross computed, the tax not redone from the net")
        << QStringList{QStringLiteral("steuer replace 0 0 10")}
        << QStringList{QStringLiteral("52,63"), QStringLiteral("10"), QStringLiteral("62,63")}
        << "....";
    // delete 3 4 removes the fourth character of "1190", leaving "119".
    QTest::newRow("deleted from gross: net and tax computed")
        << QStringList{QStringLiteral("brutto insert 0 1190"), QStringLiteral("brutto delete 3 4")}
        << QStringList{QStringLiteral("100,00"), QStringLiteral("19,00"), QStringLiteral("119")}
        << "....";
    // Replacing "12" by "12a" leaves the results from 12 dimmed.
    QTest::newRow("letter written into the net: red and described, the results left over")
        << QStringList{QStringLiteral("netto insert 0 12"), QStringLiteral("netto replace 0 2 12a")}
        << QStringList{QStringLiteral("12a"), QStringLiteral("2,28"), QStringLiteral("14,28")}
        << "ESS.";
    // Deleting both characters of "19" empties the tax, and the net and gross stay dimmed.
    QTest::newRow("tax emptied: its results left over")
        << QStringList{QStringLiteral("steuer insert 0 19"), QStringLiteral("steuer delete 0 2")}
        << QStringList{QStringLiteral("100,00"), QStringLiteral(""), QStringLiteral("119,00")}
        << "S.S.";
}

void TestCalculatorWindow::accessibleTextRecalculates() {
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);
    QFETCH(QString, marks);

    for (const QString& step : steps) {
        // Words are split on single spaces, so the TEXT of a step must not contain one.
        const QStringList words = step.split(u' ');
        auto* edit = window->findChild<QLineEdit*>(words.at(0));
        QVERIFY2(edit, qPrintable(step));
        // The edits go through the field's accessibility interface, not through key events.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(edit);
        QVERIFY2(accessible && accessible->editableTextInterface(), qPrintable(step));
        QAccessibleEditableTextInterface* text = accessible->editableTextInterface();
        const QString& operation = words.at(1);
        if (operation == u"insert")
            text->insertText(words.at(2).toInt(), words.at(3));
        else if (operation == u"replace")
            text->replaceText(words.at(2).toInt(), words.at(3).toInt(), words.value(4));
        else if (operation == u"delete")
            text->deleteText(words.at(2).toInt(), words.at(3).toInt());
        else
            QFAIL(qPrintable(step));
    }
    QCOMPARE(amounts(), expected);
    verifyMarks(marks);
}

void TestCalculatorWindow::blockedWindowRefusesAccessibleActions() {
    // A gross of 119 gives the amounts the blocked window must keep.
    QTest::keyClicks(grossEdit, QStringLiteral("119"));
    const QStringList before = amounts();
    const auto accessible = [](QWidget* control) {
        return QAccessible::queryAccessibleInterface(control);
    };
    QWidget* const controls[] = {button("Command1"),
                                 button("Command2"),
                                 button("Command3"),
                                 button("Command4"),
                                 button("Command5"),
                                 button("Command6"),
                                 netEdit,
                                 taxEdit,
                                 grossEdit,
                                 rateBox,
                                 rateBox->lineEdit()};
    // Before the information window opens, every control is reported as enabled.
    for (QWidget* control : controls)
        QVERIFY(!accessible(control)->state().disabled);
    // What the controls offered, said and did while the information window was up.
    QStringList offered;
    QStringList available;
    QStringList pressed;
    bool infoShown = false;
    bool listShown = false;
    const QWidget* focusBefore = nullptr;
    const QWidget* focusAfter = nullptr;
    // Runs while the information window is up, whether it was shown with exec() or
    // open().
    QTimer::singleShot(0, this, [&] {
        // The information window is taken to be the first QDialog found under the window.
        auto* info = window->findChild<QDialog*>();
        infoShown = info && info->isVisible();
        focusBefore = window->focusWidget();
        for (QWidget* control : controls) {
            QAccessibleInterface* interface = accessible(control);
            QAccessibleActionInterface* actions = interface->actionInterface();
            // A control that still offers any action names while blocked is recorded.
            if (!actions->actionNames().isEmpty())
                offered << control->objectName();
            if (!interface->state().disabled)
                available << control->objectName();
            // Press, show menu and set focus are each tried on every control, and none may take
            // effect.
            for (const QString& action : {QAccessibleActionInterface::pressAction(),
                                          QAccessibleActionInterface::showMenuAction(),
                                          QAccessibleActionInterface::setFocusAction()})
                actions->doAction(action);
            // A push button left down shows that a press got through.
            if (auto* pushButton = qobject_cast<QPushButton*>(control);
                pushButton && pushButton->isDown())
                pressed << control->objectName();
            // Text edits through the editable text interface and through setText are tried; the
            // amounts must stay unchanged.
            if (QAccessibleEditableTextInterface* text = interface->editableTextInterface()) {
                text->insertText(0, QStringLiteral("7"));
                text->replaceText(0, 1, QStringLiteral("7"));
                text->deleteText(0, 1);
                interface->setText(QAccessible::Value, QStringLiteral("7"));
            }
        }
        listShown = rateBox->view()->isVisible();
        focusAfter = window->focusWidget();
        // Rejecting closes the information window, so a modal exec started by the click returns.
        if (info)
            info->reject();
    });
    QTest::mouseClick(button("Command4"), Qt::LeftButton);
    // focusAfter is set at the end of the timer's function, so this waits until all of those
    // checks have run.
    QTRY_VERIFY(focusAfter);
    QVERIFY(infoShown);
    QCOMPARE(offered, QStringList());
    QCOMPARE(available, QStringList());
    QCOMPARE(pressed, QStringList());
    QVERIFY(!listShown);
    QCOMPARE(focusAfter, focusBefore);
    QCOMPARE(amounts(), before);
    // The rate still reads 19, so the rate box took none of the 7s.
    QCOMPARE(rateBox->currentText(), QStringLiteral("19"));
    QVERIFY(window->isVisible());

    // With the information window gone, the same interfaces act again.
    for (QWidget* control : controls)
        QVERIFY2(!accessible(control)->state().disabled, qPrintable(control->objectName()));
    QVERIFY(!accessible(button("Command6"))->actionInterface()->actionNames().isEmpty());
    // Replacing all six characters of "100,00" with 200 makes it the net: a tax of 38,00 and a
    // gross of 238,00.
    accessible(netEdit)->editableTextInterface()->replaceText(0, 6, QStringLiteral("200"));
    QCOMPARE(amounts(), QStringList({QStringLiteral("200"), QStringLiteral("38,00"),
                                     QStringLiteral("238,00")}));
}

void TestCalculatorWindow::builtUnderItsOwnFontLooksTheSame_data() {
    // Each row sets the application's font before the windows are built. The second row's font is
    // far from the window's own font, so any leak of it would show in the picture.
    QTest::addColumn<QFont>("userFont");
    QTest::newRow("the desktop's default font") << QApplication::font();
    QTest::newRow("a large bold serif as the desktop's font")
        << QFont(QStringLiteral("DejaVu Serif"), 14, QFont::Bold);
}

// Start-up builds the window with its own font as the application's font, for speed;
// what the window shows must not change by a pixel, and the user's font must be back.
void TestCalculatorWindow::builtUnderItsOwnFontLooksTheSame() {
    QFETCH(QFont, userFont);
    // init's window is dropped first, so only the windows built below exist.
    window.reset();
    const QFont original = QApplication::font();
    QApplication::setFont(userFont);
    const auto shown = [](bool underItsOwnFont) {
        // std::optional lets the window be built inside either branch yet live past it, and
        // destroys it when the lambda returns.
        std::optional<CalculatorWindow> built;
        if (underItsOwnFont) {
            // The window is built while this object lives. The object goes out of scope at the end
            // of the branch, before prepare and show.
            const RegularFontAsDefault font;
            built.emplace([] { return 2026; });
        } else {
            built.emplace([] { return 2026; });
        }
        built->prepare();
        built->show();
        QImage image;
        // If the window is never exposed, the image stays null, which the QVERIFY on plain catches
        // for the reference build.
        if (QTest::qWaitForWindowExposed(&*built))
            image = built->grab().toImage();
        return image;
    };
    // The plain build runs first, under the user's font, and serves as the reference picture.
    const QImage plain = shown(false);
    const QImage fast = shown(true);
    // Read before the original font is restored: after the fast build it must be the user's font
    // again.
    const QFont after = QApplication::font();
    QApplication::setFont(original);

    QVERIFY(!plain.isNull());
    QCOMPARE(fast, plain);
    QCOMPARE(after, userFont);
}

// Qt stops taking the desktop's font at a theme change once the program has set the
// application's font, as start-up does for speed: message boxes must still get the
// desktop's new font.
void TestCalculatorWindow::desktopFontFollowedAfterStartUp() {
    const QFont original = QApplication::font();
    // Builds one RegularFontAsDefault and destroys it at once, going through what start-up does
    // around the window's construction.
    std::make_unique<RegularFontAsDefault>().reset();
    // The font the platform reports as the desktop's general font.
    const QFont desktop = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // The desktop's font before the change.
    QApplication::setFont(QFont(QStringLiteral("DejaVu Serif"), 14, QFont::Bold));
    QEvent themeChange(QEvent::ThemeChange);
    // The theme change is sent to the window, as the platform would deliver it.
    QCoreApplication::sendEvent(window.get(), &themeChange);
    const QFont after = QApplication::font();
    // A message box built now takes the application's font at that moment.
    const QFont boxFont = QMessageBox().font();
    // Restored before comparing, so a failing check leaves no changed font for later tests.
    QApplication::setFont(original);
    QCOMPARE(after, desktop);
    QCOMPARE(boxFont, desktop);
}

namespace {

bool skipsShaping(const QLineEdit* field) {
    // True when the field's font asks for text to be laid out without shaping.
    return field->font().styleStrategy() & QFont::PreferNoShaping;
}

} // namespace

void TestCalculatorWindow::fieldsSkipShapingBeforeTheUserTouchesThem_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("eventType");
    // Each row names a field and the one kind of event sent to it; any one of them must switch all
    // four fields.
    QTest::newRow("a key in the net") << "netto" << int(QEvent::KeyPress);
    QTest::newRow("a key in the rate box") << "steuersatz" << int(QEvent::KeyPress);
    QTest::newRow("input method text in the tax") << "steuer" << int(QEvent::InputMethod);
    QTest::newRow("a mouse button in the gross (middle-button paste)")
        << "brutto" << int(QEvent::MouseButtonPress);
    QTest::newRow("the context menu of the gross (paste)") << "brutto" << int(QEvent::ContextMenu);
    // DragEnter is handled by the switch's default branch.
    QTest::newRow("text dragged over the net") << "netto" << int(QEvent::DragEnter);
}

// A long amount must reach fields that lay it out without shaping (a 40,000-digit
// paste is several times slower with it), and a rule writes all of them. The font
// that skips shaping is not loaded at start-up.
void TestCalculatorWindow::fieldsSkipShapingBeforeTheUserTouchesThem() {
    QFETCH(QString, field);
    QFETCH(int, eventType);
    const QList<QLineEdit*> fields{netEdit, taxEdit, grossEdit, rateBox->lineEdit()};
    // Before any touch, no field skips shaping.
    for (const QLineEdit* f : fields)
        QVERIFY(!skipsShaping(f));

    QWidget* target = window->findChild<QWidget*>(field);
    QVERIFY(target);
    const QPoint inside = target->rect().center();
    // Declared outside the switch because the drag event in the default branch only points to it.
    QMimeData dragged;
    dragged.setText(QStringLiteral("7"));
    switch (QEvent::Type(eventType)) {
    case QEvent::KeyPress:
        target->setFocus();
        QTest::keyClick(target, Qt::Key_7);
        break;
    case QEvent::InputMethod: {
        // An input method commit of 7, as an input method delivers finished text.
        QInputMethodEvent typed;
        typed.setCommitString(QStringLiteral("7"));
        QCoreApplication::sendEvent(target, &typed);
        break;
    }
    case QEvent::MouseButtonPress:
        // The middle button is the one that pastes the selection on platforms that have one.
        QTest::mouseClick(target, Qt::MiddleButton, {}, inside);
        break;
    case QEvent::ContextMenu: {
        // No menu: Qt's would wait for a choice.
        target->setContextMenuPolicy(Qt::PreventContextMenu);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, inside, target->mapToGlobal(inside));
        QCoreApplication::sendEvent(target, &menu);
        break;
    }
    default: {
        QDragEnterEvent enter(inside, Qt::CopyAction, &dragged, Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &enter);
        break;
    }
    }
    // All four fields, the rate's line edit included, must now skip shaping.
    for (const QLineEdit* f : fields)
        QVERIFY2(skipsShaping(f), qPrintable(f->objectName()));
}

// Skipping shaping must not change what the fields show.
void TestCalculatorWindow::skippingShapingLooksTheSame() {
    // Each call builds a new window, which replaces the one before it.
    const auto shown = [this](bool touched) {
        start(2026);
        if (touched)
            QTest::keyClick(netEdit, Qt::Key_Shift);
        // The texts cover grouping, letters, a sign, a long number and a decimal rate.
        netEdit->setText(QStringLiteral("1.234.567,89 abc"));
        taxEdit->setText(QStringLiteral("-0,07"));
        grossEdit->setText(QStringLiteral("98765432109876543210,00"));
        rateBox->setEditText(QStringLiteral("19,5"));
        // No blinking cursor in the picture.
        button("Command1")->setFocus();
        return window->grab().toImage();
    };
    // The untouched window serves as the reference and must still shape its text.
    const QImage plain = shown(false);
    QVERIFY(!skipsShaping(netEdit));
    const QImage skipping = shown(true);
    QVERIFY(skipsShaping(netEdit));
    // The two pictures must match pixel for pixel.
    QCOMPARE(skipping, plain);
}

// Builds the application object and runs each private slot as a test function, once per row of its
// _data function.
QTEST_MAIN(TestCalculatorWindow)
#include "tst_calculator_window.moc"
