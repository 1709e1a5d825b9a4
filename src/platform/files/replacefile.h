#pragma once

#include <QByteArrayView>
#include <QString>

#include <stdexcept>

namespace files {

// A file that could not be written whole. It tells the user nothing: each
// caller gives its own message.
class WriteFailed : public std::runtime_error {
public:
    WriteFailed()
        : std::runtime_error("the file could not be written whole")
    {
    }
};

// Puts `contents` in place of the file at `path`, which is created when
// missing, or raises WriteFailed. The file changes in its contents only: its
// owner, group, mode, extended attributes (access lists among them) and
// every other name it has stay as they were.
//
// Links are followed as the kernel follows them: the file replaced is the
// one at the end of the whole chain, each link's text taken against its own
// folder, and every link stays a link; a dangling link gets its file
// created; a loop of links is refused, and so is another user's link in a
// sticky folder that everyone may write, unless the folder is that user's
// (the kernel's rule with fs.protected_symlinks on). Only a regular file is
// replaced: a named pipe, a socket or a device at the end is refused and
// left as it is.
//
// Where a new file can be the same file but for its contents, the contents
// go to a new file in the same folder, readable by its owner only, which is
// given the old file's owner, group, extended attributes and mode, synced to
// disk, and only then renamed over the old one: after any failure the old
// file stays byte for byte and the new one is removed. A new project is made
// the same way, as any new file of the user's (0666 less the umask, or the
// folder's default access list). Attributes that the user may not see
// ("trusted." ones, unless the user is root) cannot be told apart from none:
// such a new file has none of them.
//
// Everywhere else the file is written in place: where the owner or group
// cannot be given, the file has more than one name, its attributes cannot be
// copied, the folder takes no new files or refuses the rename (a sticky
// folder and another user's file). The old contents are read whole first (a
// file that cannot be read is not written at all) and written back when the
// new ones cannot be written, as far as the file system lets; the failure is
// still raised. A process killed, or a machine that loses power, in the
// middle of such a write may leave the file cut short.
void replaceFile(const QString& path, QByteArrayView contents);

} // namespace files
