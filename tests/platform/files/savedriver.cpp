// Saves one file, for a test that makes its system calls fail one by one:
// savedriver PATH CONTENTS [UID GID GROUP]. Exits 0 when saved, 1 when the
// save was refused, 2 when it could not start, 3 on any other exception.

#include "replacefile.h"

#include <QByteArray>
#include <QFile>

#include <cstdlib>

#include <fcntl.h>
#include <grp.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 6)
        return 2;
    if (argc == 6) {
        const gid_t group = static_cast<gid_t>(std::atoi(argv[5]));
        if (setgroups(1, &group) != 0 || setgid(static_cast<gid_t>(std::atoi(argv[4]))) != 0
            || setuid(static_cast<uid_t>(std::atoi(argv[3]))) != 0)
            return 2;
    }
    const QString path = QFile::decodeName(argv[1]);
    const QByteArray contents(argv[2]);
    // A call of its own that tells the trace where the save begins.
    static_cast<void>(::faccessat(AT_FDCWD, "/the save begins", F_OK, 0));
    try {
        files::replaceFile(path, contents);
        return 0;
    } catch (const files::WriteFailed&) {
        return 1;
    } catch (...) {
        return 3;
    }
}
