/*
 * Test helpers of three kinds: SQLite catalogues written from SQL text into fresh or temporary
 * files, plain file and folder reading for checks, and child-process tools that fork, shrink
 * limits, mount a tiny tmpfs or change identity so that writes fail for real without touching the
 * test process. A child's exit code packs one bit per fault, which describeChildResult turns back
 * into words. ScriptedDialogs replays answers queued by the test in order and records every call
 * it gets.
 */
#include "testutils.h"

#include <QDirIterator>
#include <QFile>

#include <algorithm>
#include <csignal>
#include <cstdio>

#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

namespace testutils {

void buildDatabase(const QString& path, const QString& sql)
{
    // Any earlier file is removed first, so the database holds only what `sql` builds.
    QFile::remove(path);
    sqlite3* db = nullptr;
    const QByteArray file = path.toUtf8();
    // A failed open may still hand back a handle, so it is closed before throwing.
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot create test database");
    }
    char* error = nullptr;
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_exec(db, text.constData(), nullptr, nullptr, &error);
    // SQLite's message is copied before it is freed and the database closed, so the exception
    // carries it.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        throw std::runtime_error("test database SQL failed: " + message);
}

TemporaryCatalogue::TemporaryCatalogue(const QString& sql)
{
    // An invalid folder means QTemporaryDir could not create one, and there would be no place for
    // the file.
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder");
    buildDatabase(path(), sql);
}

QString catalogueSchemaSql()
{
    QString sql;
    // Four product tables share one column list; cond, trans and description follow, seven empty
    // tables in all.
    for (const char* table : { "bb", "bb6", "bbf", "bbe" })
        sql += QStringLiteral("CREATE TABLE %1 (code TEXT, type TEXT, volt INTEGER, power REAL, price REAL, "
                              "automatic INTEGER, harmonic INTEGER, transform INTEGER, steps TEXT, dim TEXT);\n")
                   .arg(QLatin1String(table));
    sql += QStringLiteral("CREATE TABLE cond (gauge REAL, current REAL, price REAL);\n"
                          "CREATE TABLE trans (type TEXT, a REAL, price REAL);\n"
                          "CREATE TABLE description (type TEXT, image BLOB, name TEXT, text_es TEXT, text_en TEXT);\n");
    return sql;
}

QString tinyPngSqlLiteral()
{
    // A valid 1 × 1 RGBA PNG.
    return QStringLiteral("X'89504E470D0A1A0A0000000D49484452000000010000000108060000001F15C4890000000D49444154789C"
                          "63F8CFC0F01F00050001FF89993D1D0000000049454E44AE426082'");
}

QString testOutputFolder()
{
    QString folder = qEnvironmentVariable("TENVIK_TEST_OUTPUT");
    if (folder.isEmpty())
        folder = QDir::temp().filePath(QStringLiteral("tenvik-test-output"));
    // A folder that cannot be made is not reported, and the path is returned all the same.
    QDir().mkpath(folder);
    return folder;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // True only when the whole of `bytes` was written and flushed; a short write counts as
    // failure.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

QStringList everythingIn(const QString& folder)
{
    const QDir base(folder);
    QStringList names;
    QDirIterator it(
        folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        names << base.relativeFilePath(it.next());
    // Sorted because QDirIterator gives no fixed order.
    names.sort();
    return names;
}

int inChild(const std::function<int()>& body)
{
    // Buffered output is flushed before forking, or parent and child would each write the same
    // pending text.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0)
        return ChildFailed;
    if (pid == 0) {
        int code = ChildFailed;
        try {
            code = body();
        } catch (...) {
        }
        // _exit skips exit handlers and static destructors, which would run the test process's
        // teardown a second time in the child.
        _exit(code);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) { }
    // An exit code fits in 0 to 0xFF, so a signal is moved above it: SIGKILL (9) reads as 0x109.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 0x100 + WTERMSIG(status);
}

std::string describeChildResult(int code, std::initializer_list<const char*> names)
{
    if (code == ChildFailed)
        return "the child could not prepare the case";
    // Codes above 0xFF come only from inChild's signal case.
    if (code > 0xFF)
        return "the child ended by signal " + std::to_string(code - 0x100);
    std::string text;
    int bit = 0;
    // Each name matches one bit from the lowest: code 5 with names a, b, c gives "a; c".
    for (const char* name : names) {
        if (code & (1 << bit++))
            text += std::string(text.empty() ? "" : "; ") + name;
    }
    return text;
}

bool limitFileSize(unsigned long long bytes)
{
    // Soft and hard limits are both set, so the child cannot raise the soft one again.
    const rlimit limit { static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes) };
    return std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR && setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

namespace {

bool writeProcFile(const char* name, const QByteArray& text)
{
    QFile file(QString::fromLatin1(name));
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// A mount namespace of the process's own. Without root, inside a user
// namespace of its own too, in which the user is root and may mount.
bool enterOwnMountNamespace()
{
    if (geteuid() == 0)
        return unshare(CLONE_NEWNS) == 0;
    const QByteArray uid = QByteArray::number(geteuid());
    const QByteArray gid = QByteArray::number(getegid());
    // Inside the new user namespace, id 0 maps to the caller's own ids; setgroups must be denied
    // before an unprivileged process may write gid_map.
    return unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 && writeProcFile("/proc/self/setgroups", "deny")
        && writeProcFile("/proc/self/uid_map", "0 " + uid + " 1") && writeProcFile("/proc/self/gid_map", "0 " + gid + " 1");
}

} // namespace

bool mountSmallFileSystem(const QString& folder, const char* size)
{
    const QByteArray options = QByteArray("size=") + size + ",mode=0700";
    // Making every mount private first keeps the tmpfs from propagating back into the parent's
    // namespace.
    return enterOwnMountNamespace() && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
        && mount("tenvik-test", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) == 0;
}

bool becomeUser(unsigned uid, unsigned gid, const std::vector<unsigned>& groups)
{
    const std::vector<gid_t> ids(groups.begin(), groups.end());
    // Groups and group id are set while still root; once setuid drops root, neither could be
    // changed.
    return setgroups(ids.size(), ids.data()) == 0 && setgid(gid) == 0 && setuid(uid) == 0;
}

namespace {

template <typename T> T takeAnswer(std::deque<T>& answers, const char* what)
{
    if (answers.empty())
        throw std::runtime_error(std::string("unexpected dialog: ") + what);
    // Answers are taken first in, first out, in the order the test queued them.
    T answer = std::move(answers.front());
    answers.pop_front();
    return answer;
}

} // namespace

bool ScriptedDialogs::askYesNo(const QString& text)
{
    // The question is recorded before the answer is taken, so even an unexpected call is on record
    // when it throws.
    questions.push_back(text);
    return takeAnswer(yesNoAnswers, "yes/no question");
}

std::optional<QString> ScriptedDialogs::inputQuery(const QString& caption, const QString& prompt, const QString& value)
{
    prompts.push_back({ caption, prompt, value });
    return takeAnswer(inputAnswers, "input prompt");
}

std::optional<QString> ScriptedDialogs::getOpenFileName(const QString& filter)
{
    fileRequests.push_back({ false, QString(), filter, QString(), false });
    return takeAnswer(fileAnswers, "open dialog");
}

std::optional<QString> ScriptedDialogs::getSaveFileName(
    const QString& fileName, const QString& filter, const QString& defaultSuffix, bool overwritePrompt)
{
    fileRequests.push_back({ true, fileName, filter, defaultSuffix, overwritePrompt });
    return takeAnswer(fileAnswers, "save dialog");
}

std::string listedFaults(const std::vector<std::string>& faults, std::size_t most)
{
    // The count is the full total even when only `most` are listed: 40 faults with most 30 give
    // "40 faults:" and then 30 lines.
    std::string listed = std::to_string(faults.size()) + " faults:";
    for (std::size_t i = 0; i < std::min(faults.size(), most); ++i)
        listed += "\n  " + faults[i];
    return listed;
}

} // namespace testutils
