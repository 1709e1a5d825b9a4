#include "privatedesktop.h"

#include <crypt.h>
#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace privatedesktop {
namespace {

// What enter() leaves behind: the first failure message, the pseudo-terminal's two descriptors (-1
// until taken) and the temporary folder.
struct Session {
    std::string failure;
    int terminal = -1;
    int terminalSide = -1;
    std::string folder;
};

Session& session()
{
    static Session s;
    return s;
}

std::string why(const std::string& step)
{
    // Reads errno, so it must be called straight after the failing call, before anything else can
    // change errno.
    return step + ": " + std::strerror(errno);
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool writeFile(const std::string& path, const std::string& text, mode_t mode)
{
    // O_TRUNC replaces an existing file; mode only applies when the file is created.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0)
        return false;
    // A single write: a short write counts as failure. The close result is still checked, so a
    // failed close also fails the call.
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    return ::close(fd) == 0 && ok;
}

bool bindFile(const std::string& source, const std::string& target)
{
    // The target must already exist; a file is bound over a file.
    return ::mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) == 0;
}

// A controlling terminal of our own: libcups' default question goes there.
std::string takeTerminal()
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
        return why("pseudo-terminal");
    const char* name = ::ptsname(master);
    const int slave = name ? ::open(name, O_RDWR) : -1;
    // TIOCSCTTY only works in a session leader without a controlling terminal, which is why
    // enter() calls setsid() before makeSession() runs this.
    if (slave < 0 || ::ioctl(slave, TIOCSCTTY, 0) != 0)
        return why("controlling terminal");
    session().terminal = master;
    session().terminalSide = slave;
    return std::string();
}

std::string bringLoopbackUp()
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq request {};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    if (fd < 0 || ::ioctl(fd, SIOCGIFFLAGS, &request) != 0)
        return why("loopback");
    request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP);
    const bool ok = ::ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    ::close(fd);
    return ok ? std::string() : why("loopback up");
}

std::string makeSession()
{
    if (std::string failed = takeTerminal(); !failed.empty())
        return failed;
    if (::unshare(CLONE_NEWNS | CLONE_NEWNET) != 0)
        return why("unshare(CLONE_NEWNS | CLONE_NEWNET) (the test needs root)");
    // Without MS_PRIVATE, the tmpfs and bind mounts below could propagate back to the host's
    // namespace.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return why("private mounts");
    if (std::string failed = bringLoopbackUp(); !failed.empty())
        return failed;

    char folderName[] = "/tmp/tenvik-desktop-XXXXXX";
    if (!::mkdtemp(folderName))
        return why("temporary folder");
    const std::string folder = folderName;
    session().folder = folder;
    ::chmod(folder.c_str(), 0755);

    // Where the name server is looked up, before /run is replaced: the file
    // may be a link into it.
    char resolvConf[PATH_MAX];
    if (!::realpath("/etc/resolv.conf", resolvConf))
        std::strcpy(resolvConf, "/etc/resolv.conf");
    const std::string resolver = "nameserver 127.0.0.1\n";

    if (::mount("tmpfs", "/run", "tmpfs", MS_NOSUID | MS_NODEV, "mode=0755") != 0)
        return why("tmpfs on /run");
    if (::mkdir("/run/cups", 0755) != 0)
        return why("/run/cups");
    struct stat info { };
    // /etc/cups is covered only when it exists. A failed stat skips the mount instead of failing
    // the session.
    if (::stat("/etc/cups", &info) == 0
        && ::mount("tmpfs", "/etc/cups", "tmpfs", MS_NOSUID | MS_NODEV, "mode=0755") != 0)
        return why("tmpfs on /etc/cups");

    if (std::strncmp(resolvConf, "/run/", 5) == 0) {
        // A link into the old /run: its target is made again in the new one.
        const std::string target = resolvConf;
        // Starts past "/run/" and creates each parent in turn. For example, /run/a/b/resolv.conf
        // creates /run/a and then /run/a/b; errors such as EEXIST are ignored.
        for (std::size_t slash = 5; (slash = target.find('/', slash)) != std::string::npos; ++slash)
            ::mkdir(target.substr(0, slash).c_str(), 0755);
        if (!writeFile(target, resolver, 0644))
            return why(target);
    } else if (!writeFile(folder + "/resolv.conf", resolver, 0644) || !bindFile(folder + "/resolv.conf", resolvConf)) {
        return why("private resolv.conf");
    }

    crypt_data data {};
    // A fixed salt gives the same hash on every run. A result not starting with '$' is treated as
    // failure.
    const char* hash = ::crypt_r(password, "$6$tenvikprueba$", &data);
    if (!hash || hash[0] != '$')
        return why("crypt");
    const std::string passwd = readFile("/etc/passwd") + user + ":x:2001:2001:Técnico:/nonexistent:/usr/sbin/nologin\n";
    const std::string shadow = readFile("/etc/shadow") + user + ":" + hash + ":19000:0:99999:7:::\n";
    // Both copies keep every existing entry and add one line for `user`. The shadow copy is 0640,
    // not world-readable.
    if (!writeFile(folder + "/passwd", passwd, 0644) || !writeFile(folder + "/shadow", shadow, 0640)
        || !bindFile(folder + "/passwd", "/etc/passwd") || !bindFile(folder + "/shadow", "/etc/shadow"))
        return why("private /etc/passwd and /etc/shadow");

    const std::string home = folder + "/home";
    ::mkdir(home.c_str(), 0700);
    ::setenv("HOME", home.c_str(), 1);
    // Clears variables that could steer the CUPS client to another server, user, port or printer,
    // so only defaults apply.
    for (const char* name : { "CUPS_SERVER", "CUPS_USER", "IPP_PORT", "LPDEST", "PRINTER" })
        ::unsetenv(name);
    return std::string();
}

} // namespace

bool enter(int& status)
{
    // setsid() refuses a process-group leader (a program started from a
    // shell): a child then runs the tests in the new session.
    if (::setsid() < 0) {
        const pid_t child = ::fork();
        if (child < 0) {
            session().failure = why("fork");
            return true;
        }
        if (child > 0) {
            int raw = 0;
            // Retries only when interrupted by a signal.
            while (::waitpid(child, &raw, 0) < 0 && errno == EINTR) { }
            // Shell-style status: a child killed by SIGKILL (9) gives 128 + 9 = 137.
            status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            return false;
        }
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // PR_SET_PDEATHSIG kills this child if the waiting parent dies. The child is no longer a
        // group leader, so this setsid() is expected to succeed.
        if (::setsid() < 0) {
            session().failure = why("setsid");
            return true;
        }
    }
    // True even when makeSession() failed, so the child itself runs and reports failure() instead
    // of the parent.
    session().failure = makeSession();
    return true;
}

const std::string& failure()
{
    return session().failure;
}

int terminal()
{
    return session().terminal;
}

const std::string& folder()
{
    return session().folder;
}

int terminalSide()
{
    return session().terminalSide;
}

} // namespace privatedesktop
