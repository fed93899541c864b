// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktop_platform.h"
#include "app/qt_texts.h"
#include "browser/page_shower.h"
#include "calculator/calculator_window.h"
#include "common/memory_reuse.h"
#include "common/program_end.h"
#include "common/window_fonts.h"
#include "help/show_help.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "brutto-netto-rechner.xpm"

namespace {

constexpr char noDisplay[] =
    "brutto-netto-rechner: Keine grafische Anzeige erreichbar (DISPLAY, WAYLAND_DISPLAY).\n";

// Without any of these Qt cannot reach a display and aborts with a core dump. A set
// QT_QPA_PLATFORM (offscreen in tests, for one) is taken at its word.
bool displayConfigured() {
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
           !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

QtMessageHandler defaultHandler = nullptr;

// A display that is named but cannot be opened ends in qFatal while QApplication is
// built; that is a missing display to the user as well, not a crash.
void onPlatformFailure(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        defaultHandler(type, context, text);
        return;
    }
    std::fputs(noDisplay, stderr);
    std::_Exit(EXIT_FAILURE);
}

// GTK's accessibility bridge, which the GTK theme loads while QApplication is built,
// registers a second, empty application with screen readers beside Qt's. Set while no
// other thread exists and never changed again: Qt's and GTK's threads read the
// environment. The programs the program starts get the user's environment instead (a
// browser needs its own bridge).
void keepGtkBridgeOut() {
    if (!qEnvironmentVariableIsSet("NO_AT_BRIDGE"))
        qputenv("NO_AT_BRIDGE", "1");
}

// The program has ended for the user once its window is disabled (common/program_end.h): by OK,
// "Kopieren", the close shortcut or an error. Then the pages are let go of.
class EndWatch : public QObject {
    Q_OBJECT
public:
    explicit EndWatch(PageShower* pages) : pages(pages) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::EnabledChange && !static_cast<QWidget*>(watched)->isEnabled())
            pages->letGo();
        return false;
    }

private:
    PageShower* pages;
};

} // namespace

int main(int argc, char* argv[]) {
    const QByteArrayList userEnvironment = currentEnvironment();
    keepGtkBridgeOut();
    reuseFreedMemory();
    // Every argument is the user's, so Qt sees none: it would take -reverse, -title,
    // -style and the like for itself. Any argument text asks for the help page; what it
    // says does not matter.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    const bool showHelpFirst = !args.join(u' ').trimmed().isEmpty();

    if (!displayConfigured()) {
        std::fputs(noDisplay, stderr);
        return EXIT_FAILURE;
    }
    // The platform goes to Qt as an argument, not through QT_QPA_PLATFORM, so the
    // programs we start do not inherit it.
    QByteArray platform = platformForDesktop(SessionEnvironment::current());
    char platformOption[] = "-platform";
    char* qtArgv[] = {argv[0], platformOption, platform.data(), nullptr};
    int qtArgc = platform.isEmpty() ? 1 : 3;
    defaultHandler = qInstallMessageHandler(onPlatformFailure);
    QApplication app(qtArgc, qtArgv);
    qInstallMessageHandler(defaultHandler);
    installGermanQtTexts(app);

    QApplication::setApplicationName(QStringLiteral("brutto-netto-rechner"));
    // Compiled in as XPM: no file to find and no image plugin to load at start-up.
    QApplication::setWindowIcon(QPixmap(brutto_netto_rechner_xpm));
    // The Wayland app_id: shells match it to the desktop entry.
    QApplication::setDesktopFileName(desktopFileName(QApplication::applicationDirPath()));

    std::optional<CalculatorWindow> window;
    // Every failure to show a page or write the help file ends the program with its box,
    // the calculator's window included. Once the program has ended for the user (its
    // windows gone and disabled; after "Kopieren" the process lives on as the
    // clipboard's owner), a page still loading is the browser's alone.
    PageShower::Settings pageSettings = pageSettingsFromEnvironment();
    // The first browser window opens at the top-left corner, so on the screen there.
    pageSettings.screenSize = [] {
        const QScreen* screen = QGuiApplication::screenAt(QPoint(0, 0));
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        return screen ? screen->availableSize() : QSize();
    };
    pageSettings.environment = userEnvironment;
    PageShower pages(std::move(pageSettings));
    const auto endOnFailure = [&window](const PageOutcome& outcome) {
        if (!outcome && window->isEnabled())
            fatalError(FatalError::BrowserStart, outcome.reason());
    };
    const PageOpener openPage = [&pages, endOnFailure](const QString& target, PageWindow kind) {
        pages.show(target, kind, endOnFailure);
    };
    const auto helpOrEnd = [](const PageOpener& opener) {
        showHelp(opener, [](const QString& reason) { fatalError(FatalError::FileAccess, reason); });
    };

    {
        const RegularFontAsDefault font;
        window.emplace(
            &CalculatorWindow::currentYear, [&] { helpOrEnd(openPage); }, openPage);
    }
    EndWatch endWatch(&pages);
    window->installEventFilter(&endWatch);
    QObject::connect(&*window, &CalculatorWindow::copyFailed, &*window,
                     [](const QString& reason) { fatalError(FatalError::Clipboard, reason); });
    window->prepare();
    if (showHelpFirst) {
        // The help page first: the calculator appears once it has loaded.
        helpOrEnd([&](const QString& target, PageWindow kind) {
            pages.show(target, kind, [&](const PageOutcome& outcome) {
                endOnFailure(outcome);
                window->show();
            });
        });
    } else {
        window->show();
    }
    return app.exec();
}

#include "main.moc"
