#include "browser/profile_store.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

void touch(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// A profile as create() leaves it, grown by a browser: a subfolder and a file.
void makeProfile(const QString& dir, bool marked = true) {
    QVERIFY(QDir().mkpath(dir + u"/Default"_s));
    touch(dir + u"/Default/Preferences"_s);
    if (marked)
        touch(dir + u'/' + QLatin1StringView(ProfileStore::markerName));
}

// The file system's name of `path`: what the store takes and gives.
QByteArray bytes(const QString& path) {
    return QFile::encodeName(path);
}

const QDateTime anHourLater = QDateTime::currentDateTime().addSecs(3600);

} // namespace

class TestProfileStore : public QObject {
    Q_OBJECT
private slots:
    void createsFreshMarkedFolders();
    void createRefusesALinkedBase();
    void keepsANameThatIsNotUtf8();
    void removeStale_data();
    void removeStale();
    void linksAreNeverFollowed_data();
    void linksAreNeverFollowed();
    void foreignOwnerRefused_data();
    void foreignOwnerRefused();
};

void TestProfileStore::createsFreshMarkedFolders() {
    QTemporaryDir root;
    const QString base = root.filePath(u"cache/browser"_s);
    const QString a = QFile::decodeName(ProfileStore::create(bytes(base)));
    const QString b = QFile::decodeName(ProfileStore::create(bytes(base)));
    QVERIFY(!a.isEmpty());
    QVERIFY(a != b);
    QCOMPARE(QFileInfo(a).absolutePath(), base);
    QVERIFY(QFileInfo(a).fileName().startsWith(u"profile-"_s));
    // Only the owner may look into a browser profile.
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(a).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, mode_t(0700));
    QCOMPARE(QDir(a).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QLatin1StringView(ProfileStore::markerName)});

    touch(root.filePath(u"file"_s));
    QCOMPARE(ProfileStore::create(bytes(root.filePath(u"file/browser"_s))), QByteArray());
}

void TestProfileStore::createRefusesALinkedBase() {
    QTemporaryDir root;
    const QString elsewhere = root.filePath(u"elsewhere"_s);
    QVERIFY(QDir().mkpath(elsewhere));
    QVERIFY(QFile::link(elsewhere, root.filePath(u"browser"_s)));
    QCOMPARE(ProfileStore::create(bytes(root.filePath(u"browser"_s))), QByteArray());
    QCOMPARE(ProfileStore::create(bytes(root.filePath(u"browser/"_s))), QByteArray());
    QVERIFY(QDir(elsewhere).isEmpty());
}

// A cache folder named in Latin-1: the profile is made, and later swept, under that very
// name; text would have turned it into a look-alike with U+FFFD.
void TestProfileStore::keepsANameThatIsNotUtf8() {
    QTemporaryDir root;
    const QByteArray latin1 = bytes(root.path()) + QByteArray("/\xdc") + "bung";
    const QByteArray lookAlike = bytes(root.path()) + QByteArray("/\xef\xbf\xbd") + "bung";
    const QByteArray base = latin1 + "/browser";
    const QByteArray profile = ProfileStore::create(base);
    QVERIFY(profile.startsWith(base + "/profile-"));
    struct stat st;
    QCOMPARE(::stat(profile.constData(), &st), 0);
    QVERIFY(::stat(lookAlike.constData(), &st) != 0);

    ProfileStore::removeStale(base, QDateTime::currentDateTime().addSecs(3600));
    QVERIFY(::stat(profile.constData(), &st) != 0);
}

void TestProfileStore::removeStale_data() {
    // lock: the SingletonLock link's target, or empty for none; "{host}" and "{alive}"
    // stand for this machine's name and the pid of a running process.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("marked");
    QTest::addColumn<QString>("lock");
    QTest::addColumn<int>("ageSeconds");
    QTest::addColumn<bool>("kept");

    QTest::newRow("browser alive: kept")
        << "profile-aaaaaa" << true << "{host}-{alive}" << 3600 << true;
    QTest::newRow("browser gone, lock left behind: removed")
        << "profile-bbbbbb" << true << "{host}-999999999" << 3600 << false;
    QTest::newRow("no lock, untouched for long: removed")
        << "profile-cccccc" << true << "" << 3600 << false;
    QTest::newRow("no lock, just made: kept, its browser may be starting")
        << "profile-dddddd" << true << "" << 5 << true;
    QTest::newRow("lock of another machine: kept")
        << "profile-eeeeee" << true << "other-host.example-1" << 3600 << true;
    QTest::newRow("garbled lock: removed")
        << "profile-ffffff" << true << "{host}-x" << 3600 << false;
    QTest::newRow("no marker: kept, we did not make it")
        << "profile-gggggg" << false << "" << 3600 << true;
    QTest::newRow("other name: kept") << "photos" << true << "" << 3600 << true;
}

void TestProfileStore::removeStale() {
    QFETCH(QString, name);
    QFETCH(bool, marked);
    QFETCH(QString, lock);
    QFETCH(int, ageSeconds);
    QFETCH(bool, kept);

    QTemporaryDir base;
    const QString dir = base.filePath(name);
    makeProfile(dir, marked);
    if (!lock.isEmpty()) {
        lock.replace(u"{host}"_s, QSysInfo::machineHostName());
        lock.replace(u"{alive}"_s, QString::number(::getpid()));
        QVERIFY(QFile::link(lock, dir + u"/SingletonLock"_s));
    }
    const QDateTime now = QFileInfo(dir).lastModified().addSecs(ageSeconds);

    ProfileStore::removeStale(bytes(base.path()), now);
    QCOMPARE(QFileInfo::exists(dir), kept);
}

// Each row puts a link where the sweep meets it; "outside" is a stale profile in every
// respect but its place, and must come through whole.
void TestProfileStore::linksAreNeverFollowed_data() {
    QTest::addColumn<QString>("linkAt");   // relative to the root; the base is root/browser
    QTest::addColumn<bool>("linkRemoved"); // the link itself is part of a stale profile
    QTest::newRow("a profile swapped for a link to another folder")
        << "browser/profile-swapped" << false;
    QTest::newRow("a link inside a stale profile") << "browser/profile-stale/Default/link" << true;
    QTest::newRow("the base itself a link") << "browser" << false;
}

void TestProfileStore::linksAreNeverFollowed() {
    QFETCH(QString, linkAt);
    QFETCH(bool, linkRemoved);
    QTemporaryDir root;
    const QString outside = root.filePath(u"outside/profile-old"_s);
    makeProfile(outside);
    if (linkAt != u"browser")
        makeProfile(root.filePath(u"browser/profile-stale"_s));
    const QString link = root.filePath(linkAt);
    QVERIFY(QFile::link(linkAt == u"browser" ? root.filePath(u"outside"_s) : outside, link));

    ProfileStore::removeStale(bytes(root.filePath(u"browser"_s)), anHourLater);
    QVERIFY(QFileInfo::exists(outside + u"/Default/Preferences"_s));
    QVERIFY(QFileInfo::exists(outside + u'/' + QLatin1StringView(ProfileStore::markerName)));
    QCOMPARE(QFileInfo(link).isSymLink(), !linkRemoved);
    // The sweep did run: the real stale profile beside the link is gone.
    QVERIFY(!QFileInfo::exists(root.filePath(u"browser/profile-stale"_s)));
}

void TestProfileStore::foreignOwnerRefused_data() {
    QTest::addColumn<QString>("owned"); // what belongs to another user
    QTest::newRow("the base folder") << "browser";
    QTest::newRow("one profile") << "browser/profile-stale";
}

// Root is the one user who can meet folders of others in its cache; the sweep must
// leave them alone all the same.
void TestProfileStore::foreignOwnerRefused() {
    QFETCH(QString, owned);
    if (::geteuid() != 0)
        QSKIP("only root can give a folder to another user");
    QTemporaryDir root;
    const QString profile = root.filePath(u"browser/profile-stale"_s);
    makeProfile(profile);
    QCOMPARE(::chown(QFile::encodeName(root.filePath(owned)).constData(), 65534, 65534), 0);

    ProfileStore::removeStale(bytes(root.filePath(u"browser"_s)), anHourLater);
    QVERIFY(QFileInfo::exists(profile + u"/Default/Preferences"_s));
    if (owned == u"browser")
        QCOMPARE(ProfileStore::create(bytes(root.filePath(u"browser"_s))), QByteArray());
}

QTEST_GUILESS_MAIN(TestProfileStore)
#include "tst_profile_store.moc"
