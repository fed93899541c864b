// SPDX-FileCopyrightText: 2026 Tovrik Haberland <post@tovrik.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/help_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// By the path's bytes: QFile would take a name that is not UTF-8 as another one.
QByteArray readAll(const QByteArray& path) {
    QFile file;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return {};
    return file.readAll();
}

void writeFile(const QByteArray& path, const QByteArray& bytes) {
    QFile file(QFile::decodeName(path));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Names in a folder as bytes, hidden ones included: a temporary file must never stay
// behind, and QDir leaves out names that are not UTF-8.
QByteArrayList namesIn(const QByteArray& folder) {
    QByteArrayList names;
    if (DIR* dir = ::opendir(folder.constData())) {
        while (const dirent* entry = ::readdir(dir))
            if (qstrcmp(entry->d_name, ".") != 0 && qstrcmp(entry->d_name, "..") != 0)
                names.append(entry->d_name);
        ::closedir(dir);
    }
    return names;
}

// Makes every write past `bytes` into a file fail, as a full disk does after a partial
// write; the signal the kernel would send with it is ignored, as the error is what counts.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &savedLimit);
        savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = savedLimit;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &savedLimit);
        std::signal(SIGXFSZ, savedHandler);
    }

private:
    rlimit savedLimit{};
    void (*savedHandler)(int) = nullptr;
};

} // namespace

class TestHelpFile : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void writesIntoFirstFolder();
    void createsMissingFolder();
    void unwritableFolderFallsBack_data();
    void unwritableFolderFallsBack();
    void failedWriteKeepsOldFile();
    void whateverStandsAtTheNameIsReplaced_data();
    void whateverStandsAtTheNameIsReplaced();
    void folderNameThatIsNotUtf8();
    void noFolderTakesIt();
    void usersFolder_data();
    void usersFolder();
    void picturesLinkedBesideThePage_data();
    void picturesLinkedBesideThePage();
    void picturesInThePagesFolderStayAsTheyAre();

private:
    QTemporaryDir tmp;
    // Each test and data row gets folders of its own.
    QByteArray dir(const QString& name) const {
        return QFile::encodeName(tmp.filePath(QString::fromLatin1(QTest::currentTestFunction()) +
                                              u'-' + QString::fromLatin1(QTest::currentDataTag()) +
                                              u'/' + name));
    }
    // A folder no one can write into, not even root: its parent is a regular file.
    QByteArray blocked() const {
        return QFile::encodeName(tmp.filePath(QStringLiteral("plain-file/sub")));
    }
};

void TestHelpFile::initTestCase() {
    QVERIFY(tmp.isValid());
    writeFile(QFile::encodeName(tmp.filePath(QStringLiteral("plain-file"))), {});
}

void TestHelpFile::writesIntoFirstFolder() {
    const QByteArray program = dir(QStringLiteral("program")), cache = dir(QStringLiteral("cache"));
    QVERIFY(QDir().mkpath(QFile::decodeName(program)));
    writeFile(program + "/hilfe.htm", QByteArray(5000, 'x')); // longer: no tail may remain

    const mode_t saved = ::umask(022);
    const auto result = writeHelpFile("a\r\nb\r\n", {program, cache});
    ::umask(saved);
    QVERIFY2(result.ok(), qPrintable(result.reason()));
    QCOMPARE(result.value(), program + "/hilfe.htm");
    QCOMPARE(readAll(result.value()), QByteArray("a\r\nb\r\n"));
    QVERIFY(!QFileInfo::exists(QFile::decodeName(cache)));
    QCOMPARE(namesIn(program), QByteArrayList{"hilfe.htm"});
    struct stat st;
    QCOMPARE(::stat(result->constData(), &st), 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0644)); // readable by others, as any file the user makes
}

void TestHelpFile::createsMissingFolder() {
    const QByteArray cache = dir(QStringLiteral("home/.cache/brutto-netto-rechner"));
    const auto result = writeHelpFile("x", {cache + '/'});
    QVERIFY2(result.ok(), qPrintable(result.reason()));
    QCOMPARE(result.value(), cache + "/hilfe.htm");
    QCOMPARE(readAll(result.value()), QByteArray("x"));
}

void TestHelpFile::unwritableFolderFallsBack_data() {
    QTest::addColumn<QByteArray>("program");
    QTest::newRow("folder cannot be created") << blocked();
    // The kernel refuses new files in /proc to everyone, root included.
    QTest::newRow("folder exists but takes no files") << QByteArray("/proc");
    QTest::newRow("no program folder known") << QByteArray();
}

void TestHelpFile::unwritableFolderFallsBack() {
    QFETCH(QByteArray, program);
    const QByteArray cache = dir(QStringLiteral("cache/brutto-netto-rechner"));
    const auto result = writeHelpFile("page", {program, cache});
    QVERIFY2(result.ok(), qPrintable(result.reason()));
    QCOMPARE(result.value(), cache + "/hilfe.htm");
    QCOMPARE(readAll(result.value()), QByteArray("page"));
    QVERIFY(!QFileInfo::exists(QStringLiteral("/proc/hilfe.htm")));
}

// The write stops after 4096 bytes as on a nearly full disk: the complete old page stays
// in both folders, no cut-off copy or temporary file is left, and the failure is told.
void TestHelpFile::failedWriteKeepsOldFile() {
    const QByteArray program = dir(QStringLiteral("program")), cache = dir(QStringLiteral("cache"));
    const QByteArray old(9000, 'o');
    for (const QByteArray& folder : {program, cache}) {
        QVERIFY(QDir().mkpath(QFile::decodeName(folder)));
        writeFile(folder + "/hilfe.htm", old);
    }
    std::optional<Result<QByteArray>> written;
    {
        const FileSizeLimit limit(4096);
        written = writeHelpFile(QByteArray(8254, 'n'), {program, cache});
    }
    const Result<QByteArray>& result = *written;
    QVERIFY(!result.ok());
    QVERIFY2(result.reason().contains(QFile::decodeName(program + "/hilfe.htm")),
             qPrintable(result.reason()));
    QVERIFY2(result.reason().contains(QFile::decodeName(cache + "/hilfe.htm")),
             qPrintable(result.reason()));
    for (const QByteArray& folder : {program, cache}) {
        QCOMPARE(readAll(folder + "/hilfe.htm"), old);
        QCOMPARE(namesIn(folder), QByteArrayList{"hilfe.htm"});
    }
}

void TestHelpFile::whateverStandsAtTheNameIsReplaced_data() {
    // target: where a link at hilfe.htm points, relative to the test's folder
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("targetIsFolder");
    QTest::newRow("link to another file: the link goes, the file stays")
        << QStringLiteral("victim.txt") << false;
    QTest::newRow("link to a folder: the link goes, nothing is written there")
        << QStringLiteral("victim") << true;
    QTest::newRow("link to nowhere: no file appears at its target")
        << QStringLiteral("missing.txt") << false;
}

void TestHelpFile::whateverStandsAtTheNameIsReplaced() {
    QFETCH(QString, target);
    QFETCH(bool, targetIsFolder);
    const QByteArray program = dir(QStringLiteral("program"));
    const QByteArray outside = dir(target);
    QVERIFY(QDir().mkpath(QFile::decodeName(program)));
    if (targetIsFolder)
        QVERIFY(QDir().mkpath(QFile::decodeName(outside)));
    else if (!target.startsWith(u"missing"))
        writeFile(outside, "precious");
    QCOMPARE(::symlink(outside.constData(), (program + "/hilfe.htm").constData()), 0);

    const auto result = writeHelpFile("page", {program});
    QVERIFY2(result.ok(), qPrintable(result.reason()));
    QCOMPARE(result.value(), program + "/hilfe.htm");
    QVERIFY(!QFileInfo(QFile::decodeName(result.value())).isSymLink());
    QCOMPARE(readAll(result.value()), QByteArray("page"));
    if (targetIsFolder)
        QVERIFY(QDir(QFile::decodeName(outside)).isEmpty());
    else if (target.startsWith(u"missing"))
        QVERIFY(!QFileInfo::exists(QFile::decodeName(outside)));
    else
        QCOMPARE(readAll(outside), QByteArray("precious"));
}

// A folder named in Latin-1 ("Übung" with the single byte DC) is written to under
// that very name, not under a look-alike with U+FFFD in it.
void TestHelpFile::folderNameThatIsNotUtf8() {
    const QByteArray parent = dir(QString());
    const QByteArray program = parent + "\xdc"
                                        "bung";
    const auto result = writeHelpFile("page", {program});
    QVERIFY2(result.ok(), qPrintable(result.reason()));
    QCOMPARE(result.value(), program + "/hilfe.htm");
    QCOMPARE(readAll(result.value()), QByteArray("page"));
    QCOMPARE(namesIn(parent), QByteArrayList{"\xdc"
                                             "bung"}); // and nothing with U+FFFD
    // QTemporaryDir could not remove it by its name either.
    QCOMPARE(::unlink(result->constData()), 0);
    QCOMPARE(::rmdir(program.constData()), 0);
}

void TestHelpFile::noFolderTakesIt() {
    const QByteArray other = "/proc";
    const auto result = writeHelpFile("page", {blocked(), other});
    QVERIFY(!result.ok());
    // The message names every place that was tried.
    QVERIFY2(result.reason().contains(QFile::decodeName(blocked() + "/hilfe.htm")),
             qPrintable(result.reason()));
    QVERIFY2(result.reason().contains(QStringLiteral("/proc/hilfe.htm")),
             qPrintable(result.reason()));
    QVERIFY(!writeHelpFile("page", {}).reason().isEmpty());
}

// Where the page may go beside the program: the folders installers use are the system's
// whoever owns them, root included, and a folder of another user's is theirs.
void TestHelpFile::usersFolder_data() {
    QTest::addColumn<QByteArray>("folder");
    QTest::addColumn<bool>("byOwner"); // asked by the folder's owner, or by someone else
    QTest::addColumn<bool>("users");
    const QByteArray build = QFile::encodeName(tmp.path());
    QTest::newRow("a build folder of the user's") << build << true << true;
    QTest::newRow("with a slash at its end") << build + '/' << true << true;
    QTest::newRow("a folder named usr away from the root is no system folder")
        << build + "/usr" << true << true;
    QTest::newRow("another user's folder, writable or not") << build << false << false;
    QTest::newRow("/usr/bin, root running the package's program")
        << QByteArray("/usr/bin") << true << false;
    QTest::newRow("/usr/local/bin, installed by cmake --install")
        << QByteArray("/usr/local/bin") << true << false;
    QTest::newRow("/bin") << QByteArray("/bin") << true << false;
    QTest::newRow("/opt") << QByteArray("/opt") << true << false;
    QTest::newRow("the root folder") << QByteArray("/") << true << false;
    QTest::newRow("no folder known") << QByteArray() << true << false;
    QTest::newRow("a folder that is not there") << build + "/gone" << true << false;
    QTest::newRow("a file, not a folder") << blocked().chopped(4) << true << false;
}

void TestHelpFile::usersFolder() {
    QFETCH(QByteArray, folder);
    QFETCH(bool, byOwner);
    QFETCH(bool, users);
    if (folder.endsWith("/usr"))
        QVERIFY(QDir().mkpath(QFile::decodeName(folder)));
    struct stat st = {};
    ::stat(folder.isEmpty() ? "/" : folder.constData(), &st);
    QCOMPARE(isUsersFolder(folder, byOwner ? st.st_uid : st.st_uid + 1), users);
}

// The page written to the cache finds its pictures through links to the installed ones.
void TestHelpFile::picturesLinkedBesideThePage_data() {
    // what stands at prg.jpg beside the page before
    QTest::addColumn<QString>("before");
    QTest::newRow("nothing") << QString();
    QTest::newRow("a link to an older install elsewhere") << QStringLiteral("link");
    QTest::newRow("a file: replaced, never written through") << QStringLiteral("file");
}

void TestHelpFile::picturesLinkedBesideThePage() {
    QFETCH(QString, before);
    const QByteArray page = dir(QStringLiteral("cache")), pictures = dir(QStringLiteral("share"));
    QVERIFY(QDir().mkpath(QFile::decodeName(page)));
    QVERIFY(QDir().mkpath(QFile::decodeName(pictures)));
    writeFile(pictures + "/prg.jpg", "jpeg");
    writeFile(pictures + "/symbol.gif", "gif");
    if (before == u"link")
        QCOMPARE(::symlink("/old/prg.jpg", (page + "/prg.jpg").constData()), 0);
    else if (before == u"file")
        writeFile(page + "/prg.jpg", "stale");

    const Result<> linked =
        linkPictures(page, pictures, {"prg.jpg", "symbol.gif", "dateiliste.gif"});
    QVERIFY2(linked.ok(), qPrintable(linked.reason()));
    for (const QByteArray name : {"prg.jpg", "symbol.gif"}) {
        QCOMPARE(QFile::symLinkTarget(QFile::decodeName(page + '/' + name)),
                 QFile::decodeName(pictures + '/' + name));
    }
    QCOMPARE(readAll(page + "/prg.jpg"), QByteArray("jpeg"));
    QCOMPARE(readAll(pictures + "/prg.jpg"), QByteArray("jpeg"));
    // A missing picture gets no link, and no temporary name stays behind.
    QCOMPARE(namesIn(page).size(), 2);

    // Asked again, nothing changes.
    QVERIFY(linkPictures(page, pictures, {"prg.jpg", "symbol.gif"}).ok());
    QCOMPARE(namesIn(page).size(), 2);
}

// In the build folder page and pictures lie side by side already.
void TestHelpFile::picturesInThePagesFolderStayAsTheyAre() {
    const QByteArray program = dir(QStringLiteral("build"));
    QVERIFY(QDir().mkpath(QFile::decodeName(program)));
    writeFile(program + "/prg.jpg", "jpeg");
    QVERIFY(linkPictures(program + '/', program, {"prg.jpg"}).ok());
    QVERIFY(!QFileInfo(QFile::decodeName(program + "/prg.jpg")).isSymLink());
    QCOMPARE(readAll(program + "/prg.jpg"), QByteArray("jpeg"));
    QVERIFY(!linkPictures(program, dir(QStringLiteral("nowhere")), {"prg.jpg"}).ok());
}

QTEST_GUILESS_MAIN(TestHelpFile)
#include "tst_help_file.moc"
