#pragma once

#include <QByteArray>

namespace files {

// The file a write to `path` reaches, its links followed as the kernel
// follows them: each link's text taken against the real folder of that link,
// in the folders of the path and in the chain at its end. The file need not
// exist: the end of a dangling link is the file a save creates. Empty for a
// loop of links, a folder that does not exist, a path that names no file,
// and a link that is not followed in a sticky folder that everyone may
// write (only the user's own links and those of the folder's owner are).
QByteArray resolvedTarget(const QByteArray& path);

} // namespace files
