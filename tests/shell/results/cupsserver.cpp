/*
 * Runs a private cupsd for tests. start() makes the server's folders under a temporary directory,
 * writes cupsd.conf and cups-files.conf, launches cupsd in the foreground and polls until its
 * socket accepts; only then do the constructors add raw queues through lpadmin. Tools started
 * later through run() or jobAttribute() get CUPS_SERVER set to address() in their environment,
 * while Options::named decides whether this process's own library is pointed there too. m_error
 * keeps the failure that stopped setup. stop() and resume() freeze and thaw the daemon with
 * signals, and the destructor thaws it before terminating.
 */
#include "cupsserver.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QThread>

#include <cups/cups.h>

#include <arpa/inet.h>
#include <grp.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

// A port nobody listens on now: the kernel's choice for port 0.
int freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    // A zeroed address has port 0, so bind lets the kernel choose a free loopback port, which
    // getsockname then reads back.
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // Stays 0 when any step fails; start() treats a zero port as failure.
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

bool accepts(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return ok;
}

// The Unix-socket counterpart of accepts(), for a server whose listen entry is a path.
bool acceptsLocal(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    // The address was zeroed and at most size-1 bytes are copied, so sun_path stays
    // NUL-terminated; a longer path is cut short.
    std::strncpy(address.sun_path, native.constData(), sizeof(address.sun_path) - 1);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return ok;
}

// WriteOnly truncates any existing file; true only when the whole UTF-8 encoding was written.
bool writeText(const QString& path, const QString& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
}

// cupsd runs its jobs as lp: the folders it writes to are lp's group's.
bool makeServerFolder(const QString& path)
{
    // mkpath also succeeds when the folder already exists, so a rerun on the same path still fixes
    // owner and mode.
    if (!QDir().mkpath(path))
        return false;
    const QByteArray native = QFile::encodeName(path);
    const group* lp = ::getgrnam("lp");
    // Without an lp group the chown is skipped; a chown that is attempted and fails aborts setup.
    if (lp && ::chown(native.constData(), 0, lp->gr_gid) != 0)
        return false;
    // 0775 lets lp's group write into the folder.
    return ::chmod(native.constData(), 0775) == 0;
}

} // namespace

// m_options keeps its defaults here: empty listen gives a free loopback port, and named is true,
// so this process is pointed at the server.
CupsServer::CupsServer(const QStringList& queues, const QString& defaultQueue)
{
    if (start())
        addQueues(queues, defaultQueue);
}

// Queues are only added once start() has the daemon answering; otherwise m_error already says why.
CupsServer::CupsServer(const Options& options)
    : m_options(options)
{
    if (start())
        addQueues(options.queues, options.defaultQueue);
}

void CupsServer::addQueues(const QStringList& queues, const QString& defaultQueue)
{
    for (const QString& queue : queues) {
        QString output;
        if (!run(QStringLiteral("lpadmin"),
                { QStringLiteral("-p"), queue, QStringLiteral("-E"), QStringLiteral("-v"),
                    QStringLiteral("file:///dev/null"), QStringLiteral("-m"), QStringLiteral("raw") },
                &output)) {
            // Stops at the first queue lpadmin rejects, naming it with lpadmin's standard error;
            // later queues and the default are not set.
            m_error = QStringLiteral("lpadmin -p %1: %2").arg(queue, output);
            return;
        }
    }
    QString output;
    // An empty defaultQueue leaves the server without a default.
    if (!defaultQueue.isEmpty() && !run(QStringLiteral("lpadmin"), { QStringLiteral("-d"), defaultQueue }, &output))
        m_error = QStringLiteral("lpadmin -d: ") + output;
}

CupsServer::~CupsServer()
{
    // Nothing to do when cupsd never started or has already exited.
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    // A SIGSTOPped process does not act on SIGTERM until it is continued, so resume first.
    resume();
    m_daemon.terminate();
    // Up to 10 s for a clean exit, then SIGKILL and up to 5 s more.
    if (!m_daemon.waitForFinished(10000)) {
        m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }
}

QString CupsServer::address() const
{
    if (m_options.listen.isEmpty())
        return QStringLiteral("127.0.0.1:%1").arg(m_port);
    return m_options.listen.first();
}

bool CupsServer::answers() const
{
    // The first path entry decides; with none, the TCP port taken from the last host:port entry in
    // start() is probed.
    for (const QString& where : m_options.listen) {
        if (where.startsWith(QLatin1Char('/')))
            return acceptsLocal(where);
    }
    return accepts(m_port);
}

bool CupsServer::start()
{
    // QTemporaryDir could not create its folder.
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    const QString root = m_dir.path();
    ::chmod(QFile::encodeName(root).constData(), 0755);
    for (const char* folder : { "spool", "tmp", "state", "cache" }) {
        if (!makeServerFolder(m_dir.filePath(QString::fromLatin1(folder)))) {
            m_error = QStringLiteral("cannot make the server's folders");
            return false;
        }
    }
    QString listen;
    // No listen entries: a free loopback port is chosen, and if freePort() failed m_port is 0 and
    // the check below reports it.
    if (m_options.listen.isEmpty()) {
        m_port = freePort();
        listen = QStringLiteral("Listen 127.0.0.1:%1\n").arg(m_port);
    } else {
        for (const QString& where : m_options.listen) {
            listen += QStringLiteral("Listen %1\n").arg(where);
            if (!where.startsWith(QLatin1Char('/')))
                m_port = where.section(QLatin1Char(':'), -1).toInt();
        }
    }
    // Browsing and the web interface are off; job files and history are kept so documents() and
    // jobAttribute() can read them after a job ends; every location is open and every user may
    // read job details; extraConfiguration is appended last.
    const QString conf = listen
        + QStringLiteral("Browsing No\n"
                         "WebInterface No\n"
                         "PreserveJobFiles Yes\n"
                         "PreserveJobHistory Yes\n"
                         "LogLevel warn\n"
                         "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                         "<Policy default>\n  JobPrivateAccess all\n  JobPrivateValues none\n"
                         "  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
        + m_options.extraConfiguration;
    // Every root, log and state path is under the temporary folder, with the system's cups
    // binaries and data, and jobs run as lp.
    const QString files
        = QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nTempDir %1/tmp\nStateDir %1/state\nCacheDir %1/cache\n"
                         "AccessLog %1/access_log\nErrorLog %1/error_log\nPageLog %1/page_log\n"
                         "ServerBin /usr/lib/cups\nDataDir /usr/share/cups\nFileDevice Yes\nUser lp\nGroup lp\n")
              .arg(root);
    // m_port is checked first, so no file is written when no free port was found.
    if ((m_options.listen.isEmpty() && !m_port) || !writeText(m_dir.filePath(QStringLiteral("cupsd.conf")), conf)
        || !writeText(m_dir.filePath(QStringLiteral("cups-files.conf")), files)) {
        m_error = QStringLiteral("cannot write the server's configuration");
        return false;
    }

    // The printing library reads the server's address once per process;
    // the test names it afresh for each server.
    ::unsetenv("LPDEST");
    ::unsetenv("PRINTER");
    // setenv reaches the child tools; cupsSetServer updates the library in this process, which has
    // already read its address. Unnamed servers drop CUPS_SERVER so the library uses its own
    // default lookup.
    if (m_options.named) {
        ::setenv("CUPS_SERVER", address().toUtf8().constData(), 1);
        cupsSetServer(address().toUtf8().constData());
    } else {
        ::unsetenv("CUPS_SERVER");
    }

    // cupsd's standard error goes straight to the test's own.
    m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // -f keeps cupsd in the foreground, so m_daemon's process id is the daemon that stop() and
    // resume() signal; -c and -s name the two files written above.
    m_daemon.start(QStringLiteral("/usr/sbin/cupsd"),
        { QStringLiteral("-f"), QStringLiteral("-c"), m_dir.filePath(QStringLiteral("cupsd.conf")),
            QStringLiteral("-s"), m_dir.filePath(QStringLiteral("cups-files.conf")) });
    if (!m_daemon.waitForStarted(10000)) {
        m_error = QStringLiteral("cupsd did not start: ") + m_daemon.errorString();
        return false;
    }
    // Polls every 50 ms for about 10 s, giving up early if cupsd has exited.
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (answers())
            return true;
        if (m_daemon.state() == QProcess::NotRunning)
            break;
        QThread::msleep(50);
    }
    // The server's error log is attached to the message; if it cannot be opened, readAll gives
    // nothing.
    QFile log(m_dir.filePath(QStringLiteral("error_log")));
    log.open(QIODevice::ReadOnly);
    m_error = QStringLiteral("cupsd does not answer: ") + QString::fromUtf8(log.readAll());
    return false;
}

QStringList CupsServer::environment() const
{
    // CUPS_SERVER is set even for unnamed servers, so tools always reach this server.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CUPS_SERVER"), address());
    return env.toStringList();
}

bool CupsServer::run(const QString& tool, const QStringList& arguments, QString* errorOutput) const
{
    QProcess process;
    process.setEnvironment(environment());
    process.start(tool, arguments);
    // A tool that cannot start or runs over 30 s counts as failed.
    const bool finished = process.waitForFinished(30000);
    if (errorOutput)
        *errorOutput = QString::fromUtf8(process.readAllStandardError()).trimmed();
    // Success means a normal exit with code 0.
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void CupsServer::stop()
{
    // m_stopped keeps SIGSTOP from being sent twice and tells resume() and the destructor to send
    // SIGCONT.
    if (m_daemon.state() != QProcess::NotRunning && !m_stopped) {
        ::kill(static_cast<pid_t>(m_daemon.processId()), SIGSTOP);
        m_stopped = true;
    }
}

void CupsServer::resume()
{
    if (m_stopped) {
        ::kill(static_cast<pid_t>(m_daemon.processId()), SIGCONT);
        m_stopped = false;
    }
}

QStringList CupsServer::documents() const
{
    // PreserveJobFiles keeps each job's files in the spool; "d*-001" matches each job's first
    // document, and the name sort puts zero-padded job numbers in job order.
    QDir spool(m_dir.filePath(QStringLiteral("spool")));
    QStringList found;
    for (const QString& name : spool.entryList({ QStringLiteral("d*-001") }, QDir::Files, QDir::Name))
        found.append(spool.filePath(name));
    return found;
}

QString CupsServer::jobAttribute(int id, const QString& name) const
{
    QProcess process;
    process.setEnvironment(environment());
    // -t runs the test file and -v prints the attributes the job returned, one per line.
    process.start(QStringLiteral("ipptool"),
        { QStringLiteral("-tv"), QStringLiteral("ipp://%1/jobs/%2").arg(address()).arg(id),
            QStringLiteral("get-job-attributes.test") });
    // On timeout the job's attributes are unknown: empty.
    if (!process.waitForFinished(30000))
        return QString();
    // Lines read "        copies (integer) = 1".
    const QString prefix = name + QStringLiteral(" (");
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(prefix)) {
            const qsizetype equals = trimmed.indexOf(QStringLiteral(" = "));
            // Everything after the first " = ", e.g. "copies (integer) = 1" gives "1".
            return equals < 0 ? QString() : trimmed.mid(equals + 3);
        }
    }
    return QString();
}

// Port 0 in the zeroed address lets the kernel choose; getsockname writes the chosen port back
// into `address`. Each step runs only if the one before succeeded.
bool listenOnLoopback(int& listener, sockaddr_in& address, int typeFlags, int backlog)
{
    listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | typeFlags, 0);
    address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    return listener >= 0 && ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0
        && ::listen(listener, backlog) == 0
        && ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0;
}
