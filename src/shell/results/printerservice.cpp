#include "printerservice.h"

#include "cupsdeadline.h"

#include <cups/cups.h>

#include <poll.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// How long libcups waits in silence before it asks whether to go on; the
// deadline's own thread ends waits that are not silent.
constexpr double waitStep = 0.25;

// libcups' own question reads the terminal and waits there without bound;
// between our connections no question is asked at all.
const char* refuseQuestion(const char*, http_t*, const char*, const char*, void*)
{
    return nullptr;
}

// Why the server at `addresses` cannot be reached, found by trying again
// for at most `wait`: libcups says "Host is down" whatever the reason and
// leaves errno at its clean-up's, where a connection refused or a socket
// file that is not there says what is wrong.
std::string connectFailure(const http_addrlist_t* addresses, std::chrono::milliseconds wait)
{
    for (const http_addrlist_t* a = addresses; a; a = a->next) {
        const int fd = ::socket(
            httpAddrFamily(const_cast<http_addr_t*>(&a->addr)), SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0)
            continue;
        int reason = ::connect(fd, &a->addr.addr, static_cast<socklen_t>(httpAddrLength(&a->addr))) == 0 ? 0 : errno;
        if (reason == EINPROGRESS) {
            pollfd p { fd, POLLOUT, 0 };
            socklen_t length = sizeof(reason);
            if (::poll(&p, 1, static_cast<int>(wait.count())) != 1
                || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &reason, &length) != 0)
                reason = 0;
        }
        ::close(fd);
        if (reason != 0 && reason != EAGAIN)
            return std::strerror(reason);
    }
    const char* reason = cupsLastErrorString();
    return reason && *reason ? reason : std::strerror(ECONNREFUSED);
}

// A connection of our own to the CUPS server the desktop names now, every
// wait on which gives up once the deadline has passed. libcups' shared
// connection waits as long as the server does, and its helpers that look a
// printer up fall back on that connection, so only plain IPP requests and
// the list of destinations go out on this one. A password the server asks
// for is asked of the user through `prompt`, on the calling thread.
class CupsConnection {
public:
    CupsConnection(std::chrono::milliseconds bound, const CredentialsPrompt& prompt, QString printer)
        : m_deadline(bound)
        , m_prompt(prompt)
        , m_printer(std::move(printer))
    {
        // libcups settles on a server at its first call and keeps it; the
        // desktop's may have started, stopped or moved since.
        cupsSetServer(nullptr);
        cupsSetUser(nullptr);
        cupsSetPasswordCB2(&CupsConnection::askPassword, this);
        const std::string server = cupsServer();
        const int port = ippPort();
        if (m_printer.isEmpty())
            m_printer = QString::fromUtf8(server.c_str());

        const AddressList addresses = resolveServer(server.c_str(), port, m_deadline);
        if (!addresses) {
            m_connectFailure = std::strerror(m_deadline.expired() ? ETIMEDOUT : EHOSTUNREACH);
            return;
        }
        // libcups takes no time at all as "connect later, on the first
        // request", where it waits up to 30 s.
        const auto left = static_cast<int>(m_deadline.remaining().count());
        if (left <= 0) {
            m_connectFailure = std::strerror(ETIMEDOUT);
            return;
        }
        m_http = httpConnect2(server.c_str(), port, addresses.get(), AF_UNSPEC, cupsEncryption(), 1, left, nullptr);
        if (!m_http) {
            m_connectFailure = connectFailure(addresses.get(), m_deadline.remaining());
            return;
        }
        httpSetTimeout(m_http, waitStep, &CupsConnection::goOn, this);
        m_deadline.watch(m_http, socketAddresses(addresses.get()));
    }
    ~CupsConnection()
    {
        m_deadline.unwatch();
        if (m_http)
            httpClose(m_http);
        cupsSetPasswordCB2(&refuseQuestion, nullptr);
        // The password leaves no copy behind in the program's memory.
        if (!m_password.empty())
            ::explicit_bzero(m_password.data(), m_password.size());
    }
    CupsConnection(const CupsConnection&) = delete;
    CupsConnection& operator=(const CupsConnection&) = delete;

    http_t* http() const { return m_http; }
    bool expired() const { return m_deadline.expired(); }
    // The user declined to give a password.
    bool cancelled() const { return m_cancelled; }

    // The reason of the last failure on this connection, in the printing
    // system's words where it has some.
    std::string failure() const
    {
        if (m_deadline.expired())
            return std::strerror(ETIMEDOUT);
        if (!m_http)
            return m_connectFailure;
        // A server that hangs up in the middle of a request leaves libcups
        // with no error of its own, and it says "Success".
        const char* said = cupsLastErrorString();
        if (said && *said && std::strcmp(said, std::strerror(0)) != 0)
            return said;
        const int error = httpError(m_http);
        return std::strerror(error != 0 ? error : ECONNRESET);
    }

private:
    static int goOn(http_t*, void* self) { return static_cast<CupsConnection*>(self)->m_deadline.expired() ? 0 : 1; }

    static const char* askPassword(const char*, http_t*, const char*, const char*, void* data)
    {
        auto* self = static_cast<CupsConnection*>(data);
        // A list takes more than one request, each of which may ask: Cancel
        // answers them all.
        if (!self->m_prompt || self->m_cancelled || self->m_deadline.expired())
            return nullptr;
        // libcups asks again only when the server refused what it was given.
        const bool refused = self->m_questions++ > 0;
        self->m_deadline.pause();
        const std::optional<PrinterCredentials> answer
            = self->m_prompt(self->m_printer, QString::fromUtf8(cupsUser()), refused);
        self->m_deadline.resume();
        if (!answer) {
            self->m_cancelled = true;
            return nullptr;
        }
        cupsSetUser(answer->user.toUtf8().constData());
        if (!self->m_password.empty())
            ::explicit_bzero(self->m_password.data(), self->m_password.size());
        QByteArray password = answer->password.toUtf8();
        self->m_password.assign(password.constData(), static_cast<std::size_t>(password.size()));
        password.fill('\0');
        return self->m_password.c_str();
    }

    CupsDeadline m_deadline;
    const CredentialsPrompt& m_prompt;
    QString m_printer;
    http_t* m_http = nullptr;
    std::string m_connectFailure;
    int m_questions = 0;
    bool m_cancelled = false;
    std::string m_password;
};

struct DestsDeleter {
    int count;
    void operator()(cups_dest_t* dests) const { cupsFreeDests(count, dests); }
};

struct IppDeleter {
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using IppMessage = std::unique_ptr<ipp_t, IppDeleter>;

// A descriptor closed by its owner, whichever way the owner is left.
class OwnedDescriptor {
public:
    explicit OwnedDescriptor(int fd)
        : m_fd(fd)
    {
    }
    ~OwnedDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    OwnedDescriptor(const OwnedDescriptor&) = delete;
    OwnedDescriptor& operator=(const OwnedDescriptor&) = delete;

    int get() const { return m_fd; }

private:
    int m_fd;
};

// The document in an anonymous file, which the request reads from.
class MemoryFile {
public:
    explicit MemoryFile(const QByteArray& bytes)
        : m_fd(::memfd_create("tenvik-report", MFD_CLOEXEC))
    {
        if (m_fd.get() < 0)
            throw std::runtime_error(std::strerror(errno));
        qsizetype written = 0;
        while (written < bytes.size()) {
            const ssize_t n
                = ::write(m_fd.get(), bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                throw std::runtime_error(std::strerror(n < 0 ? errno : EIO));
            written += n;
        }
        if (::lseek(m_fd.get(), 0, SEEK_SET) != 0)
            throw std::runtime_error(std::strerror(errno));
    }

    int fd() const { return m_fd.get(); }

private:
    OwnedDescriptor m_fd;
};

// cupsd's words for a queue stopped or rejecting jobs with no reason given:
// no reason to show.
bool isPlaceholder(const std::string& message)
{
    return message == "Paused" || message == "Rejecting Jobs" || message == "Rejecting Jobs.";
}

// What the queue says of itself.
struct QueueState {
    bool stopped = false;
    bool accepting = true;
    std::string message;
};

QueueState queueState(http_t* http, const char* uri)
{
    static const char* const wanted[] = { "printer-state", "printer-state-message", "printer-is-accepting-jobs" };
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
        static_cast<int>(std::size(wanted)), nullptr, wanted);
    const IppMessage response(cupsDoRequest(http, request, "/"));
    QueueState state;
    if (!response || ippGetStatusCode(response.get()) > IPP_STATUS_OK_CONFLICTING)
        return state;
    if (ipp_attribute_t* a = ippFindAttribute(response.get(), "printer-state", IPP_TAG_ENUM))
        state.stopped = ippGetInteger(a, 0) == IPP_PSTATE_STOPPED;
    if (ipp_attribute_t* a = ippFindAttribute(response.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
        state.accepting = ippGetBoolean(a, 0) != 0;
    if (ipp_attribute_t* a = ippFindAttribute(response.get(), "printer-state-message", IPP_TAG_TEXT)) {
        if (const char* text = ippGetString(a, 0, nullptr); text && !isPlaceholder(text))
            state.message = text;
    }
    return state;
}

} // namespace

void SystemPrinterService::refresh()
{
    m_titles.clear();
    m_defaultIndex = -1;
    CupsConnection connection(m_bound, m_askCredentials, QString());
    if (!connection.http())
        return;
    cups_dest_t* raw = nullptr;
    const int count = cupsGetDests2(connection.http(), &raw);
    const std::unique_ptr<cups_dest_t, DestsDeleter> dests(raw, DestsDeleter { count });
    // A list cut short by the deadline may lack printers or the default.
    if (connection.expired())
        return;
    for (int i = 0; i < count; ++i) {
        QString title = QString::fromUtf8(dests.get()[i].name);
        if (dests.get()[i].instance)
            title += QLatin1Char('/') + QString::fromUtf8(dests.get()[i].instance);
        if (dests.get()[i].is_default)
            m_defaultIndex = static_cast<int>(m_titles.size());
        m_titles.append(title);
    }
}

JobReceipt SystemPrinterService::submitJob(const QString& title, const QString& jobName, const QByteArray& pdf)
{
    // An instance ("queue/instance") prints on its queue.
    const QByteArray queue = title.section(QLatin1Char('/'), 0, 0).toUtf8();
    // Before the server is asked: a report that cannot be written needs none.
    MemoryFile document(pdf);
    CupsConnection connection(m_bound, m_askCredentials, title);
    if (!connection.http())
        throw std::runtime_error(connection.failure());

    const QByteArray resource = "/printers/" + queue;
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(
        HTTP_URI_CODING_ALL, uri, sizeof(uri), "ipp", nullptr, "localhost", ippPort(), "%s", resource.constData());
    ipp_t* request = ippNewRequest(IPP_OP_PRINT_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, jobName.toUtf8().constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, CUPS_FORMAT_PDF);
    // Stated, so that a queue whose default is more copies prints one.
    ippAddInteger(request, IPP_TAG_JOB, IPP_TAG_INTEGER, "copies", 1);
    ippAddString(request, IPP_TAG_JOB, IPP_TAG_KEYWORD, "media", nullptr, "iso_a4_210x297mm");

    // The request is consumed by the call.
    const IppMessage response(cupsDoIORequest(connection.http(), request, resource.constData(), document.fd(), -1));
    const bool taken = response && ippGetStatusCode(response.get()) <= IPP_STATUS_OK_CONFLICTING;
    if (connection.cancelled())
        throw PrintCancelled();
    if (!taken) {
        std::string reason = connection.failure();
        // CUPS refuses for a queue that rejects jobs without the reason its
        // administrator gave; the queue's state message holds it.
        if (response && ippGetStatusCode(response.get()) == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS
            && !connection.expired()) {
            const QueueState state = queueState(connection.http(), uri);
            if (!state.accepting && !state.message.empty())
                reason = state.message;
        }
        throw std::runtime_error(reason);
    }
    JobReceipt receipt;
    if (connection.expired())
        return receipt;
    const QueueState state = queueState(connection.http(), uri);
    receipt.printerStopped = state.stopped;
    if (state.stopped)
        receipt.stateMessage = QString::fromUtf8(state.message.c_str()).trimmed();
    return receipt;
}
