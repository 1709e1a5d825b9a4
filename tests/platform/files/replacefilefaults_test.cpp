// Every system call of a save made to fail in turn (EIO), by strace's fault
// injection, on each of the save's routes: a new file renamed over the old
// one, a file written in place, a new project. After each, the save either
// failed and left everything as it was, or was done and kept everything but
// the contents.

#include "testutils.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// Gives the path in the local file-name encoding, the form the POSIX calls below take.
QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

// What a save may change and what it must keep, of a folder and its file.
struct SavedState {
    // Every entry in the folder, hidden and system ones included, so a stray temporary file counts
    // as a change.
    QStringList names;
    bool exists = false;
    QByteArray contents;
    // These stay 0 when the target does not exist.
    unsigned uid = 0, gid = 0, mode = 0, links = 0;
    // Each extended attribute name mapped to its value.
    std::map<std::string, std::string> attributes;

    // The defaulted equality compares every field, so a change in mode, owner, link count or any
    // attribute fails EXPECT_EQ.
    bool operator==(const SavedState&) const = default;
};

SavedState stateOf(const QString& folder, const QString& target)
{
    SavedState state;
    state.names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    struct stat status { };
    // lstat does not follow a link, so a link at the target is described as itself.
    state.exists = ::lstat(encoded(target).constData(), &status) == 0;
    if (!state.exists)
        return state;
    state.contents = testutils::readFile(target);
    state.uid = status.st_uid;
    state.gid = status.st_gid;
    state.mode = status.st_mode;
    state.links = unsigned(status.st_nlink);
    std::string names(65536, '\0');
    // llistxattr fills the buffer with NUL-terminated names. Each pass skips one name and its
    // terminator. With "user.a\0sys\0" (length 11), at goes 0, 7, 11 and then stops. On error the
    // length is -1 and the loop does not run.
    const ssize_t length = ::llistxattr(encoded(target).constData(), names.data(), names.size());
    for (ssize_t at = 0; at < length; at += ssize_t(std::strlen(names.data() + at)) + 1) {
        std::string value(65536, '\0');
        const ssize_t size = ::lgetxattr(encoded(target).constData(), names.data() + at, value.data(), value.size());
        // If lgetxattr fails, the value is stored as empty, so the name still counts.
        value.resize(size < 0 ? 0 : std::size_t(size));
        state.attributes[names.data() + at] = value;
    }
    return state;
}

std::string describe(const SavedState& state)
{
    // Shows only the first 20 bytes of the contents, which is enough to tell old contents from
    // new.
    std::string text = state.names.join(QLatin1Char(' ')).toStdString();
    if (state.exists)
        text += " | " + state.contents.left(20).toStdString() + " | " + std::to_string(state.uid) + ":"
            + std::to_string(state.gid) + " " + std::to_string(state.mode) + " links " + std::to_string(state.links)
            + " attributes " + std::to_string(state.attributes.size());
    return text;
}

// Googletest picks up this overload to print a SavedState in failure messages.
void PrintTo(const SavedState& state, std::ostream* out)
{
    *out << describe(state);
}

// Runs the save driver under strace; its exit code, -1 when it did not end
// on its own.
int traced(const QStringList& straceArguments, const QStringList& driverArguments)
{
    QProcess process;
    // LeakSanitizer cannot run under a tracer, where the sanitizer build's
    // driver would end with its error.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
    // Adds detect_leaks=0 to any options already set, with a colon between them.
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
        sanitizer + (sanitizer.isEmpty() ? "" : ":") + QStringLiteral("detect_leaks=0"));
    process.setProcessEnvironment(environment);
    // -f follows the driver's child processes as well.
    process.start(QStringLiteral("strace"),
        QStringList { QStringLiteral("-f"), QStringLiteral("-qq") } + straceArguments
            + QStringList { QStringLiteral(TENVIK_SAVE_DRIVER) } + driverArguments);
    // A timeout or a crash gives -1, which neither outcome the test accepts (1 or 0) matches.
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

struct Route {
    const char* name;
    // When true, the temporary folder is created in the build folder rather than the system
    // temporary folder.
    bool buildTree; // for extended attributes; other users cannot reach it
    std::function<bool(const QString& folder, const QString& target)> prepare;
    // Passed to the driver after the target and the contents.
    QStringList user; // uid, gid, group; empty for root
    bool created; // a new project
};

bool run(const QString& program, const QStringList& arguments)
{
    // QProcess::execute gives a negative result when the program cannot start, so that case also
    // counts as failure.
    return QProcess::execute(program, arguments) == 0;
}

bool oldFile(const QString& target, mode_t mode)
{
    // The old file holds 3000 bytes of 'o', followed by the given mode.
    return testutils::writeFile(target, QByteArray(3000, 'o')) && ::chmod(encoded(target).constData(), mode) == 0;
}

} // namespace

TEST(InjectedFailures, EachFailedCallLeavesTheOldFileOrAWholeSave)
{
    ASSERT_EQ(::geteuid(), 0u) << "tracing and other users' ids need root, as in CI";
    const Route routes[] = {
        { "replaced by a new file, with an access list and an attribute", true,
            [](const QString&, const QString& target) {
                // The access list for uid 2001 and the user.cliente attribute are both extended
                // attributes, so SavedState can see whether a save keeps them.
                return oldFile(target, 0640)
                    && run(QStringLiteral("setfacl"), { QStringLiteral("-m"), QStringLiteral("u:2001:rw"), target })
                    && ::lsetxattr(encoded(target).constData(), "user.cliente", "x", 1, 0) == 0;
            },
            {}, false },
        { "written in place: a second name", true,
            [](const QString& folder, const QString& target) {
                // The second name raises the link count to 2, and it must stay 2 after the save.
                return oldFile(target, 0644)
                    && ::link(encoded(target).constData(), encoded(folder + QStringLiteral("/copia.tvk")).constData())
                    == 0;
            },
            {}, false },
        { "written in place: a colleague's project", false,
            [](const QString& folder, const QString& target) {
                // The folder is group 3000 with mode 0770, and the file belongs to 2001:3000 with
                // mode 0660. The driver runs as 2002 in group 3000: it may write the file but not
                // own it.
                return ::chown(encoded(folder).constData(), 0, 3000) == 0
                    && ::chmod(encoded(folder).constData(), 0770) == 0 && oldFile(target, 0660)
                    && ::chown(encoded(target).constData(), 2001, 3000) == 0;
            },
            { QStringLiteral("2002"), QStringLiteral("2002"), QStringLiteral("3000") }, false },
        { "replaced by a new file given the owner's other group", false,
            [](const QString& folder, const QString& target) {
                // Same layout, but the file has mode 0640 and the driver runs as its owner, 2001,
                // with 3000 as an extra group.
                return ::chown(encoded(folder).constData(), 0, 3000) == 0
                    && ::chmod(encoded(folder).constData(), 0770) == 0 && oldFile(target, 0640)
                    && ::chown(encoded(target).constData(), 2001, 3000) == 0;
            },
            { QStringLiteral("2001"), QStringLiteral("2001"), QStringLiteral("3000") }, false },
        { "a new project", true, [](const QString&, const QString&) { return true; }, {}, true },
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        const auto fresh = [&route] {
            auto dir = std::make_unique<QTemporaryDir>(route.buildTree
                    ? QStringLiteral(TENVIK_TEST_BUILD_FOLDER "/faults-XXXXXX")
                    : QDir::temp().filePath(QStringLiteral("tenvik-faults-XXXXXX")));
            const QString target = dir->filePath(QStringLiteral("obra.tvk"));
            // Returns null when the folder or the route's preparation fails, so callers assert on
            // it.
            return dir->isValid() && route.prepare(dir->path(), target) ? std::move(dir) : nullptr;
        };

        // The calls the save makes, after those of the program's start.
        const auto first = fresh();
        ASSERT_TRUE(first);
        // The trace file is written next to the temporary folder, named after it, so it never
        // shows up in the folder's names.
        const QString trace
            = first->filePath(QStringLiteral("../") + QDir(first->path()).dirName() + QStringLiteral(".trace"));
        const QString target = first->filePath(QStringLiteral("obra.tvk"));
        ASSERT_EQ(
            traced({ QStringLiteral("-o"), trace }, QStringList { target, QStringLiteral("nuevo") } + route.user), 0)
            << "strace (Debian package strace) must run the save driver";
        std::map<QString, int> before, during;
        bool started = false;
        // With -f, strace starts each line with the process id, and the capture takes the call's
        // name.
        const QRegularExpression call(QStringLiteral("^\\d+\\s+(\\w+)\\("));
        for (const QByteArray& line : testutils::readFile(trace).split('\n')) {
            const QRegularExpressionMatch match = call.match(QString::fromUtf8(line));
            if (!match.hasMatch())
                continue;
            // Calls from the driver's marker line onward count as the save's calls; everything
            // before it is startup.
            started = started || line.contains("/the save begins");
            ++(started ? during : before)[match.captured(1)];
        }
        QFile::remove(trace);
        ASSERT_TRUE(started);

        int refused = 0;
        for (const auto& [name, count] : during) {
            // Memory is not what a save asks of the file system, and a
            // sanitizer's allocator ends the program when it lacks memory.
            static const QStringList Skipped
                = { "exit_group", "futex", "mmap", "munmap", "mremap", "mprotect", "madvise", "brk" };
            if (Skipped.contains(name))
                continue;
            // Strace numbers the calls of one name from the driver's start. If there are 12 openat
            // calls before the save and 3 during it, calls 13, 14 and 15 are made to fail, one run
            // each.
            for (int n = before[name] + 1; n <= before[name] + count; ++n) {
                SCOPED_TRACE(name.toStdString() + " call " + std::to_string(n) + " fails");
                const auto dir = fresh();
                ASSERT_TRUE(dir);
                const QString file = dir->filePath(QStringLiteral("obra.tvk"));
                const SavedState old = stateOf(dir->path(), file);
                // Only this one call is traced, and its n-th occurrence returns EIO.
                const int code = traced({ QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-e"),
                                            QStringLiteral("trace=") + name, QStringLiteral("-e"),
                                            QStringLiteral("inject=%1:error=EIO:when=%2").arg(name).arg(n) },
                    QStringList { file, QStringLiteral("nuevo") } + route.user);
                const SavedState now = stateOf(dir->path(), file);
                // Exit code 1 means the driver reported the save as failed, so the folder and file
                // must be exactly as before.
                if (code == 1) {
                    ++refused;
                    EXPECT_EQ(now, old);
                } else {
                    EXPECT_EQ(code, 0);
                    // A save that succeeds may change only the contents. For a new project, the
                    // file's metadata is taken from what was created, and the folder must then
                    // hold that one file.
                    SavedState saved = old;
                    if (route.created) {
                        saved = now;
                        saved.names = QStringList { QStringLiteral("obra.tvk") };
                    }
                    saved.exists = true;
                    saved.contents = "nuevo";
                    EXPECT_EQ(now, saved);
                }
            }
        }
        // At least one injected failure must have been refused, which shows that the injection
        // reached the save.
        EXPECT_GT(refused, 0);
    }
}
