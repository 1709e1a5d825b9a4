#include "resolvedtarget.h"

#include <QList>

#include <algorithm>
#include <cerrno>
#include <climits>

#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

// As many links as the kernel follows in one path before it reports a loop.
constexpr int MaximumLinks = 40;

// The kernel's rule with fs.protected_symlinks on, as Debian sets it, kept
// whatever the setting: anyone may put a link in a sticky folder open to
// all, and a save through another user's link there would write where that
// user chose, in the saver's own files.
bool mayFollow(const struct stat& link, const struct stat& folder)
{
    constexpr mode_t OpenToAll = S_ISVTX | S_IWOTH;
    return (folder.st_mode & OpenToAll) != OpenToAll || link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

QByteArray currentFolder()
{
    QByteArray folder(PATH_MAX, Qt::Uninitialized);
    if (::getcwd(folder.data(), static_cast<std::size_t>(folder.size())) == nullptr)
        return {};
    folder.truncate(qstrlen(folder.constData()));
    return folder;
}

QByteArray joined(const QByteArray& folder, const QByteArray& name)
{
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

} // namespace

QByteArray resolvedTarget(const QByteArray& path)
{
    // Always a real folder: every link before it has been followed.
    QByteArray folder = path.startsWith('/') ? QByteArray("/") : currentFolder();
    QList<QByteArray> left = path.split('/');
    int links = 0;
    while (!folder.isEmpty() && !left.isEmpty()) {
        const QByteArray name = left.takeFirst();
        const bool last = left.isEmpty();
        if (last && (name.isEmpty() || name == "." || name == ".."))
            return {};
        if (name.isEmpty() || name == ".")
            continue;
        if (name == "..") {
            folder.truncate(std::max<qsizetype>(folder.lastIndexOf('/'), 1));
            continue;
        }
        const QByteArray file = joined(folder, name);
        struct stat status { };
        if (::lstat(file.constData(), &status) != 0)
            return last && errno == ENOENT ? file : QByteArray();
        if (S_ISLNK(status.st_mode)) {
            struct stat folderStatus { };
            if (++links > MaximumLinks || ::lstat(folder.constData(), &folderStatus) != 0
                || !mayFollow(status, folderStatus))
                return {};
            QByteArray text(PATH_MAX, Qt::Uninitialized);
            const ssize_t length = ::readlink(file.constData(), text.data(), static_cast<std::size_t>(text.size()));
            if (length <= 0 || length >= text.size())
                return {};
            text.truncate(length);
            if (text.startsWith('/'))
                folder = "/";
            left = text.split('/') + left;
            continue;
        }
        if (last)
            return file;
        if (!S_ISDIR(status.st_mode))
            return {};
        folder = file;
    }
    return {};
}

} // namespace files
