// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/profile_store.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A sweep that a slow disk holds up: at unlink number `stopAtUnlink` (none while 0) the
// process says so on `stoppedNote` and stops there, as one that the session's end meets
// in the middle of a removal.
int stopAtUnlink = 0;
int stoppedNote = -1;

} // namespace

// glibc names the parameters with reserved identifiers.
// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" int unlinkat(int dirFd, const char* path, int flags) noexcept {
    if (stopAtUnlink > 0) {
        --stopAtUnlink;
        if (stopAtUnlink == 0) {
            const char byte = 0;
            (void)!::write(stoppedNote, &byte, 1);
            for (;;)
                ::pause();
        }
    }
    return int(::syscall(SYS_unlinkat, dirFd, path, flags));
}

namespace {

void touch(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// A profile as claim() leaves it, grown by a browser: a subfolder and a file.
void makeProfile(const QString& dir, bool marked = true) {
    QVERIFY(QDir().mkpath(dir + QStringLiteral("/Default")));
    touch(dir + QStringLiteral("/Default/Preferences"));
    if (marked)
        touch(dir + u'/' + QLatin1StringView(ProfileStore::markerName));
}

// The file system's name of `path`: what the store takes and gives.
QByteArray bytes(const QString& path) {
    return QFile::encodeName(path);
}

// Empty for no profile.
QString text(const std::optional<ProfileStore::Profile>& profile) {
    return profile ? QFile::decodeName(profile->path()) : QString();
}

// A child that has ended and is left unreaped while this lives: a zombie.
struct Zombie {
    Zombie() : pid(::fork()) {
        if (pid == 0)
            ::_exit(0);
        siginfo_t info;
        ::waitid(P_PID, pid, &info, WEXITED | WNOWAIT);
    }
    ~Zombie() { ::waitpid(pid, nullptr, 0); }
    Zombie(const Zombie&) = delete;
    Zombie& operator=(const Zombie&) = delete;
    const pid_t pid;
};

} // namespace

class TestProfileStore : public QObject {
    Q_OBJECT
private slots:
    void claimCreatesMarkedFoldersAndTakesOverIdleOnes();
    void claimRefusesALinkedBase();
    void takenOverProfileDropsOldMetrics();
    void keepsANameThatIsNotUtf8();
    void idle_data();
    void idle();
    void programsStartedAtOnceNeverShare();
    void linksAreNeverFollowed_data();
    void linksAreNeverFollowed();
    void foreignOwnerRefused_data();
    void foreignOwnerRefused();
    void sweepCutOffIsFinishedNextTime();
};

void TestProfileStore::claimCreatesMarkedFoldersAndTakesOverIdleOnes() {
    QTemporaryDir root;
    const QString base = root.filePath(QStringLiteral("cache/browser"));
    std::optional<ProfileStore::Profile> a = ProfileStore::claim(bytes(base));
    const QString first = text(a);
    QVERIFY(a);
    QCOMPARE(QFileInfo(first).absolutePath(), base);
    QVERIFY(QFileInfo(first).fileName().startsWith(QStringLiteral("profile-")));
    // Only the owner may look into a browser profile.
    struct stat st;
    QCOMPARE(::stat(a->path().constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, mode_t(0700));
    QCOMPARE(QDir(first).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QLatin1StringView(ProfileStore::markerName)});

    // Held: another claim gets a new one, and the sweep leaves both alone.
    std::optional<ProfileStore::Profile> b = ProfileStore::claim(bytes(base));
    QVERIFY(b);
    QVERIFY(text(b) != first);
    ProfileStore::removeIdle(bytes(base));
    QVERIFY(QFileInfo::exists(first) && QFileInfo::exists(text(b)));

    // Let go (its browser has ended): the next claim takes it over, not a new one.
    a = {};
    const std::optional<ProfileStore::Profile> again = ProfileStore::claim(bytes(base));
    QCOMPARE(text(again), first);
    QCOMPARE(QDir(base).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 2);

    touch(root.filePath(QStringLiteral("file")));
    QVERIFY(!ProfileStore::claim(bytes(root.filePath(QStringLiteral("file/browser")))));
}

void TestProfileStore::claimRefusesALinkedBase() {
    QTemporaryDir root;
    const QString elsewhere = root.filePath(QStringLiteral("elsewhere"));
    makeProfile(elsewhere + QStringLiteral("/profile-idle"));
    QVERIFY(QFile::link(elsewhere, root.filePath(QStringLiteral("browser"))));
    QVERIFY(!ProfileStore::claim(bytes(root.filePath(QStringLiteral("browser")))));
    QVERIFY(!ProfileStore::claim(bytes(root.filePath(QStringLiteral("browser/")))));
    QCOMPARE(QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("profile-idle")});
}

// The browser leaves a metrics file at every start; taken over run after run, a profile
// must not grow by one each time. Its own files stay.
void TestProfileStore::takenOverProfileDropsOldMetrics() {
    QTemporaryDir base;
    const QString dir = base.filePath(QStringLiteral("profile-aaaaaa"));
    makeProfile(dir);
    QVERIFY(QDir().mkpath(dir + QStringLiteral("/BrowserMetrics")));
    touch(dir + QStringLiteral("/BrowserMetrics/BrowserMetrics-1.pma"));
    touch(dir + QStringLiteral("/BrowserMetrics/BrowserMetrics-2.pma"));

    const std::optional<ProfileStore::Profile> profile = ProfileStore::claim(bytes(base.path()));
    QCOMPARE(text(profile), dir);
    QVERIFY(QDir(dir + QStringLiteral("/BrowserMetrics")).isEmpty());
    QVERIFY(QFileInfo::exists(dir + QStringLiteral("/Default/Preferences")));
}

// A cache folder named in Latin-1: the profile is made, and later swept, under that very
// name; text would have turned it into a look-alike with U+FFFD.
void TestProfileStore::keepsANameThatIsNotUtf8() {
    QTemporaryDir root;
    const QByteArray latin1 = bytes(root.path()) + QByteArray("/\xdc") + "bung";
    const QByteArray lookAlike = bytes(root.path()) + QByteArray("/\xef\xbf\xbd") + "bung";
    const QByteArray base = latin1 + "/browser";
    QByteArray profile = ProfileStore::claim(base).value().path();
    QVERIFY(profile.startsWith(base + "/profile-"));
    struct stat st;
    QCOMPARE(::stat(profile.constData(), &st), 0);
    QVERIFY(::stat(lookAlike.constData(), &st) != 0);

    ProfileStore::removeIdle(base);
    QVERIFY(::stat(profile.constData(), &st) != 0);
}

void TestProfileStore::idle_data() {
    // marked: the marker file is there (markerLink: a link in its place); lock: the
    // SingletonLock link's target, or empty for none ("{host}" stands for this machine's
    // name, "{alive}" for the pid of a running process, "{zombie}" for one that has ended
    // but is not reaped); idle: taken over by a claim, its lock removed, and removed by
    // the sweep.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("marked");
    QTest::addColumn<bool>("markerLink");
    QTest::addColumn<QString>("lock");
    QTest::addColumn<bool>("claimedElsewhere");
    QTest::addColumn<bool>("idle");

    QTest::newRow("browser closed normally: idle")
        << "profile-aaaaaa" << true << false << "" << false << true;
    QTest::newRow("browser gone, lock left behind: idle")
        << "profile-bbbbbb" << true << false << "{host}-999999999" << false << true;
    QTest::newRow("garbled lock: idle")
        << "profile-cccccc" << true << false << "{host}-x" << false << true;
    QTest::newRow("browser ended, not yet reaped: idle")
        << "profile-zzzzzz" << true << false << "{host}-{zombie}" << false << true;
    QTest::newRow("browser alive: in use")
        << "profile-dddddd" << true << false << "{host}-{alive}" << false << false;
    QTest::newRow("lock of another machine: in use")
        << "profile-eeeeee" << true << false << "other-host.example-1" << false << false;
    QTest::newRow("claimed by another program, its browser not up yet: in use")
        << "profile-ffffff" << true << false << "" << true << false;
    QTest::newRow("no marker: not ours")
        << "profile-gggggg" << false << false << "" << false << false;
    QTest::newRow("marker a link: not ours")
        << "profile-hhhhhh" << false << true << "" << false << false;
    QTest::newRow("other name: not ours") << "photos" << true << false << "" << false << false;
}

// Each row is run twice on the same folder: once claimed, once swept.
void TestProfileStore::idle() {
    QFETCH(QString, name);
    QFETCH(bool, marked);
    QFETCH(bool, markerLink);
    QFETCH(QString, lock);
    QFETCH(bool, claimedElsewhere);
    QFETCH(bool, idle);

    for (const bool sweep : {false, true}) {
        QTemporaryDir base;
        const QString dir = base.filePath(name);
        makeProfile(dir, marked);
        if (markerLink) {
            touch(base.filePath(QStringLiteral("elsewhere")));
            QVERIFY(QFile::link(base.filePath(QStringLiteral("elsewhere")),
                                dir + u'/' + QLatin1StringView(ProfileStore::markerName)));
        }
        const Zombie zombie;
        if (!lock.isEmpty()) {
            QString target = lock;
            target.replace(QStringLiteral("{host}"), QSysInfo::machineHostName());
            target.replace(QStringLiteral("{alive}"), QString::number(::getpid()));
            target.replace(QStringLiteral("{zombie}"), QString::number(zombie.pid));
            QVERIFY(QFile::link(target, dir + QStringLiteral("/SingletonLock")));
        }
        std::optional<ProfileStore::Profile> other;
        if (claimedElsewhere) {
            other = ProfileStore::claim(bytes(base.path()));
            QCOMPARE(text(other), dir);
        }

        if (sweep) {
            ProfileStore::removeIdle(bytes(base.path()));
            QCOMPARE(QFileInfo::exists(dir), !idle);
        } else {
            const std::optional<ProfileStore::Profile> profile =
                ProfileStore::claim(bytes(base.path()));
            QVERIFY(profile);
            QCOMPARE(text(profile) == dir, idle);
            QVERIFY(QFileInfo::exists(dir + QStringLiteral("/Default/Preferences")));
            // A lock left behind goes with the claim; a live one stays.
            QCOMPARE(QFileInfo(dir + QStringLiteral("/SingletonLock")).isSymLink(),
                     !lock.isEmpty() && !idle);
        }
    }
}

// Programs started together, on a base with fewer idle profiles than programs: each gets
// a profile of its own, the idle ones taken over and the rest new.
void TestProfileStore::programsStartedAtOnceNeverShare() {
    QTemporaryDir base;
    const int idleProfiles = 3, programs = 8;
    for (int i = 0; i < idleProfiles; ++i)
        makeProfile(base.filePath(QStringLiteral("profile-idle%1").arg(i)));

    int go[2], results[2], release[2];
    QCOMPARE(::pipe(go), 0);
    QCOMPARE(::pipe(results), 0);
    QCOMPARE(::pipe(release), 0);
    QList<pid_t> children;
    for (int i = 0; i < programs; ++i) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(go[1]);
            ::close(release[1]);
            char c;
            const bool started = ::read(go[0], &c, 1) == 0; // all at once: the parent lets go
            const std::optional<ProfileStore::Profile> profile =
                ProfileStore::claim(bytes(base.path()));
            const QByteArray line = profile.value().path() + '\n';
            const bool told = ::write(results[1], line.constData(), line.size()) == line.size();
            const bool held = ::read(release[0], &c, 1) == 0; // until all have their own
            ::_exit(started && told && held ? 0 : 1);
        }
        QVERIFY(pid > 0);
        children << pid;
    }
    ::close(go[0]);
    ::close(go[1]);
    ::close(results[1]);
    ::close(release[0]);
    QByteArray all;
    char buffer[4096];
    while (all.count('\n') < programs) {
        const ssize_t n = ::read(results[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        all.append(buffer, n);
    }
    ::close(release[1]);
    ::close(results[0]);
    for (const pid_t pid : children) {
        int status = -1;
        QCOMPARE(::waitpid(pid, &status, 0), pid);
        QCOMPARE(status, 0);
    }

    const QByteArrayList paths = all.trimmed().split('\n');
    QCOMPARE(paths.size(), programs);
    QSet<QByteArray> distinct(paths.cbegin(), paths.cend());
    QCOMPARE(distinct.size(), programs);
    QVERIFY(!distinct.contains(QByteArray()));
    int takenOver = 0;
    for (const QByteArray& path : paths)
        takenOver += path.contains("/profile-idle");
    QCOMPARE(takenOver, idleProfiles);
}

// Each row puts a link where the sweep meets it; "outside" is an idle profile in every
// respect but its place, and must come through whole.
void TestProfileStore::linksAreNeverFollowed_data() {
    QTest::addColumn<QString>("linkAt");   // relative to the root; the base is root/browser
    QTest::addColumn<bool>("linkRemoved"); // the link itself is part of an idle profile
    QTest::newRow("a profile swapped for a link to another folder")
        << "browser/profile-swapped" << false;
    QTest::newRow("a link inside an idle profile") << "browser/profile-idle/Default/link" << true;
    QTest::newRow("the base itself a link") << "browser" << false;
}

void TestProfileStore::linksAreNeverFollowed() {
    QFETCH(QString, linkAt);
    QFETCH(bool, linkRemoved);
    QTemporaryDir root;
    const QString outside = root.filePath(QStringLiteral("outside/profile-old"));
    makeProfile(outside);
    if (linkAt != u"browser")
        makeProfile(root.filePath(QStringLiteral("browser/profile-idle")));
    const QString link = root.filePath(linkAt);
    QVERIFY(QFile::link(linkAt == u"browser" ? root.filePath(QStringLiteral("outside")) : outside,
                        link));

    ProfileStore::removeIdle(bytes(root.filePath(QStringLiteral("browser"))));
    QVERIFY(QFileInfo::exists(outside + QStringLiteral("/Default/Preferences")));
    QVERIFY(QFileInfo::exists(outside + u'/' + QLatin1StringView(ProfileStore::markerName)));
    QCOMPARE(QFileInfo(link).isSymLink(), !linkRemoved);
    // The sweep did run: the real idle profile beside the link is gone.
    QVERIFY(!QFileInfo::exists(root.filePath(QStringLiteral("browser/profile-idle"))));
}

void TestProfileStore::foreignOwnerRefused_data() {
    QTest::addColumn<QString>("owned"); // what belongs to another user
    QTest::newRow("the base folder") << "browser";
    QTest::newRow("one profile") << "browser/profile-idle";
}

// Root is the one user who can meet folders of others in its cache; it must leave them
// alone all the same.
void TestProfileStore::foreignOwnerRefused() {
    QFETCH(QString, owned);
    if (::geteuid() != 0)
        QSKIP("only root can give a folder to another user");
    QTemporaryDir root;
    const QString base = root.filePath(QStringLiteral("browser"));
    const QString profile = root.filePath(QStringLiteral("browser/profile-idle"));
    makeProfile(profile);
    QCOMPARE(::chown(QFile::encodeName(root.filePath(owned)).constData(), 65534, 65534), 0);

    ProfileStore::removeIdle(bytes(base));
    QVERIFY(QFileInfo::exists(profile + QStringLiteral("/Default/Preferences")));
    const std::optional<ProfileStore::Profile> claimed = ProfileStore::claim(bytes(base));
    if (owned == u"browser")
        QVERIFY(!claimed);
    else
        QVERIFY(claimed && text(claimed) != profile);
}

// The program ends in the middle of a sweep of several idle profiles (killed at logout,
// or through its error box): every profile is still whole with its marker or on its way
// out, and the next run's sweep removes what was left, so nothing stays that no run can
// take over or remove.
void TestProfileStore::sweepCutOffIsFinishedNextTime() {
    QTemporaryDir root;
    const QString base = root.path();
    for (const char* name : {"profile-aaaaaa", "profile-bbbbbb", "profile-cccccc"})
        makeProfile(root.filePath(QString::fromLatin1(name)));
    int note[2];
    QCOMPARE(::pipe(note), 0);
    const pid_t sweeper = ::fork();
    if (sweeper == 0) {
        ::close(note[0]);
        stoppedNote = note[1];
        // Past the first file of the first profile: half of it is gone.
        stopAtUnlink = 2;
        ProfileStore::removeIdle(bytes(base));
        ::_exit(0);
    }
    ::close(note[1]);
    char byte;
    const bool stopped = ::read(note[0], &byte, 1) == 1;
    ::close(note[0]);
    ::kill(sweeper, SIGKILL);
    ::waitpid(sweeper, nullptr, 0);
    QVERIFY2(stopped, "the sweep ended before it was stopped");

    // A QDir of its own each time: QDir keeps the listing it read.
    const auto left = [&] {
        return QDir(base).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    };
    for (const QString& name : left())
        if (name.startsWith(u"profile-"))
            QVERIFY2(QFileInfo::exists(base + u'/' + name + u'/' +
                                       QLatin1StringView(ProfileStore::markerName)),
                     qPrintable(name + QStringLiteral(" lost its marker but stayed")));
    ProfileStore::removeIdle(bytes(base));
    QVERIFY2(left().isEmpty(), qPrintable(left().join(u' ')));
}

QTEST_GUILESS_MAIN(TestProfileStore)
#include "tst_profile_store.moc"
