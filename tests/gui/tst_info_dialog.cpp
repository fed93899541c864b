// Mouse events go through the window system, so modal blocking applies to them.
#define QTEST_QPA_MOUSE_HANDLING

#include "calculator/calculator_window.h"
#include "common/maker_texts.h"
#include "info/info_dialog.h"

#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <functional>
#include <memory>

namespace {

// Counts the mouse presses that reach a widget.
class PressCounter : public QObject {
public:
    int presses = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress)
            ++presses;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// The information window on the offscreen platform, alone and opened from the calculator.
class TestInfoDialog : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void clickAndToolTipAt_data();
    void clickAndToolTipAt();
    void textsFitTheirLabels();
    void onlyTheButtonTakesFocus();
    void calculatorShowsItModallyAndKeepsIt();

private:
    struct Call {
        QString target;
        bool bars;
    };
    std::vector<Call> calls;
    std::unique_ptr<InfoDialog> window;
    // The window on its own, with a page opener that records its calls.
    bool showAlone();
};

bool TestInfoDialog::showAlone() {
    calls.clear();
    window = std::make_unique<InfoDialog>([this](const QString& target, bool bars) {
        calls.push_back({target, bars});
    });
    window->show();
    return QTest::qWaitForWindowExposed(window.get());
}

void TestInfoDialog::cleanup() {
    window.reset();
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
        QVERIFY(calls[0].bars);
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
    const QFontMetrics metrics(window->backButton->font());
    QVERIFY(metrics.horizontalAdvance(window->backButton->text()) < window->backButton->width());
}

void TestInfoDialog::onlyTheButtonTakesFocus() {
    QVERIFY(showAlone());
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w != window->backButton)
            QVERIFY2(w->focusPolicy() == Qt::NoFocus, qPrintable(w->objectName()));
    }
    QVERIFY(window->backButton->focusPolicy() & Qt::TabFocus);
}

void TestInfoDialog::calculatorShowsItModallyAndKeepsIt() {
    CalculatorWindow calculator([] { return 2026; });
    calculator.prepare(false);
    calculator.show();
    QVERIFY(QTest::qWaitForWindowActive(&calculator));
    PressCounter counter;
    calculator.netEdit->installEventFilter(&counter);

    struct Seen {
        QWidget* modal = nullptr;
        QString version;
        int windows = 0;
        int pressesOnCalculator = -1;
        bool hiddenByItsKey = false;
    };
    // Runs `step` while the window shows (the calculator's click is still running),
    // then makes sure the window goes, so a failed step cannot hang the test.
    auto showFromCalculator = [&](const std::function<void(InfoDialog*)>& step) {
        Seen seen;
        QTimer::singleShot(0, &calculator, [&] {
            auto* shown = calculator.findChild<InfoDialog*>();
            if (shown && QTest::qWaitForWindowActive(shown)) {
                seen.modal = QApplication::activeModalWidget();
                seen.version = shown->versionLabel->text();
                seen.windows = int(calculator.findChildren<InfoDialog*>().size());
                QTest::mouseClick(calculator.netEdit, Qt::LeftButton);
                seen.pressesOnCalculator = counter.presses;
                step(shown);
                seen.hiddenByItsKey = !shown->isVisible();
            }
            if (shown)
                shown->hide();
        });
        QTest::mouseClick(calculator.infoButton, Qt::LeftButton);
        return seen;
    };

    Seen first = showFromCalculator([](InfoDialog* shown) {
        shown->versionLabel->setText(QStringLiteral("seen before"));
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
        [](InfoDialog* shown) { QTest::mouseClick(shown->backButton, Qt::LeftButton); });
    QCOMPARE(second.windows, 1);
    QCOMPARE(second.version, QStringLiteral("seen before"));
    QCOMPARE(second.pressesOnCalculator, 0);
    QVERIFY2(second.hiddenByItsKey, "Zurück did not hide the window");

    // The same click reaches the calculator once the window is gone.
    QTest::mouseClick(calculator.netEdit, Qt::LeftButton);
    QCOMPARE(counter.presses, 1);
}

QTEST_MAIN(TestInfoDialog)
#include "tst_info_dialog.moc"
