#include "replacefile.h"

#include "fileattributes.h"
#include "filedescriptor.h"
#include "resolvedtarget.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <limits>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

// Every byte from `offset` on, or false at the first write the file system
// refuses (a full disk, a file-size limit): a short count is followed by
// another write, which then reports the error.
bool writeAll(int descriptor, QByteArrayView contents, off_t offset = -1)
{
    const char* data = contents.data();
    qsizetype left = contents.size();
    while (left > 0) {
        const auto count = static_cast<std::size_t>(left);
        const ssize_t written
            = offset < 0 ? ::write(descriptor, data, count) : ::pwrite(descriptor, data, count, offset);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= written;
        if (offset >= 0)
            offset += written;
    }
    return true;
}

// The file's only sync. Some file systems report a full disk or a failed
// write only when the data leave the cache, and only a sync's result tells;
// a file system that cannot sync a file at all is taken at its word.
// QSaveFile::commit (Qt 6.4) syncs too but ignores the result, and does not
// sync at all in its direct-write mode: this is why the file is not written
// through QSaveFile, which would sync a replaced file a second time.
bool syncedToDisk(int descriptor)
{
    while (::fsync(descriptor) != 0) {
        if (errno == EINVAL || errno == ENOTSUP)
            return true;
        if (errno != EINTR)
            return false;
    }
    return true;
}

// Closes the file in any case.
bool writeSyncAndClose(FileDescriptor& file, QByteArrayView contents)
{
    const bool done = writeAll(file.get(), contents) && syncedToDisk(file.get());
    return file.close() && done;
}

// The longest file name the folder takes; the kernel's limit when the file
// system does not say.
qsizetype longestName(const QByteArray& folder)
{
    const long longest = ::pathconf(folder.constData(), _PC_NAME_MAX);
    return longest > 0 ? static_cast<qsizetype>(longest) : NAME_MAX;
}

// A new, empty file beside `finalName` under a name no other file has, with
// `mode` as the mode asked of open(), and that name; an invalid descriptor
// (errno set by open) when none can be made. The name is the final one with a
// dot and six letters added, its own part shortened where that would make it
// longer than the folder allows.
FileDescriptor createTemporary(const QByteArray& finalName, mode_t mode, QByteArray& temporaryName)
{
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static constexpr qsizetype Added = 7;
    const qsizetype slash = finalName.lastIndexOf('/');
    const QByteArray folder = finalName.left(slash + 1);
    const QByteArray name = finalName.mid(folder.size());
    qsizetype kept = std::min(name.size(), longestName(folder) - Added);
    // Not inside a character's UTF-8 bytes, so that a name left behind
    // still shows whole.
    while (kept > 0 && kept < name.size() && (static_cast<unsigned char>(name[kept]) & 0xC0) == 0x80)
        --kept;
    if (kept <= 0) {
        errno = ENAMETOOLONG;
        return FileDescriptor();
    }
    const QByteArray stem = folder + name.left(kept) + '.';
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporaryName = stem;
        for (int i = 0; i < 6; ++i)
            temporaryName += Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))];
        const int descriptor = ::open(temporaryName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (descriptor >= 0 || errno != EEXIST)
            return FileDescriptor(descriptor);
    }
    return FileDescriptor();
}

// A temporary file, removed when this goes unless it was renamed.
class Temporary {
public:
    Temporary(const QByteArray& finalName, mode_t mode)
        : m_file(createTemporary(finalName, mode, m_name))
        , m_created(m_file.isOpen())
    {
    }
    ~Temporary()
    {
        m_file.close();
        // The name of a file that could not be made may be another's.
        if (m_created && !m_renamed)
            ::unlink(m_name.constData());
    }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    FileDescriptor& file() { return m_file; }
    const QByteArray& name() const { return m_name; }
    void setRenamed() { m_renamed = true; }

private:
    QByteArray m_name;
    FileDescriptor m_file;
    bool m_created;
    bool m_renamed = false;
};

// For a file that a new one cannot replace whole: the new contents are
// written over the old ones, which are read whole first and written back when
// the new ones cannot be written. The file is not emptied before: the new
// bytes replace old ones where they can, so that writing the old ones back
// never needs more room or a larger size than the file had.
void writeInPlace(const QByteArray& finalName, QByteArrayView contents)
{
    qint64 size = 0;
    FileDescriptor file = FileDescriptor::openRegularFile(finalName, O_RDWR, size);
    struct stat opened { };
    const std::optional<QByteArray> read = file.isOpen() && ::fstat(file.get(), &opened) == 0
        ? file.readToEnd(size, std::numeric_limits<qint64>::max())
        : std::nullopt;
    if (!read)
        throw WriteFailed();
    const QByteArray& old = *read;
    if (writeAll(file.get(), contents, 0) && ::ftruncate(file.get(), contents.size()) == 0
        && syncedToDisk(file.get())) {
        if (file.close())
            return;
        // The descriptor is gone with the failed close: the old contents go
        // back through a new one, to the same file only.
        struct stat reopened { };
        file = FileDescriptor::openRegularFile(finalName, O_RDWR, size);
        if (!file.isOpen() || ::fstat(file.get(), &reopened) != 0 || reopened.st_dev != opened.st_dev
            || reopened.st_ino != opened.st_ino)
            throw WriteFailed();
    }
    // As far as the file system lets: past a file-size limit the old bytes
    // were never overwritten.
    writeAll(file.get(), old, 0);
    static_cast<void>(::ftruncate(file.get(), old.size()));
    syncedToDisk(file.get());
    throw WriteFailed();
}

// Whether a new file of the user's can be given the owner and group of
// `existing`: root any, another user only their own user id and one of their
// groups. Asked before a new file is made, so that a colleague's save makes
// none; where the answer is yes and the file system still refuses (ids a
// user namespace does not map), the attempt tells.
bool mayGiveOwnerAndGroup(const struct stat& existing)
{
    const uid_t user = ::geteuid();
    if (user == 0)
        return true;
    if (existing.st_uid != user)
        return false;
    if (existing.st_gid == ::getegid())
        return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int listed = ::getgroups(count, groups.data());
    return listed > 0 && std::find(groups.begin(), groups.begin() + listed, existing.st_gid) != groups.begin() + listed;
}

bool sameFileUnchanged(const struct stat& before, const struct stat& now)
{
    return now.st_dev == before.st_dev && now.st_ino == before.st_ino && now.st_nlink == before.st_nlink
        && now.st_ctim.tv_sec == before.st_ctim.tv_sec && now.st_ctim.tv_nsec == before.st_ctim.tv_nsec;
}

// Replaces the existing file `finalName` whole, by a new file renamed over
// it, where the new file can be the same file but for its contents: its
// owner, group, attributes and mode given, the old one the only name of its
// file, the rename allowed. False, with nothing changed, where it cannot;
// WriteFailed when the new contents cannot be written.
bool replacedWhole(const QByteArray& finalName, const struct stat& existing, QByteArrayView contents)
{
    if (existing.st_nlink != 1 || !mayGiveOwnerAndGroup(existing))
        return false;
    // Readable by its owner only until it has the old file's access: the
    // folder's other users must not see the contents of a private file.
    Temporary temporary(finalName, 0600);
    if (!temporary.file().isOpen()) {
        // A folder that takes no new files.
        if (errno == EACCES || errno == EPERM)
            return false;
        throw WriteFailed();
    }
    if (!writeAll(temporary.file().get(), contents))
        throw WriteFailed();
    if (!giveAttributesOf(temporary.file().get(), finalName, existing))
        return false;
    if (!syncedToDisk(temporary.file().get()) || !temporary.file().close())
        throw WriteFailed();
    // A file given another name or other attributes meanwhile is not
    // replaced by a copy of what it was.
    struct stat now { };
    if (::lstat(finalName.constData(), &now) != 0 || !sameFileUnchanged(existing, now))
        return false;
    if (::rename(temporary.name().constData(), finalName.constData()) != 0) {
        // A sticky folder refuses to rename over another user's file (EPERM);
        // a file mounted over cannot be replaced (EBUSY).
        if (errno == EPERM || errno == EACCES || errno == EBUSY)
            return false;
        throw WriteFailed();
    }
    temporary.setRenamed();
    return true;
}

// A new file at `finalName`, made as any new file of the user's: 0666 less
// the umask, or what the folder's default access list gives.
void createNew(const QByteArray& finalName, QByteArrayView contents)
{
    Temporary temporary(finalName, 0666);
    if (!temporary.file().isOpen() || !writeSyncAndClose(temporary.file(), contents))
        throw WriteFailed();
    // A file made meanwhile under the name is not replaced.
    int renamed
        = ::renameat2(AT_FDCWD, temporary.name().constData(), AT_FDCWD, finalName.constData(), RENAME_NOREPLACE);
    if (renamed != 0 && (errno == EINVAL || errno == ENOSYS))
        renamed = ::rename(temporary.name().constData(), finalName.constData());
    if (renamed != 0)
        throw WriteFailed();
    temporary.setRenamed();
}

} // namespace

void replaceFile(const QString& path, QByteArrayView contents)
{
    const QByteArray finalName = resolvedTarget(QFile::encodeName(path));
    if (finalName.isEmpty())
        throw WriteFailed();
    struct stat existing { };
    if (::lstat(finalName.constData(), &existing) != 0) {
        if (errno != ENOENT)
            throw WriteFailed();
        createNew(finalName, contents);
        return;
    }
    // A named pipe, a socket or a device is no project: it is neither opened
    // (a pipe would wait for a reader) nor replaced.
    if (!S_ISREG(existing.st_mode))
        throw WriteFailed();
    // A file the user may not write is not replaced, though its folder would
    // allow it.
    if (::access(finalName.constData(), W_OK) != 0)
        throw WriteFailed();
    if (!replacedWhole(finalName, existing, contents))
        writeInPlace(finalName, contents);
}

} // namespace files
