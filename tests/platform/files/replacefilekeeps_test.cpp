// What a replacement keeps besides the contents: owner, group, mode, access
// lists and other extended attributes, every name of the file, and whatever
// that is not a regular file stands at the target. Saves by other users run
// in child processes that take raw user and group ids (no accounts are
// needed, but root is). Files with attributes live in the build tree, since
// a tmpfs may take no "user." attributes.

#include "replacefile.h"
#include "testutils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

using testutils::becomeUser;
using testutils::ChildFailed;
using testutils::filesIn;
using testutils::inChild;
using testutils::readFile;
using testutils::writeFile;

namespace {

constexpr unsigned UserA = 2001;
constexpr unsigned UserB = 2002;
constexpr unsigned Team = 3000;

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

struct stat statusOf(const QString& path)
{
    struct stat status { };
    if (::lstat(encoded(path).constData(), &status) != 0)
        status.st_mode = 0;
    return status;
}

// Every extended attribute of a file, access lists included, by name.
std::map<std::string, std::string> attributesOf(const QString& path)
{
    const QByteArray name = encoded(path);
    std::map<std::string, std::string> attributes;
    std::string names(65536, '\0');
    const ssize_t length = ::llistxattr(name.constData(), names.data(), names.size());
    if (length < 0) {
        attributes["(unreadable)"] = std::to_string(errno);
        return attributes;
    }
    for (std::size_t at = 0; at < std::size_t(length); at += std::strlen(names.data() + at) + 1) {
        std::string value(65536, '\0');
        const ssize_t size = ::lgetxattr(name.constData(), names.data() + at, value.data(), value.size());
        value.resize(size < 0 ? 0 : std::size_t(size));
        attributes[names.data() + at] = value;
    }
    return attributes;
}

bool run(const QString& program, const QStringList& arguments)
{
    return QProcess::execute(program, arguments) == 0;
}

// A folder that users other than root can reach: the build tree's parents
// may be closed to them.
class SharedFolder {
public:
    SharedFolder() { m_dir.setAutoRemove(true); }
    bool prepare(unsigned owner, unsigned group, mode_t mode) const
    {
        return m_dir.isValid() && ::chown(encoded(m_dir.path()).constData(), owner, group) == 0
            && ::chmod(encoded(m_dir.path()).constData(), mode) == 0;
    }
    QString path(const QString& name = QString()) const { return name.isEmpty() ? m_dir.path() : m_dir.filePath(name); }

private:
    QTemporaryDir m_dir { QDir::temp().filePath(QStringLiteral("tenvik-keeps-XXXXXX")) };
};

// An existing file with the given contents, owner, group and mode.
bool placeFile(const QString& path, const QByteArray& contents, unsigned owner, unsigned group, mode_t mode)
{
    return writeFile(path, contents) && ::chown(encoded(path).constData(), owner, group) == 0
        && ::chmod(encoded(path).constData(), mode) == 0;
}

// A save by another user, in a child: 0 when it was done, 1 when refused.
int saveAs(
    unsigned uid, unsigned gid, const std::vector<unsigned>& groups, const QString& target, const QByteArray& contents)
{
    return inChild([&] {
        if (!becomeUser(uid, gid, groups))
            return ChildFailed;
        ::umask(022);
        try {
            files::replaceFile(target, contents);
            return 0;
        } catch (const files::WriteFailed&) {
            return 1;
        }
    });
}

#define ASSERT_ROOT() ASSERT_EQ(::geteuid(), 0u) << "taking other users' ids needs root, as in CI"

} // namespace

// A watcher running as another user opens every file that appears in the
// folder the moment it appears, and keeps what it opened: a temporary file
// ever readable by others would hand it the project. It reads nothing at
// all in 1000 saves of a private project: a temporary file open to others
// for a moment only is caught in some of 200 saves, and not in every run.
TEST(KeepsTheFile, APrivateProjectIsNeverReadableByOthersWhileItIsSaved)
{
    ASSERT_ROOT();
    SharedFolder folder;
    ASSERT_TRUE(folder.prepare(0, 0, 0777));
    const QString target = folder.path(QStringLiteral("privado.tvk"));
    ASSERT_TRUE(placeFile(target, "old", UserA, UserA, 0600));

    int ready[2], result[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(result), 0);
    std::fflush(nullptr);
    const pid_t watcher = ::fork();
    ASSERT_GE(watcher, 0);
    if (watcher == 0) {
        const int inotify = ::inotify_init1(IN_CLOEXEC);
        if (!becomeUser(UserB, UserB) || inotify < 0
            || ::inotify_add_watch(inotify, encoded(folder.path()).constData(), IN_CREATE) < 0
            || ::write(ready[1], "r", 1) != 1)
            ::_exit(ChildFailed);
        // Blocking reads answer fastest; a file named "fin" ends the watch.
        std::vector<int> opened;
        for (bool done = false; !done;) {
            alignas(inotify_event) char events[65536];
            const ssize_t length = ::read(inotify, events, sizeof events);
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                at += ssize_t(sizeof(inotify_event) + event->len);
                if (std::strcmp(event->name, "fin") == 0) {
                    done = true;
                    continue;
                }
                const QByteArray name = encoded(folder.path()) + '/' + event->name;
                const int file = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
                if (file >= 0)
                    opened.push_back(file);
            }
        }
        // A descriptor opened in time reads the whole project after its save.
        long long counts[2] = { static_cast<long long>(opened.size()), 0 };
        for (const int file : opened) {
            char buffer[4096];
            ssize_t read = 0;
            while ((read = ::read(file, buffer, sizeof buffer)) > 0)
                counts[1] += read;
        }
        ::_exit(::write(result[1], counts, sizeof counts) == sizeof counts ? 0 : ChildFailed);
    }
    char signal = 0;
    ASSERT_EQ(::read(ready[0], &signal, 1), 1) << "the watcher could not start";

    const int code = inChild([&] {
        if (!becomeUser(UserA, UserA))
            return ChildFailed;
        ::umask(022);
        for (int save = 0; save < 1000; ++save)
            files::replaceFile(target, "secreto " + QByteArray::number(save));
        return 0;
    });
    long long counts[2] = { -1, -1 };
    // A watcher that never sees the end is not waited for.
    if (writeFile(folder.path(QStringLiteral("fin")), QByteArray())) {
        EXPECT_EQ(::read(result[0], counts, sizeof counts), ssize_t(sizeof counts));
    } else {
        ADD_FAILURE() << "the end of the watch could not be marked";
        ::kill(watcher, SIGKILL);
    }
    int status = 0;
    ::waitpid(watcher, &status, 0);
    for (const int end : { ready[0], ready[1], result[0], result[1] })
        ::close(end);

    EXPECT_EQ(code, 0);
    EXPECT_EQ(counts[0], 0) << "files the other user opened";
    EXPECT_EQ(counts[1], 0) << "bytes the other user read";
    EXPECT_EQ(readFile(target), "secreto 999");
    const struct stat saved = statusOf(target);
    EXPECT_EQ(saved.st_uid, UserA);
    EXPECT_EQ(saved.st_mode & 07777, 0600u);
    EXPECT_EQ(filesIn(folder.path()), QStringList({ QStringLiteral("fin"), QStringLiteral("privado.tvk") }));
}

// Saves in turn by the owner, a colleague and root: the file stays its
// owner's, in its group, with its mode, and everyone who could save it can
// save it again. Where the new file can be given the old one's owner and
// group it takes the old one's place (a new inode); elsewhere the file is
// written in place.
TEST(KeepsTheFile, OwnerGroupAndModeStayWhoeverSaves)
{
    ASSERT_ROOT();
    struct Save {
        unsigned uid, gid;
        std::vector<unsigned> groups;
        bool newInode;
    };
    const struct {
        const char* name;
        unsigned folderGroup;
        mode_t folderMode;
        unsigned owner, group;
        mode_t mode;
        std::vector<Save> saves;
    } cases[] = {
        { "a team folder without the setgid bit", Team, 0770, UserA, Team, 0660,
            { { UserB, UserB, { Team }, false }, { UserA, UserA, { Team }, true },
                { UserB, UserB, { Team }, false } } },
        { "a setgid team folder, whose group new files take, and a project in its owner's own group", Team, 02770,
            UserA, UserA, 0640, { { UserA, UserA, { Team }, true }, { 0, 0, {}, true } } },
        { "root saves a user's project", UserA, 0755, UserA, UserA, 0640,
            { { 0, 0, {}, true }, { UserA, UserA, {}, true } } },
        { "a private project saved by root and its owner", UserA, 0700, UserA, UserA, 0600,
            { { 0, 0, {}, true }, { UserA, UserA, {}, true } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SharedFolder folder;
        ASSERT_TRUE(folder.prepare(c.folderGroup == Team ? 0 : c.owner, c.folderGroup, c.folderMode));
        const QString target = folder.path(QStringLiteral("obra.tvk"));
        ASSERT_TRUE(placeFile(target, "old", c.owner, c.group, c.mode));
        int round = 0;
        for (const Save& save : c.saves) {
            SCOPED_TRACE("save by " + std::to_string(save.uid));
            const ino_t before = statusOf(target).st_ino;
            const QByteArray contents = "round " + QByteArray::number(++round);
            EXPECT_EQ(saveAs(save.uid, save.gid, save.groups, target, contents), 0);
            EXPECT_EQ(readFile(target), contents);
            const struct stat saved = statusOf(target);
            EXPECT_EQ(saved.st_uid, c.owner);
            EXPECT_EQ(saved.st_gid, c.group);
            EXPECT_EQ(saved.st_mode & 07777, c.mode);
            EXPECT_EQ(saved.st_ino != before, save.newInode);
            EXPECT_EQ(filesIn(folder.path()), QStringList({ QStringLiteral("obra.tvk") }));
        }
    }
}

// A colleague's project in a sticky shared folder, which refuses to rename
// anything over a file of another user's: the file is written in place.
TEST(KeepsTheFile, AColleaguesProjectInAStickyFolderIsSaved)
{
    ASSERT_ROOT();
    const struct {
        const char* name;
        unsigned group;
        mode_t mode;
    } cases[] = {
        { "writable by everyone", UserA, 0666 },
        { "writable by the team", Team, 0660 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SharedFolder folder;
        ASSERT_TRUE(folder.prepare(0, 0, 01777));
        const QString target = folder.path(QStringLiteral("comun.tvk"));
        ASSERT_TRUE(placeFile(target, QByteArray(5000, 'o'), UserA, c.group, c.mode));
        EXPECT_EQ(saveAs(UserB, UserB, { Team }, target, "nuevo"), 0);
        EXPECT_EQ(readFile(target), "nuevo");
        EXPECT_EQ(statusOf(target).st_uid, UserA);
        EXPECT_EQ(statusOf(target).st_gid, c.group);
        EXPECT_EQ(statusOf(folder.path()).st_mode & 07777, 01777u);
        EXPECT_EQ(filesIn(folder.path()), QStringList({ QStringLiteral("comun.tvk") }));
    }
}

// Access lists (the attribute "system.posix_acl_access") and the user's own
// attributes stay exactly as they were: none lost, none added from the
// folder's default list, the mask unchanged.
TEST(KeepsTheFile, AccessListsAndAttributesStayExactly)
{
    const struct {
        const char* name;
        QStringList folderDefault; // setfacl -d -m, on the folder
        QStringList fileList; // setfacl -m, on the file
        std::vector<std::pair<QString, QByteArray>> attributes; // setfattr
    } cases[] = {
        { "a named user's entry, whose mask is wider than the group", {}, { QStringLiteral("u:2001:rw") },
            { { QStringLiteral("user.cliente"),
                "Ferreter\xc3\xad"
                "a Ruiz" } } },
        { "no list, in a folder whose default list would give one", { QStringLiteral("u:2002:rwx") }, {}, {} },
        { "a list of its own, in a folder with another default list", { QStringLiteral("u:2002:rwx") },
            { QStringLiteral("g:3000:r"), QStringLiteral("m::r") }, {} },
        { "several attributes, one empty and one large", {}, {},
            { { QStringLiteral("user.vacio"), QByteArray() }, { QStringLiteral("user.grande"), QByteArray(3000, 'g') },
                { QStringLiteral("user.obra"), "7" } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir(QStringLiteral(TENVIK_TEST_BUILD_FOLDER "/keeps-XXXXXX"));
        ASSERT_TRUE(dir.isValid());
        const QString target = dir.filePath(QStringLiteral("obra.tvk"));
        ASSERT_TRUE(placeFile(target, "old", ::geteuid(), ::getegid(), 0640));
        for (const QString& entry : c.folderDefault)
            ASSERT_TRUE(
                run(QStringLiteral("setfacl"), { QStringLiteral("-d"), QStringLiteral("-m"), entry, dir.path() }));
        for (const QString& entry : c.fileList)
            ASSERT_TRUE(run(QStringLiteral("setfacl"), { QStringLiteral("-m"), entry, target }));
        for (const auto& [name, value] : c.attributes)
            ASSERT_EQ(::lsetxattr(encoded(target).constData(), encoded(name).constData(), value.constData(),
                          std::size_t(value.size()), 0),
                0)
                << "extended attributes are needed on the build tree's file system";
        const auto before = attributesOf(target);
        const mode_t mode = statusOf(target).st_mode & 07777;

        for (int save = 0; save < 2; ++save) {
            files::replaceFile(target, "new " + QByteArray::number(save));
            EXPECT_EQ(attributesOf(target), before);
            EXPECT_EQ(statusOf(target).st_mode & 07777, mode);
        }
        EXPECT_EQ(filesIn(dir.path()), QStringList({ QStringLiteral("obra.tvk") }));
    }
}

// Attributes that only root may set ("security." and "trusted.") stay too.
// Root copies them to the new file; its owner may read a "security." one but
// not set it, so the file is written in place. ("trusted." ones are hidden
// from other users altogether: the README says what becomes of them.)
TEST(KeepsTheFile, AttributesOnlyRootMaySetStay)
{
    ASSERT_ROOT();
    const struct {
        const char* name;
        unsigned saver;
        std::vector<const char*> attributes;
    } cases[] = {
        { "saved by root", 0, { "security.sello", "trusted.origen" } },
        { "saved by its owner", UserA, { "security.sello" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SharedFolder folder;
        ASSERT_TRUE(folder.prepare(UserA, UserA, 0755));
        const QString target = folder.path(QStringLiteral("obra.tvk"));
        ASSERT_TRUE(placeFile(target, "old", UserA, UserA, 0644));
        for (const char* name : c.attributes)
            ASSERT_EQ(::lsetxattr(encoded(target).constData(), name, "7", 1, 0), 0)
                << name << ": the temporary folder's file system must take it";
        const auto before = attributesOf(target);
        ASSERT_EQ(before.size(), c.attributes.size());

        EXPECT_EQ(saveAs(c.saver, c.saver, {}, target, "nuevo"), 0);
        EXPECT_EQ(readFile(target), "nuevo");
        EXPECT_EQ(attributesOf(target), before);
        EXPECT_EQ(statusOf(target).st_uid, UserA);
        EXPECT_EQ(filesIn(folder.path()), QStringList({ QStringLiteral("obra.tvk") }));
    }
}

// In a sticky folder that everyone may write, a link is followed only when
// it is the saver's or the folder owner's, as Debian's kernel follows links
// (fs.protected_symlinks): otherwise anyone could point a colleague's save
// at that colleague's own files, through a link to a file or to a folder,
// or make it create one. Elsewhere a colleague's link is followed.
TEST(KeepsTheFile, AColleaguesLinkInAFolderOpenToAllIsNotFollowed)
{
    ASSERT_ROOT();
    const struct {
        const char* name;
        mode_t folderMode;
        unsigned linkOwner;
        const char* linkText; // in the saver's private folder "casa"
        const char* saved; // in the shared folder
        int written; // the index of the file the save reaches; -1: refused
    } cases[] = {
        { "a colleague's link to the saver's file", 01777, UserB, "cartas.tvk", "obra.tvk", -1 },
        { "a colleague's link to the saver's folder", 01777, UserB, "docs", "obra.tvk/cartas.tvk", -1 },
        { "a colleague's dangling link", 01777, UserB, "nuevo.tvk", "obra.tvk", -1 },
        { "the saver's own link", 01777, UserA, "cartas.tvk", "obra.tvk", 0 },
        { "a link of the folder's owner", 01777, 0, "docs", "obra.tvk/cartas.tvk", 1 },
        { "a colleague's link in a sticky folder of the team only", 01770, UserB, "cartas.tvk", "obra.tvk", 0 },
        { "a colleague's link in a folder without the sticky bit", 0777, UserB, "docs", "obra.tvk/cartas.tvk", 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SharedFolder folder;
        ASSERT_TRUE(folder.prepare(0, 0, 0755));
        const QString home = folder.path(QStringLiteral("casa"));
        const QString shared = folder.path(QStringLiteral("comun"));
        ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/docs")) && QDir().mkpath(shared));
        ASSERT_EQ(::chown(encoded(shared).constData(), 0, Team), 0);
        ASSERT_EQ(::chmod(encoded(shared).constData(), c.folderMode), 0);
        const QStringList files = { home + QStringLiteral("/cartas.tvk"), home + QStringLiteral("/docs/cartas.tvk") };
        for (const QString& file : files)
            ASSERT_TRUE(placeFile(file, "old", UserA, UserA, 0600));
        for (const QString& owned : { home, home + QStringLiteral("/docs") })
            ASSERT_EQ(::chown(encoded(owned).constData(), UserA, UserA), 0);
        const QByteArray link = encoded(shared + QStringLiteral("/obra.tvk"));
        ASSERT_EQ(::symlink(encoded(home + '/' + QLatin1String(c.linkText)).constData(), link.constData()), 0);
        ASSERT_EQ(::lchown(link.constData(), c.linkOwner, c.linkOwner), 0);
        const QStringList before = testutils::everythingIn(folder.path());

        const int code = saveAs(UserA, UserA, { Team }, shared + '/' + QLatin1String(c.saved), "nuevo");
        EXPECT_EQ(code, c.written < 0 ? 1 : 0);
        EXPECT_EQ(testutils::everythingIn(folder.path()), before);
        for (int file = 0; file < files.size(); ++file)
            EXPECT_EQ(readFile(files[file]), file == c.written ? "nuevo" : "old") << file;
        EXPECT_TRUE(QFileInfo(QFile::decodeName(link)).isSymLink());
    }
}

// Every hard link of the file, in its folder or another, takes the new
// contents: it stays one file.
TEST(KeepsTheFile, EveryNameOfTheFileTakesTheNewContents)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("otra")));
    const QStringList names = { dir.filePath(QStringLiteral("obra.tvk")), dir.filePath(QStringLiteral("copia.tvk")),
        dir.filePath(QStringLiteral("otra/obra.tvk")) };
    ASSERT_TRUE(writeFile(names[0], QByteArray(3000, 'o')));
    for (const QString& name : names.mid(1))
        ASSERT_EQ(::link(encoded(names[0]).constData(), encoded(name).constData()), 0);
    const QString viaLink = dir.filePath(QStringLiteral("enlace.tvk"));
    ASSERT_EQ(::symlink("otra/obra.tvk", encoded(viaLink).constData()), 0);
    const ino_t inode = statusOf(names[0]).st_ino;

    for (const QString& saved : names + QStringList { viaLink }) {
        SCOPED_TRACE(saved.toStdString());
        const QByteArray contents = "saved as " + saved.toUtf8();
        files::replaceFile(saved, contents);
        for (const QString& name : names) {
            EXPECT_EQ(readFile(name), contents) << name.toStdString();
            EXPECT_EQ(statusOf(name).st_ino, inode);
            EXPECT_EQ(statusOf(name).st_nlink, 3u);
        }
    }
    EXPECT_EQ(testutils::everythingIn(dir.path()),
        QStringList({ "copia.tvk", "enlace.tvk", "obra.tvk", "otra", "otra/obra.tvk" }));
}

// A named pipe, a socket or a device at the target, or at the end of its
// links, is no project: the save is refused and it stays as it was. The pipe
// has no reader: a save that opened it would wait for ever.
TEST(KeepsTheFile, OnlyARegularFileIsReplaced)
{
    SharedFolder folder;
    ASSERT_TRUE(folder.prepare(::geteuid(), ::getegid(), 0700));
    const QString pipe = folder.path(QStringLiteral("tuberia.tvk"));
    ASSERT_EQ(::mkfifo(encoded(pipe).constData(), 0666), 0);
    const QString socketName = folder.path(QStringLiteral("enchufe.tvk"));
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    ASSERT_LT(std::size_t(encoded(socketName).size()), sizeof address.sun_path);
    std::strcpy(address.sun_path, encoded(socketName).constData());
    ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const QString link = folder.path(QStringLiteral("enlace.tvk"));
    ASSERT_EQ(::symlink("tuberia.tvk", encoded(link).constData()), 0);

    const QStringList before = testutils::everythingIn(folder.path());
    for (const QString& target : { pipe, socketName, link }) {
        SCOPED_TRACE(target.toStdString());
        const struct stat old = statusOf(target);
        EXPECT_THROW(files::replaceFile(target, "project"), files::WriteFailed);
        EXPECT_EQ(statusOf(target).st_ino, old.st_ino);
        EXPECT_EQ(statusOf(target).st_mode, old.st_mode);
    }
    EXPECT_TRUE(S_ISFIFO(statusOf(pipe).st_mode));
    EXPECT_TRUE(S_ISSOCK(statusOf(socketName).st_mode));
    EXPECT_EQ(testutils::everythingIn(folder.path()), before);
    ::close(listening);

    // A device node, made only in a tmpfs of the child's own mount namespace.
    const QString disk = folder.path(QStringLiteral("disk"));
    ASSERT_TRUE(QDir().mkpath(disk));
    const int code = inChild([&] {
        const QString device = disk + QStringLiteral("/nulo.tvk");
        if (!testutils::mountSmallFileSystem(disk, "64k")
            || ::mknod(encoded(device).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            return ChildFailed;
        try {
            files::replaceFile(device, "project");
            return 1;
        } catch (const files::WriteFailed&) {
        }
        return S_ISCHR(statusOf(device).st_mode) && filesIn(disk) == QStringList({ QStringLiteral("nulo.tvk") }) ? 0
                                                                                                                 : 2;
    });
    EXPECT_EQ(code, 0)
        << "1: the device was replaced; 2: it did not stay alone and as it was; 128: no device could be made "
           "(root is needed, as in CI)";
}

// A new project is made as any new file of the user's: 0666 less the umask,
// or what the folder's default access list gives; the same as a file the
// user creates beside it.
TEST(KeepsTheFile, ANewProjectIsMadeAsAnyNewFileOfTheUsers)
{
    const struct {
        const char* name;
        mode_t umask;
        QString folderDefault;
    } cases[] = {
        { "umask 022", 022, {} },
        { "umask 077", 077, {} },
        { "umask 002", 002, {} },
        { "a folder's default access list", 022, QStringLiteral("u:2001:rw,g:3000:r") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir(QStringLiteral(TENVIK_TEST_BUILD_FOLDER "/new-XXXXXX"));
        ASSERT_TRUE(dir.isValid());
        if (!c.folderDefault.isEmpty()) {
            ASSERT_TRUE(run(QStringLiteral("setfacl"),
                { QStringLiteral("-d"), QStringLiteral("-m"), c.folderDefault, dir.path() }));
        }
        const QString reference = dir.filePath(QStringLiteral("referencia"));
        const QString project = dir.filePath(QStringLiteral("nuevo.tvk"));
        const int code = inChild([&] {
            ::umask(c.umask);
            const int file = ::open(encoded(reference).constData(), O_WRONLY | O_CREAT | O_EXCL, 0666);
            if (file < 0 || ::close(file) != 0)
                return ChildFailed;
            files::replaceFile(project, "project");
            return 0;
        });
        ASSERT_EQ(code, 0);
        EXPECT_EQ(statusOf(project).st_mode, statusOf(reference).st_mode);
        EXPECT_EQ(attributesOf(project), attributesOf(reference));
        if (c.folderDefault.isEmpty()) {
            EXPECT_EQ(statusOf(project).st_mode & 0777, 0666 & ~c.umask);
        } else {
            EXPECT_EQ(attributesOf(project).count("system.posix_acl_access"), 1u);
        }
    }
}
