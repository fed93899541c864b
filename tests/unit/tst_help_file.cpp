#include "help/help_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestHelpFile : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void writesIntoFirstFolder();
    void createsMissingFolder();
    void unwritableFolderFallsBack_data();
    void unwritableFolderFallsBack();
    void noFolderTakesIt();

private:
    QTemporaryDir tmp;
    // Each test and data row gets folders of its own.
    QString dir(const QString& name) const {
        return tmp.filePath(QString::fromLatin1(QTest::currentTestFunction()) + u'-' +
                            QString::fromLatin1(QTest::currentDataTag()) + u'/' + name);
    }
    // A folder no one can write into, not even root: its parent is a regular file.
    QString blocked() const { return tmp.filePath(u"plain-file/sub"_s); }
};

void TestHelpFile::initTestCase() {
    QVERIFY(tmp.isValid());
    QFile plain(tmp.filePath(u"plain-file"_s));
    QVERIFY(plain.open(QIODevice::WriteOnly));
}

void TestHelpFile::writesIntoFirstFolder() {
    const QString program = dir(u"program"_s), cache = dir(u"cache"_s);
    QVERIFY(QDir().mkpath(program));
    QFile old(program + u"/hilfe.htm"_s);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(5000, 'x')); // longer than the new content: no tail may remain
    old.close();

    const hilfemachen::HelpFileResult result =
        hilfemachen::writeHelpFile("a\r\nb\r\n", {program, cache});
    QCOMPARE(result.path, program + u"/hilfe.htm"_s);
    QVERIFY(result.failure.isEmpty());
    QCOMPARE(readAll(result.path), QByteArray("a\r\nb\r\n"));
    QVERIFY(!QFileInfo::exists(cache));
    QCOMPARE(QDir(program).entryList(QDir::Files), QStringList{u"hilfe.htm"_s});
}

void TestHelpFile::createsMissingFolder() {
    const QString cache = dir(u"home/.cache/brutto-netto-rechner"_s);
    const auto result = hilfemachen::writeHelpFile("x", {cache});
    QCOMPARE(result.path, cache + u"/hilfe.htm"_s);
    QCOMPARE(readAll(result.path), QByteArray("x"));
}

void TestHelpFile::unwritableFolderFallsBack_data() {
    QTest::addColumn<QString>("program");
    QTest::newRow("folder cannot be created") << blocked();
    // The kernel refuses new files in /proc to everyone, root included.
    QTest::newRow("folder exists but takes no files") << u"/proc"_s;
    QTest::newRow("no program folder known") << QString();
}

void TestHelpFile::unwritableFolderFallsBack() {
    QFETCH(QString, program);
    const QString cache = dir(u"cache/brutto-netto-rechner"_s);
    const auto result = hilfemachen::writeHelpFile("page", {program, cache});
    QCOMPARE(result.path, cache + u"/hilfe.htm"_s);
    QVERIFY(result.failure.isEmpty());
    QCOMPARE(readAll(result.path), QByteArray("page"));
    QVERIFY(!QFileInfo::exists(u"/proc/hilfe.htm"_s));
}

void TestHelpFile::noFolderTakesIt() {
    const QString other = u"/proc"_s;
    const auto result = hilfemachen::writeHelpFile("page", {blocked(), other});
    QVERIFY(result.path.isEmpty());
    // The message names every place that was tried.
    QVERIFY2(result.failure.contains(blocked() + u"/hilfe.htm"_s), qPrintable(result.failure));
    QVERIFY2(result.failure.contains(u"/proc/hilfe.htm"_s), qPrintable(result.failure));
    QVERIFY(!hilfemachen::writeHelpFile("page", {}).failure.isEmpty());
}

QTEST_GUILESS_MAIN(TestHelpFile)
#include "tst_help_file.moc"
