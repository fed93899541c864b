// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// Milliseconds the calculator window takes for a long amount: a paste into the empty
// net field, one more digit typed at its end, and the repaint that follows each, on
// Qt's offscreen platform under German settings. The time is the thread's processor
// time, which other programs on a busy machine move less than the clock's; the
// median and the fastest of the runs. Prints figures only; a frame at 60 Hz is
// 16.7 ms.
//   build-release/bench/field_bench [DIGITS [RUNS]]   (default 40000 digits, 15 runs)
#include "calculator/calculator_window.h"
#include "common/memory_reuse.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

double threadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Runs `work` and adds the milliseconds it took to `times`.
template <typename Work> void measure(std::vector<double>& times, Work work) {
    const double begin = threadMilliseconds();
    work();
    times.push_back(threadMilliseconds() - begin);
}

// A key as the window system delivers it: press, then release.
void typeKey(QWidget* widget, Qt::Key key, const QString& text,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(widget, &release);
}

void report(const char* what, std::vector<double> work, std::vector<double> paint) {
    std::sort(work.begin(), work.end());
    std::sort(paint.begin(), paint.end());
    const size_t middle = work.size() / 2;
    std::printf("  %-26s %7.2f (%5.2f)  repaint %7.2f (%5.2f)  sum %7.2f (%5.2f)\n", what,
                work[middle], work.front(), paint[middle], paint.front(),
                work[middle] + paint[middle], work.front() + paint.front());
}

} // namespace

int main(int argc, char* argv[]) {
    // As the program does.
    reuseFreedMemory();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_ALL", "de_DE.UTF-8");
    QApplication app(argc, argv);
    const int length = argc > 1 ? std::atoi(argv[1]) : 40000;

    QString amount;
    for (int i = 0; i < length - 2; ++i)
        amount += QChar(u'1' + i % 9);
    amount += QStringLiteral(",45");

    const int runs = argc > 2 ? std::atoi(argv[2]) : 15;
    std::vector<double> paste, pastePaint, digit, digitPaint;
    for (int run = 0; run < runs; ++run) {
        CalculatorWindow window([] { return 2026; });
        window.prepare();
        window.show();
        QCoreApplication::processEvents();
        auto* net = window.findChild<QLineEdit*>(QStringLiteral("netto"));
        net->setFocus();
        window.repaint();
        QGuiApplication::clipboard()->setText(amount);

        measure(paste,
                [&] { typeKey(net, Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier); });
        measure(pastePaint, [&] { window.repaint(); });
        measure(digit, [&] { typeKey(net, Qt::Key_7, QStringLiteral("7")); });
        measure(digitPaint, [&] { window.repaint(); });

        if (run == 0) {
            const auto* gross = window.findChild<QLineEdit*>(QStringLiteral("brutto"));
            std::printf("net field %lld characters, gross field %lld characters\n",
                        qlonglong(net->text().size()), qlonglong(gross->text().size()));
        }
    }
    std::printf("%d-digit amount, %d runs, milliseconds: median (fastest)\n", length, runs);
    report("paste into the empty net", paste, pastePaint);
    report("one more digit typed", digit, digitPaint);
    return 0;
}
