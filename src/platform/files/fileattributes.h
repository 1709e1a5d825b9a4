#pragma once

#include <QByteArray>

#include <sys/stat.h>

namespace files {

// Gives the file open as `descriptor` what the file `original`, whose status
// is `status`, has besides its contents: owner and group, extended attributes
// (access lists among them, stored as "system.posix_acl_access"), exactly
// its own and no others, and the mode. True only when the file has every one
// of them afterwards, as they were; otherwise it may be left with some.
// `original` is not a link. A file system without extended attributes has
// none to give.
bool giveAttributesOf(int descriptor, const QByteArray& original, const struct stat& status);

} // namespace files
