// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// How long the event loop stalls while "Hilfe" brings up the first page of a run: the
// help file written, the browser started, the page waited for, the idle profiles swept.
// A timer asks to run every 2 ms; each time it runs later than that, the loop was busy
// with something else. Prints the longest stalls and the phase each fell in; asserts
// nothing.
//   xvfb-run -a build-release/bench/page_stall [ROUNDS (5)] [IDLE_PROFILES (8)] [REST_MS]
// With REST_MS the page is expected that long before the press, as when the pointer
// rests on "Hilfe": the browser then starts ahead of it, without a window.
// Each round starts from a cache folder holding IDLE_PROFILES idle copies of a profile
// the browser made (the sweep after the first page removes them) and ends the browser
// afterwards. The browser is BNR_BROWSER, or /usr/bin/chromium.
#include "browser/page_shower.h"
#include "browser/profile_store.h"
#include "help/show_help.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr auto tick = 2ms;

struct Stall {
    qint64 atMs;
    qint64 lateMs;
    const char* phase;
    // Of the thread during the stall: the CPU time it had, and how often it was put
    // aside for another (preempted) or went to sleep by itself (waiting on something).
    qint64 cpuMs;
    long preempted;
    long slept;
};

struct Usage {
    qint64 cpuNs;
    long preempted;
    long slept;
};

Usage threadUsage() {
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    timespec cpu{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    return {cpu.tv_sec * 1000000000LL + cpu.tv_nsec, usage.ru_nivcsw, usage.ru_nvcsw};
}

// Runs the event loop until `done` holds or `seconds` pass, noting every late tick.
void runUntil(const std::function<bool()>& done, int seconds, const char* const* phase,
              std::vector<Stall>* stalls, const QElapsedTimer& clock) {
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    qint64 last = clock.nsecsElapsed();
    Usage lastUsage = threadUsage();
    QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
        const qint64 now = clock.nsecsElapsed();
        const Usage usage = threadUsage();
        const qint64 late = (now - last) / 1000000 - tick.count();
        if (late > 0)
            stalls->push_back(
                {now / 1000000, late, *phase, (usage.cpuNs - lastUsage.cpuNs) / 1000000,
                 usage.preempted - lastUsage.preempted, usage.slept - lastUsage.slept});
        last = now;
        lastUsage = usage;
    });
    timer.start(tick);
    QElapsedTimer limit;
    limit.start();
    while (!done() && limit.elapsed() < qint64(seconds) * 1000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

// The exit status of `program` with `args`, its output dropped.
int run(const QString& program, const QStringList& args) {
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, args);
    process.waitForFinished(-1);
    return process.exitCode();
}

void copyFolder(const QString& from, const QString& to) {
    run(QStringLiteral("cp"), {QStringLiteral("-a"), from, to});
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const int idleProfiles = argc > 2 ? std::max(0, atoi(argv[2])) : 8;
    const int restMs = argc > 3 ? std::max(0, atoi(argv[3])) : -1;
    if (qEnvironmentVariableIsEmpty("BNR_BROWSER"))
        qputenv("BNR_BROWSER", "/usr/bin/chromium");
    QTemporaryDir work;
    QString seed; // a profile the browser has used, copied into each round's cache

    std::vector<qint64> longest;
    std::vector<qint64> longestOwn;
    for (int round = 0; round <= rounds; ++round) {
        // Round 0 only makes the profile the others copy.
        const QString cache = work.filePath(QStringLiteral("cache%1").arg(round));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));
        const QString profiles = QFile::decodeName(ProfileStore::browserProfilesFolder());
        QDir().mkpath(profiles);
        for (int i = 0; round > 0 && i < idleProfiles; ++i)
            copyFolder(seed, profiles + QStringLiteral("/profile-idle%1").arg(i));

        std::vector<Stall> stalls;
        QElapsedTimer clock;
        clock.start();
        const char* phase = "before";
        bool done = false;
        qint64 helpMs = -1;
        qint64 callMs = -1;
        qint64 startMs = -1;
        QElapsedTimer call;
        PageShower::Settings settings = pageSettingsFromEnvironment();
        settings.startEarly = true;
        PageShower pages(settings);
        HelpShower help([&](const QString& target, PageWindow window) {
            helpMs = call.elapsed();
            phase = "browser start";
            PageReply* reply = pages.show(target, window);
            startMs = call.elapsed() - helpMs;
            phase = "page loading";
            return reply;
        });
        QObject::connect(&help, &HelpShower::finished, &pages,
                         [&](HelpFailure failure, const QString& reason) {
                             if (failure != HelpFailure::None)
                                 std::fprintf(stderr, "%s\n", qPrintable(reason));
                             phase = "after the page";
                             done = true;
                         });
        if (restMs >= 0)
            QTimer::singleShot(20, &pages, [&] {
                phase = "early start";
                pages.expectPage();
                phase = "browser waiting";
            });
        QTimer::singleShot(20 + std::max(restMs, 0), &pages, [&] {
            phase = "help file and browser start";
            call.start();
            help.show();
            phase = "help file";
            callMs = call.elapsed();
        });
        runUntil([&] { return done; }, 60, &phase, &stalls, clock);
        bool settled = false;
        QTimer::singleShot(500, &pages, [&] { settled = true; });
        runUntil([&] { return settled; }, 5, &phase, &stalls, clock);

        // The browser of this round goes, and its profile with it into the next.
        run(QStringLiteral("pkill"), {QStringLiteral("-KILL"), QStringLiteral("-f"), profiles});
        if (round == 0) {
            QDir folder(profiles);
            const QStringList made = folder.entryList({QStringLiteral("profile-*")}, QDir::Dirs);
            if (made.isEmpty()) {
                std::fprintf(stderr, "the browser made no profile\n");
                return 1;
            }
            seed = work.filePath(QStringLiteral("seed"));
            while (QProcess::execute(QStringLiteral("pgrep"), {QStringLiteral("-f"), profiles}) ==
                   0)
                QThread::msleep(50);
            copyFolder(folder.filePath(made.first()), seed);
            continue;
        }
        std::sort(stalls.begin(), stalls.end(),
                  [](const Stall& a, const Stall& b) { return a.lateMs > b.lateMs; });
        std::printf("round %d: the press took %lld ms, the help file was there after %lld ms, "
                    "the browser start took %lld ms; stalls:",
                    round, static_cast<long long>(callMs), static_cast<long long>(helpMs),
                    static_cast<long long>(startMs));
        for (size_t i = 0; i < std::min<size_t>(3, stalls.size()); ++i)
            std::printf("  %lld ms (%s, at %lld ms; CPU %lld ms, preempted %ld, slept %ld)",
                        static_cast<long long>(stalls[i].lateMs), stalls[i].phase,
                        static_cast<long long>(stalls[i].atMs),
                        static_cast<long long>(stalls[i].cpuMs), stalls[i].preempted,
                        stalls[i].slept);
        std::printf("\n");
        longest.push_back(stalls.empty() ? 0 : stalls.front().lateMs);
        // Of a stall, the program's own part: all of it when the thread went to sleep
        // more than once in it (once is the loop's own wait for the timer), so waited on
        // something; otherwise the time it worked, the rest being the machine's, which
        // ran something else.
        qint64 own = 0;
        for (const Stall& stall : stalls)
            own = std::max(own, stall.slept > 1 ? stall.lateMs : stall.cpuMs);
        longestOwn.push_back(own);
    }
    for (auto* figures : {&longest, &longestOwn})
        std::sort(figures->begin(), figures->end());
    const QByteArray expected =
        restMs >= 0 ? ", page expected " + QByteArray::number(restMs) + " ms ahead" : "";
    std::printf(
        "longest stall per round, ms: median %lld, max %lld; the program's own part "
        "(waits, work): median %lld, max %lld (%d rounds, %d idle profiles each%s)\n",
        static_cast<long long>(longest[longest.size() / 2]), static_cast<long long>(longest.back()),
        static_cast<long long>(longestOwn[longestOwn.size() / 2]),
        static_cast<long long>(longestOwn.back()), rounds, idleProfiles, expected.constData());
    return 0;
}
