// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktop_platform.h"
#include "app/qt_texts.h"
#include "browser/page_shower.h"
#include "calculator/calculator_window.h"
#include "common/file_names.h"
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
#include <functional>
#include <memory>
#include <utility>

#include "brutto-netto-rechner.xpm"

namespace {

// fputs, not fprintf: the program calls no function that the hardened build would check,
// and the package says so to lintian.
void reportNoDisplay() {
    std::fputs(programFileName, stderr);
    std::fputs(": Keine grafische Anzeige erreichbar (DISPLAY, WAYLAND_DISPLAY).\n", stderr);
}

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
    reportNoDisplay();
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

// Every argument is the user's, so Qt sees none: it would take -reverse, -title, -style
// and the like for itself. Any argument text asks for the help page; what it says does
// not matter.
bool asksForHelp(int argc, char* argv[]) {
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    return !args.join(u' ').trimmed().isEmpty();
}

// What Qt gets as its command line: the program's name and the platform for the desktop.
// The platform goes to Qt as an argument, not through QT_QPA_PLATFORM, so the programs we
// start do not inherit it.
class QtArguments {
    Q_DISABLE_COPY_MOVE(QtArguments)
public:
    explicit QtArguments(char* program)
        : platform(platformForDesktop(SessionEnvironment::current())),
          argc(platform.isEmpty() ? 1 : 3) {
        argv[0] = program;
        argv[1] = platformOption;
        argv[2] = platform.data();
    }

    int& count() { return argc; }
    char** values() { return argv; }

private:
    char platformOption[10] = "-platform";
    QByteArray platform;
    char* argv[4] = {};
    int argc;
};

// What the application is on the desktop, and in German.
void presentApplication(QApplication& app) {
    // Without Debian's qt6-translations-l10n Qt's own texts stay English; the program
    // works all the same.
    if (!installGermanQtTexts(app))
        qWarning("Qt's German texts (qtbase_de, qt6-translations-l10n) cannot be loaded.");
    QApplication::setApplicationName(QString::fromLatin1(programFileName));
    // Compiled in as XPM: no file to find and no image plugin to load at start-up.
    QApplication::setWindowIcon(QPixmap(brutto_netto_rechner_xpm));
    // The Wayland app_id: shells match it to the desktop entry.
    QApplication::setDesktopFileName(desktopFileName(QApplication::applicationDirPath()));
}

// The settings of the program's page shower, with the screen and environment of this run.
PageShower::Settings pageSettings(const QByteArrayList& userEnvironment) {
    PageShower::Settings settings = pageSettingsFromEnvironment();
    // The first browser window opens at the top-left corner, so on the screen there.
    settings.screenSize = [] {
        const QScreen* screen = QGuiApplication::screenAt(QPoint(0, 0));
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        return screen ? screen->availableSize() : QSize();
    };
    settings.environment = userEnvironment;
    return settings;
}

// The calculator, the help page and the browser windows, wired together: the windows
// ask for pages and help, the help shower and the page shower serve them, and here a
// failure ends the program with its box.
class Program : public QObject {
    Q_OBJECT
public:
    explicit Program(const QByteArrayList& userEnvironment)
        : pages(pageSettings(userEnvironment)), help(std::bind_front(&PageShower::show, &pages)),
          window(makeCalculator()) {
        connect(window.get(), &CalculatorWindow::helpRequested, &help, &HelpShower::show);
        connect(&help, &HelpShower::finished, this, &Program::helpCameOut);
        connect(window.get(), &CalculatorWindow::pageRequested, this, &Program::showPage);
        // The first page's browser starts while the user is still on the way to the press.
        connect(window.get(), &CalculatorWindow::pageExpected, &pages, &PageShower::expectPage);
        connect(window.get(), &CalculatorWindow::copyFailed, this,
                [](const QString& reason) { fatalError(FatalError::Clipboard, reason); });
        // Once the program has ended for the user (by OK, "Kopieren", the close shortcut
        // or an error; after "Kopieren" the process lives on as the clipboard's owner), a
        // page still loading is the browser's alone.
        connect(&ProgramEnd::instance(), &ProgramEnd::endedForUser, &pages, &PageShower::letGo);
        window->prepare();
    }

    // With `helpFirst` the help page comes first, and the calculator appears once it has
    // loaded.
    void start(bool helpFirst) {
        if (helpFirst) {
            calculatorAfterPage = true;
            help.show();
        } else {
            window->show();
        }
    }

private:
    static std::unique_ptr<CalculatorWindow> makeCalculator() {
        const RegularFontAsDefault font;
        return std::make_unique<CalculatorWindow>(&CalculatorWindow::currentYear);
    }

    void showPage(const QString& target, PageWindow kind) {
        connect(pages.show(target, kind), &PageReply::finished, this,
                [this](const PageOutcome& outcome) {
                    cameOut(outcome ? Result<>() : Failure{outcome.reason()},
                            FatalError::BrowserStart);
                });
    }

    void helpCameOut(HelpFailure failure, const QString& reason) {
        cameOut(failure == HelpFailure::None ? Result<>() : Failure{reason},
                failure == HelpFailure::File ? FatalError::FileAccess : FatalError::BrowserStart);
    }

    // Every failure to write the help page or to show a page ends the program with its
    // box (`error`), the calculator's window included. Once the program has ended for the
    // user, whatever comes later is dropped, a failure too: nothing is shown after their
    // last step, and nothing ends the process that may hold the clipboard.
    void cameOut(const Result<>& outcome, FatalError error) {
        if (ProgramEnd::instance().hasEndedForUser())
            return;
        if (!outcome)
            fatalError(error, outcome.reason());
        if (std::exchange(calculatorAfterPage, false))
            window->show();
    }

    PageShower pages;
    HelpShower help;
    std::unique_ptr<CalculatorWindow> window;
    bool calculatorAfterPage = false;
};

} // namespace

int main(int argc, char* argv[]) {
    const QByteArrayList userEnvironment = currentEnvironment();
    keepGtkBridgeOut();
    reuseFreedMemory();
    const bool helpFirst = asksForHelp(argc, argv);
    if (!displayConfigured()) {
        reportNoDisplay();
        return EXIT_FAILURE;
    }
    QtArguments qtArguments(argv[0]);
    defaultHandler = qInstallMessageHandler(onPlatformFailure);
    QApplication app(qtArguments.count(), qtArguments.values());
    qInstallMessageHandler(defaultHandler);
    presentApplication(app);

    Program program(userEnvironment);
    program.start(helpFirst);
    return app.exec();
}

#include "main.moc"
