#include "fileattributes.h"

#include <QList>

#include <cerrno>
#include <cstring>
#include <optional>

#include <sys/xattr.h>
#include <unistd.h>

namespace files {

namespace {

// Calls `get(buffer, size)`, which answers as the *xattr calls do, with a
// buffer large enough for the answer: first asked for its size, then again
// while it grows meanwhile (ERANGE). Nothing on any other error, errno set.
template <typename Get> std::optional<QByteArray> askWithRoom(Get get)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        const ssize_t needed = get(nullptr, 0);
        if (needed < 0)
            return std::nullopt;
        QByteArray answer(needed, Qt::Uninitialized);
        const ssize_t size = get(answer.data(), static_cast<std::size_t>(answer.size()));
        if (size >= 0) {
            answer.truncate(size);
            return answer;
        }
        if (errno != ERANGE)
            return std::nullopt;
    }
    errno = ERANGE;
    return std::nullopt;
}

QList<QByteArray> splitNames(const QByteArray& list)
{
    QList<QByteArray> names = list.split('\0');
    names.removeAll(QByteArray());
    return names;
}

// The names of a file's extended attributes; none where the file system
// keeps no attributes at all. Nothing when they cannot be listed.
std::optional<QList<QByteArray>> namesOf(const QByteArray& file)
{
    const auto list
        = askWithRoom([&](char* buffer, std::size_t size) { return ::llistxattr(file.constData(), buffer, size); });
    if (!list)
        return errno == ENOTSUP ? std::optional(QList<QByteArray>()) : std::nullopt;
    return splitNames(*list);
}

std::optional<QList<QByteArray>> namesOf(int descriptor)
{
    const auto list
        = askWithRoom([&](char* buffer, std::size_t size) { return ::flistxattr(descriptor, buffer, size); });
    if (!list)
        return errno == ENOTSUP ? std::optional(QList<QByteArray>()) : std::nullopt;
    return splitNames(*list);
}

// The original's attributes set on the file, and every other attribute of
// the file removed: a folder's default access list may have given it one.
bool copyExtendedAttributes(int descriptor, const QByteArray& original)
{
    const std::optional<QList<QByteArray>> names = namesOf(original);
    if (!names)
        return false;
    for (const QByteArray& name : *names) {
        const auto value = askWithRoom([&](char* buffer, std::size_t size) {
            return ::lgetxattr(original.constData(), name.constData(), buffer, size);
        });
        if (!value
            || ::fsetxattr(descriptor, name.constData(), value->constData(), static_cast<std::size_t>(value->size()), 0)
                != 0)
            return false;
    }
    const std::optional<QList<QByteArray>> own = namesOf(descriptor);
    if (!own)
        return false;
    for (const QByteArray& name : *own) {
        if (!names->contains(name) && ::fremovexattr(descriptor, name.constData()) != 0)
            return false;
    }
    const std::optional<QList<QByteArray>> left = namesOf(descriptor);
    return left && left->size() == names->size();
}

} // namespace

bool giveAttributesOf(int descriptor, const QByteArray& original, const struct stat& status)
{
    struct stat own { };
    if (::fstat(descriptor, &own) != 0)
        return false;
    // First, since a change of owner clears attributes such as a program's
    // capabilities, and the set-id bits, which the mode then gives back.
    if ((own.st_uid != status.st_uid || own.st_gid != status.st_gid)
        && ::fchown(descriptor, status.st_uid, status.st_gid) != 0)
        return false;
    if (!copyExtendedAttributes(descriptor, original))
        return false;
    // A file system that refuses the change (FAT) may still have given the
    // file the same mode: what counts is the result.
    static_cast<void>(::fchmod(descriptor, status.st_mode & 07777));
    return ::fstat(descriptor, &own) == 0 && own.st_uid == status.st_uid && own.st_gid == status.st_gid
        && (own.st_mode & 07777) == (status.st_mode & 07777);
}

} // namespace files
