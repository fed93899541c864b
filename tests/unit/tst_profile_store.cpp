#include "browser/profile_store.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

class TestProfileStore : public QObject {
    Q_OBJECT
private slots:
    void createsFreshDirectories();
    void removeStale_data();
    void removeStale();
};

void TestProfileStore::createsFreshDirectories() {
    QTemporaryDir root;
    const QString base = root.filePath(QStringLiteral("cache/browser"));
    const QString a = ProfileStore::create(base);
    const QString b = ProfileStore::create(base);
    QVERIFY(!a.isEmpty());
    QVERIFY(a != b);
    QVERIFY(QFileInfo(a).isDir());
    QCOMPARE(QFileInfo(a).absolutePath(), base);
    QVERIFY(QDir(a).isEmpty());

    QFile blocker(root.filePath(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    QCOMPARE(ProfileStore::create(blocker.fileName() + QStringLiteral("/browser")), QString());
}

void TestProfileStore::removeStale_data() {
    // lock: the SingletonLock link's target, or empty for none; "{host}" and "{alive}"
    // stand for this machine's name and the pid of a running process.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("lock");
    QTest::addColumn<int>("ageSeconds");
    QTest::addColumn<bool>("kept");

    QTest::newRow("browser alive: kept") << "profile-aaaaaa"
                                         << "{host}-{alive}" << 3600 << true;
    QTest::newRow("browser gone, lock left behind: removed") << "profile-bbbbbb"
                                                             << "{host}-999999999" << 3600 << false;
    QTest::newRow("no lock, untouched for long: removed") << "profile-cccccc"
                                                          << "" << 3600 << false;
    QTest::newRow("no lock, just made: kept, its browser may be starting") << "profile-dddddd"
                                                                           << "" << 5 << true;
    QTest::newRow("lock of another machine: kept") << "profile-eeeeee"
                                                   << "other-host.example-1" << 3600 << true;
    QTest::newRow("garbled lock: removed") << "profile-ffffff"
                                           << "{host}-x" << 3600 << false;
    QTest::newRow("not one of ours: kept") << "photos"
                                           << "" << 3600 << true;
}

void TestProfileStore::removeStale() {
    QFETCH(QString, name);
    QFETCH(QString, lock);
    QFETCH(int, ageSeconds);
    QFETCH(bool, kept);

    QTemporaryDir base;
    const QString dir = base.filePath(name);
    QVERIFY(QDir().mkpath(dir + QStringLiteral("/Default")));
    if (!lock.isEmpty()) {
        lock.replace(QStringLiteral("{host}"), QSysInfo::machineHostName());
        lock.replace(QStringLiteral("{alive}"), QString::number(::getpid()));
        QVERIFY(QFile::link(lock, dir + QStringLiteral("/SingletonLock")));
    }
    const QDateTime now = QFileInfo(dir).lastModified().addSecs(ageSeconds);

    ProfileStore::removeStale(base.path(), now);
    QCOMPARE(QFileInfo::exists(dir), kept);
}

QTEST_GUILESS_MAIN(TestProfileStore)
#include "tst_profile_store.moc"
