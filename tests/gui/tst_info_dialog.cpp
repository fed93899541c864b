// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// Mouse events go through the window system, so modal blocking applies to them.
#define QTEST_QPA_MOUSE_HANDLING

#include "calculator/calculator_window.h"
#include "common/maker_texts.h"
#include "common/rest_watch.h"
#include "info/contact_line.h"
#include "info/info_dialog.h"

#include <QAccessible>
#include <QAccessibleActionInterface>

#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <functional>
#include <memory>

namespace {

// Counts the mouse presses that reach a widget.
class PressCounter : public QObject {
    Q_OBJECT
public:
    int presses = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress)
            ++presses;
        return QObject::eventFilter(watched, event);
    }
};

// The window's controls, found by their object names as scripts find them.
QPushButton* backButton(const InfoDialog* window) {
    return window->findChild<QPushButton*>(QStringLiteral("zu"));
}

QLabel* versionLabel(const InfoDialog* window) {
    return window->findChild<QLabel*>(QStringLiteral("ver"));
}

// Name, street, town, phone, fax and web address, in that order.
QList<ContactLine*> contactLines(const InfoDialog* window) {
    return window->findChildren<ContactLine*>(Qt::FindDirectChildrenOnly);
}

} // namespace

// The information window on the offscreen platform, alone and opened from the calculator.
class TestInfoDialog : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void controlsLieWhereDrawn_data();
    void controlsLieWhereDrawn();
    void clickAndToolTipAt_data();
    void clickAndToolTipAt();
    void textsFitTheirLabels();
    void focusGoesFromZurueckThroughTheContactLines();
    void keyOnAContactLine_data();
    void keyOnAContactLine();
    void closedByKeyboardTheCalculatorShowsItsFocus_data();
    void closedByKeyboardTheCalculatorShowsItsFocus();
    void cannotBeLeftMinimised();
    void calculatorShowsItModallyAndKeepsIt();
    void doubleClickOpensOnePage();
    void contactLineRestTellsTheCalculator_data();
    void contactLineRestTellsTheCalculator();
    void contactLinesAreLinksAScreenReaderPresses();
    void colorsReadableOnThePalette_data();
    void colorsReadableOnThePalette();

private:
    struct Call {
        QString target;
        PageWindow kind;
    };
    std::vector<Call> calls;
    std::unique_ptr<InfoDialog> window;
    void record(const QString& target, PageWindow kind) { calls.push_back({target, kind}); }
    // The window on its own, with its page requests recorded.
    bool showAlone();
};

bool TestInfoDialog::showAlone() {
    calls.clear();
    window = std::make_unique<InfoDialog>();
    connect(window.get(), &InfoDialog::pageRequested, this, &TestInfoDialog::record);
    window->show();
    return QTest::qWaitForWindowExposed(window.get());
}

// Every control's place and size in pixels, written down here rather than read from
// the window's own table: a control that moves or grows fails its row.
void TestInfoDialog::controlsLieWhereDrawn_data() {
    QTest::addColumn<QRect>("place");
    // The name is as wide as the street line: in Liberation Sans it is a pixel wider
    // than 81 pixels.
    QTest::newRow("Label1_0 (name)") << QRect(8, 8, 121, 17);
    QTest::newRow("Label1_1 (street)") << QRect(8, 24, 121, 17);
    QTest::newRow("Label1_2 (town)") << QRect(8, 48, 185, 17);
    QTest::newRow("Line2 (upper line)") << QRect(8, 72, 184, 1);
    QTest::newRow("Label2_0 (Tel:)") << QRect(8, 80, 25, 17);
    QTest::newRow("Label1_3 (phone)") << QRect(64, 80, 129, 17);
    QTest::newRow("Label1_4 (fax)") << QRect(64, 96, 129, 17);
    QTest::newRow("Label2_2 (e-Mail:)") << QRect(8, 104, 33, 17);
    QTest::newRow("Label3 (e-mail address)") << QRect(64, 104, 121, 17);
    QTest::newRow("Label2_3 (Internet:)") << QRect(8, 120, 49, 17);
    QTest::newRow("Label1_6 (web address)") << QRect(64, 120, 121, 17);
    QTest::newRow("Line1 (lower line)") << QRect(8, 136, 184, 1);
    QTest::newRow("Label4 (Version:)") << QRect(8, 144, 57, 17);
    QTest::newRow("ver") << QRect(64, 144, 121, 17);
    QTest::newRow("zu (Zurück)") << QRect(8, 168, 185, 25);
}

void TestInfoDialog::controlsLieWhereDrawn() {
    QFETCH(QRect, place);
    QVERIFY(showAlone());
    QCOMPARE(window->size(), QSize(205, 200));
    const QString name = QString::fromLatin1(QTest::currentDataTag()).section(u' ', 0, 0);
    const auto* control = window->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
    QVERIFY2(control, qPrintable(name));
    QCOMPARE(control->geometry(), place);
}

void TestInfoDialog::cleanup() {
    window.reset();
    QApplication::setPalette(QPalette());
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
}

// Points are in the window's client area, in pixels.
void TestInfoDialog::clickAndToolTipAt_data() {
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("opensPage");
    QTest::addColumn<QString>("toolTip");
    const QString phoneTip =
        QStringLiteral("Ich habe nur ein Funktelefon - dafür bin ich aber immer erreichbar!");
    const QString faxTip =
        QStringLiteral("Das ist kein Witz: Hier kann man wirklich ein Fax loswerden!");
    QTest::newRow("maker's name opens") << QPoint(20, 12) << true << QString();
    QTest::newRow("street line opens") << QPoint(20, 28) << true << QString();
    QTest::newRow("town line opens") << QPoint(20, 52) << true << QString();
    QTest::newRow("phone number opens, with tip") << QPoint(100, 84) << true << phoneTip;
    QTest::newRow("empty fax line opens, with tip") << QPoint(100, 99) << true << faxTip;
    QTest::newRow("web address opens") << QPoint(100, 124) << true << QString();
    QTest::newRow("e-mail where the fax line overlaps: nothing")
        << QPoint(100, 108) << false << QString();
    QTest::newRow("e-mail below the fax line: nothing") << QPoint(100, 116) << false << QString();
    QTest::newRow("caption Tel: nothing") << QPoint(15, 84) << false << QString();
    QTest::newRow("caption e-Mail: nothing") << QPoint(15, 108) << false << QString();
    QTest::newRow("caption Internet: nothing") << QPoint(15, 124) << false << QString();
    QTest::newRow("caption Version: nothing") << QPoint(15, 148) << false << QString();
    QTest::newRow("version text: nothing") << QPoint(100, 148) << false << QString();
    QTest::newRow("background between lines: nothing") << QPoint(150, 68) << false << QString();
}

void TestInfoDialog::clickAndToolTipAt() {
    QFETCH(QPoint, point);
    QFETCH(bool, opensPage);
    QFETCH(QString, toolTip);
    QVERIFY(showAlone());

    QWidget* target = window->childAt(point);
    if (!target)
        target = window.get();
    const QPoint local = target->mapFrom(window.get(), point);

    QHelpEvent help(QEvent::ToolTip, local, target->mapToGlobal(local));
    QApplication::sendEvent(target, &help);
    if (toolTip.isEmpty()) {
        QVERIFY(!QToolTip::isVisible());
    } else {
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), toolTip);
    }

    QTest::mouseClick(target, Qt::LeftButton, {}, local);
    QCOMPARE(calls.size(), size_t(opensPage ? 1 : 0));
    if (opensPage) {
        QCOMPARE(calls[0].target, MakerTexts::webUrl.toString());
        QCOMPARE(calls[0].kind, PageWindow::WithBars);
    }
    // Only the left button clicks.
    QTest::mouseClick(target, Qt::RightButton, {}, local);
    QCOMPARE(calls.size(), size_t(opensPage ? 1 : 0));
}

void TestInfoDialog::textsFitTheirLabels() {
    QVERIFY(showAlone());
    for (QLabel* label : window->findChildren<QLabel*>()) {
        const QFontMetrics metrics(label->font());
        QVERIFY2(metrics.horizontalAdvance(label->text()) <= label->width(),
                 qPrintable(label->objectName()));
        QVERIFY2(metrics.height() <= label->height(), qPrintable(label->objectName()));
    }
    const QFontMetrics metrics(backButton(window.get())->font());
    QVERIFY(metrics.horizontalAdvance(backButton(window.get())->text()) <
            backButton(window.get())->width());
}

// "Zurück" has the focus when the window shows; Tab then goes through the contact lines
// from the top and back to "Zurück". Nothing else takes the focus, and a contact line
// shows a pointing hand.
void TestInfoDialog::focusGoesFromZurueckThroughTheContactLines() {
    QVERIFY(showAlone());
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QCOMPARE(QApplication::focusWidget(), backButton(window.get()));
    QStringList order;
    for (int i = 0; i < 7; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(order, (QStringList{QStringLiteral("Label1_0"), QStringLiteral("Label1_1"),
                                 QStringLiteral("Label1_2"), QStringLiteral("Label1_3"),
                                 QStringLiteral("Label1_4"), QStringLiteral("Label1_6"),
                                 QStringLiteral("zu")}));
    const QList<ContactLine*> lines = contactLines(window.get());
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const bool line = lines.contains(w);
        if (!line && w != backButton(window.get()))
            QVERIFY2(w->focusPolicy() == Qt::NoFocus, qPrintable(w->objectName()));
        QCOMPARE(w->cursor().shape(), line ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    // A click opens the site and leaves the focus where it was.
    QTest::mouseClick(lines[0], Qt::LeftButton, {}, QPoint(4, 4));
    QCOMPARE(QApplication::focusWidget(), backButton(window.get()));
}

void TestInfoDialog::keyOnAContactLine_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("autoRepeat");
    QTest::addColumn<bool>("opensPage");
    QTest::newRow("Enter opens") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << false << true;
    QTest::newRow("keypad Enter opens")
        << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << false << true;
    QTest::newRow("Space opens") << int(Qt::Key_Space) << Qt::KeyboardModifiers() << false << true;
    QTest::newRow("Enter held down opens no second page")
        << int(Qt::Key_Return) << Qt::KeyboardModifiers() << true << false;
    QTest::newRow("Ctrl+Enter does not open")
        << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ControlModifier) << false << false;
    QTest::newRow("a letter does not open")
        << int(Qt::Key_A) << Qt::KeyboardModifiers() << false << false;
}

// On every contact line, the empty fax line too.
void TestInfoDialog::keyOnAContactLine() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, autoRepeat);
    QFETCH(bool, opensPage);
    QVERIFY(showAlone());
    for (ContactLine* line : contactLines(window.get())) {
        calls.clear();
        line->setFocus(Qt::TabFocusReason);
        QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(), autoRepeat);
        QApplication::sendEvent(line, &press);
        QCOMPARE(calls.size(), size_t(opensPage ? 1 : 0));
        if (opensPage) {
            QCOMPARE(calls[0].target, MakerTexts::webUrl.toString());
            QCOMPARE(calls[0].kind, PageWindow::WithBars);
        }
        QVERIFY2(window->isVisible(), qPrintable(line->objectName()));
    }
}

// Closed by a key, the window leaves the calculator showing where its focus is, as after
// Tab, although the window was opened with the mouse.
void TestInfoDialog::closedByKeyboardTheCalculatorShowsItsFocus_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("ring");
    QTest::newRow("Alt+Z: ring") << QStringLiteral("alt+z") << true;
    QTest::newRow("Escape: ring") << QStringLiteral("escape") << true;
    QTest::newRow("Space on Zurück: ring") << QStringLiteral("space") << true;
    QTest::newRow("a click on Zurück: no ring") << QStringLiteral("click") << false;
}

void TestInfoDialog::closedByKeyboardTheCalculatorShowsItsFocus() {
    QFETCH(QString, how);
    QFETCH(bool, ring);
    CalculatorWindow calculator([] { return 2026; });
    calculator.prepare();
    calculator.show();
    QVERIFY(QTest::qWaitForWindowActive(&calculator));
    auto* infoButton = calculator.findChild<QPushButton*>(QStringLiteral("Command4"));
    QTest::mouseClick(infoButton, Qt::LeftButton);
    auto* shown = calculator.findChild<InfoDialog*>();
    QVERIFY(shown && QTest::qWaitForWindowActive(shown));
    QVERIFY(!calculator.testAttribute(Qt::WA_KeyboardFocusChange));
    QPushButton* back = backButton(shown);
    if (how == u"alt+z")
        QTest::keyClick(back, Qt::Key_Z, Qt::AltModifier);
    else if (how == u"escape")
        QTest::keyClick(back, Qt::Key_Escape);
    else if (how == u"space")
        QTest::keyClick(back, Qt::Key_Space);
    else
        QTest::mouseClick(back, Qt::LeftButton);
    QTRY_VERIFY(!shown->isVisible());
    QTRY_VERIFY(calculator.isActiveWindow());
    QCOMPARE(QApplication::focusWidget(), infoButton);
    QCOMPARE(calculator.testAttribute(Qt::WA_KeyboardFocusChange), ring);
}

// A window manager that minimises the window although it asks for no minimise button
// gets it hidden as "Zurück" hides it, so the calculator is not left blocked behind a
// window no one sees, and the next showing is a normal one. (Which buttons a title bar
// shows, the compositors' own end-to-end tests check.)
void TestInfoDialog::cannotBeLeftMinimised() {
    QVERIFY(showAlone());
    window->setWindowState(Qt::WindowMinimized);
    QTRY_VERIFY(!window->isVisible());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY(!window->isMinimized());
}

void TestInfoDialog::calculatorShowsItModallyAndKeepsIt() {
    CalculatorWindow calculator([] { return 2026; });
    connect(&calculator, &CalculatorWindow::pageRequested, this, &TestInfoDialog::record);
    calculator.prepare();
    calculator.show();
    QVERIFY(QTest::qWaitForWindowActive(&calculator));
    auto* netEdit = calculator.findChild<QLineEdit*>(QStringLiteral("netto"));
    auto* infoButton = calculator.findChild<QPushButton*>(QStringLiteral("Command4"));
    QVERIFY(netEdit && infoButton);
    PressCounter counter;
    netEdit->installEventFilter(&counter);

    struct Seen {
        QWidget* modal = nullptr;
        QString version;
        int windows = 0;
        int pressesOnCalculator = -1;
        bool hiddenByItsKey = false;
    };
    // Runs `step` while the window shows, then makes sure the window goes, so a failed
    // step cannot hang the test. The window is up when the click has returned: it runs no
    // event loop of its own.
    auto showFromCalculator = [&](const std::function<void(InfoDialog*)>& step) {
        Seen seen;
        QTest::mouseClick(infoButton, Qt::LeftButton);
        auto* shown = calculator.findChild<InfoDialog*>();
        if (shown && shown->isVisible() && QTest::qWaitForWindowActive(shown)) {
            seen.modal = QApplication::activeModalWidget();
            seen.version = versionLabel(shown)->text();
            seen.windows = int(calculator.findChildren<InfoDialog*>().size());
            QTest::mouseClick(netEdit, Qt::LeftButton);
            seen.pressesOnCalculator = counter.presses;
            step(shown);
            seen.hiddenByItsKey = !shown->isVisible();
        }
        if (shown)
            shown->hide();
        return seen;
    };

    Seen first = showFromCalculator([](InfoDialog* shown) {
        versionLabel(shown)->setText(QStringLiteral("seen before"));
        QTest::keyClick(shown, Qt::Key_Z, Qt::AltModifier);
        // An access key presses the button visibly first and clicks a moment later.
        (void)QTest::qWaitFor([shown] { return !shown->isVisible(); });
    });
    QVERIFY(first.modal);
    QCOMPARE(first.modal->objectName(), QStringLiteral("info"));
    QCOMPARE(first.version, QStringLiteral("1.0ß (Rev.: 0000)"));
    QCOMPARE(first.pressesOnCalculator, 0);
    QVERIFY2(first.hiddenByItsKey, "Alt+Z did not hide the window");

    Seen second = showFromCalculator(
        [](InfoDialog* shown) { QTest::mouseClick(backButton(shown), Qt::LeftButton); });
    QCOMPARE(second.windows, 1);
    QCOMPARE(second.version, QStringLiteral("seen before"));
    QCOMPARE(second.pressesOnCalculator, 0);
    QVERIFY2(second.hiddenByItsKey, "Zurück did not hide the window");

    // The same click reaches the calculator once the window is gone.
    QTest::mouseClick(netEdit, Qt::LeftButton);
    QCOMPARE(counter.presses, 1);
}

void TestInfoDialog::doubleClickOpensOnePage() {
    QVERIFY(showAlone());
    // Near the top left: the e-mail line covers the middle of the fax line.
    const QPoint inside(4, 4);
    const QList<ContactLine*> lines = contactLines(window.get());
    QVERIFY(!lines.isEmpty());
    for (ContactLine* line : lines) {
        calls.clear();
        QTest::mouseDClick(line, Qt::LeftButton, {}, inside);
        QCOMPARE(calls.size(), size_t(1));
    }
    // Two clicks further apart than a double click are two clicks.
    calls.clear();
    QTest::mouseClick(lines[0], Qt::LeftButton, {}, inside);
    QTest::mouseClick(lines[0], Qt::LeftButton, {}, inside, 1000);
    QCOMPARE(calls.size(), size_t(2));
}

void TestInfoDialog::contactLineRestTellsTheCalculator_data() {
    QTest::addColumn<bool>("byPointer");
    QTest::addColumn<bool>("resting");
    QTest::newRow("pointer rests on each line: once each") << true << true;
    QTest::newRow("pointer crosses every line: nothing") << true << false;
    QTest::newRow("focus rests on each line: once each") << false << true;
    QTest::newRow("Tab passes every line: nothing") << false << false;
}

// The lines in their order, from the window the calculator shows, which passes on what
// the window tells.
void TestInfoDialog::contactLineRestTellsTheCalculator() {
    QFETCH(bool, byPointer);
    QFETCH(bool, resting);
    CalculatorWindow calculator([] { return 2026; });
    calculator.prepare();
    calculator.show();
    QVERIFY(QTest::qWaitForWindowActive(&calculator));
    QTest::mouseClick(calculator.findChild<QPushButton*>(QStringLiteral("Command4")),
                      Qt::LeftButton);
    auto* shown = calculator.findChild<InfoDialog*>();
    QVERIFY(shown && QTest::qWaitForWindowActive(shown));
    QCOMPARE(QApplication::focusWidget(), backButton(shown));
    QSignalSpy expected(&calculator, &CalculatorWindow::pageExpected);
    // Near the top left: the e-mail line covers the middle of the fax line.
    const QPoint inside(4, 4);
    qsizetype rests = 0;
    for (ContactLine* line : contactLines(shown)) {
        if (byPointer && resting) {
            QTest::mouseMove(line, inside);
        } else if (byPointer) {
            // As Qt delivers them to a line the pointer crosses, but back to back:
            // however slow the machine, no turn of the event loop lies between them.
            QEnterEvent enter(inside, line->mapTo(shown, inside), line->mapToGlobal(inside));
            QApplication::sendEvent(line, &enter);
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(line, &leave);
        } else {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), line);
        }
        if (resting) {
            ++rests;
            QTRY_COMPARE(expected.count(), rests);
        }
    }
    // Tab leaves the last line for "Zurück".
    if (!byPointer)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The one fixed wait: only time can show that nothing more comes.
    QTest::qWait(3 * int(RestWatch::moment.count()));
    QCOMPARE(expected.count(), rests);
}

void TestInfoDialog::contactLinesAreLinksAScreenReaderPresses() {
    QVERIFY(showAlone());
    backButton(window.get())->setFocus();
    const QStringList names{MakerTexts::name.toString(),      MakerTexts::street.toString(),
                            MakerTexts::town.toString(),      MakerTexts::phone.toString(),
                            QStringLiteral("Leere Faxzeile"), MakerTexts::webDisplayed.toString()};
    const QList<ContactLine*> lines = contactLines(window.get());
    QCOMPARE(lines.size(), names.size());
    const QStringList objectNames{QStringLiteral("Label1_0"), QStringLiteral("Label1_1"),
                                  QStringLiteral("Label1_2"), QStringLiteral("Label1_3"),
                                  QStringLiteral("Label1_4"), QStringLiteral("Label1_6")};
    for (qsizetype i = 0; i < names.size(); ++i) {
        calls.clear();
        QAccessibleInterface* link = QAccessible::queryAccessibleInterface(lines[i]);
        QCOMPARE(lines[i]->objectName(), objectNames[i]);
        QVERIFY(link);
        QCOMPARE(link->role(), QAccessible::Link);
        QCOMPARE(link->text(QAccessible::Name), names[i]);
        QVERIFY(link->state().focusable);
        QAccessibleActionInterface* actions = link->actionInterface();
        QVERIFY(actions);
        QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        actions->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(calls.size(), size_t(1));
        QCOMPARE(calls[0].target, MakerTexts::webUrl.toString());
        QCOMPARE(calls[0].kind, PageWindow::WithBars);
        QCOMPARE(QApplication::focusWidget(), backButton(window.get()));
    }
    // The other texts stay plain labels that do nothing.
    for (const char* name : {"Label2_0", "Label3", "ver"}) {
        QAccessibleInterface* label = QAccessible::queryAccessibleInterface(
            window->findChild<QLabel*>(QLatin1StringView(name)));
        QCOMPARE(label->role(), QAccessible::StaticText);
    }
}

// The window's background is the palette's menu colour (here the window colour: the
// offscreen platform gives menus no palette of their own).
void TestInfoDialog::colorsReadableOnThePalette_data() {
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("webAddress");
    QTest::addColumn<QColor>("version");
    const QColor blue(0, 0, 192), navy(0, 0, 128);
    const QColor paletteLink(0x8a, 0xb4, 0xf8), paletteText(0xee, 0xee, 0xee);
    QTest::newRow("light grey keeps blue and navy") << QColor(0xef, 0xef, 0xef) << blue << navy;
    QTest::newRow("white keeps blue and navy") << QColor(Qt::white) << blue << navy;
    QTest::newRow("mid grey: blue gives way, navy still readable")
        << QColor(0x90, 0x90, 0x90) << paletteLink << navy;
    QTest::newRow("dark grey takes the palette's link and text colours")
        << QColor(0x35, 0x35, 0x35) << paletteLink << paletteText;
    QTest::newRow("black takes the palette's colours")
        << QColor(Qt::black) << paletteLink << paletteText;
}

void TestInfoDialog::colorsReadableOnThePalette() {
    QFETCH(QColor, background);
    QFETCH(QColor, webAddress);
    QFETCH(QColor, version);
    // Shown first on the default palette: the colours follow a change of theme.
    QVERIFY(showAlone());
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::Link, QColor(0x8a, 0xb4, 0xf8));
    palette.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    QApplication::setPalette(palette);
    QCoreApplication::processEvents(); // the application posts the change
    QCOMPARE(window->palette().color(QPalette::Window), background);
    QCOMPARE(contactLines(window.get()).last()->palette().color(QPalette::WindowText), webAddress);
    QCOMPARE(versionLabel(window.get())->palette().color(QPalette::WindowText), version);
}

QTEST_MAIN(TestInfoDialog)
#include "tst_info_dialog.moc"
