#pragma once

// A desktop session of the test's own, made before anything else runs: a
// session whose controlling terminal is a pseudo-terminal the test reads,
// private mount and network namespaces (loopback up) with an empty /run
// (no CUPS socket until a test's server makes one), an empty /etc/cups (no
// client.conf), a resolv.conf that names 127.0.0.1 as the name server, and
// /etc/passwd and /etc/shadow copies that add the user `user` with the
// password `password`, whom cupsd's PAM check accepts. HOME is a folder of
// its own.

#include <string>

namespace privatedesktop {

inline constexpr const char* user = "tecnico";
// UTF-8, as a Spanish desktop types it.
inline constexpr const char* password = "ñandú-2026";

// Makes the session; called first in main. Returns true in the process that
// is to run the tests; false in a parent that only waited for it, with its
// exit status in `status`.
bool enter(int& status);

// Empty once the session was made; otherwise why it was not.
const std::string& failure();
// The pseudo-terminal's master side, where the test types, and its other
// side, the controlling terminal itself.
int terminal();
int terminalSide();
// The folder that holds the session's files; removed by the caller at the
// end.
const std::string& folder();

} // namespace privatedesktop
