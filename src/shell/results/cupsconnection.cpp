#include "cupsconnection.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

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

} // namespace

CupsConnection::CupsConnection(std::chrono::milliseconds bound, const CredentialsPrompt& prompt, QString printer)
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

CupsConnection::~CupsConnection()
{
    m_deadline.unwatch();
    if (m_http)
        httpClose(m_http);
    cupsSetPasswordCB2(&refuseQuestion, nullptr);
    // The password leaves no copy behind in the program's memory.
    if (!m_password.empty())
        ::explicit_bzero(m_password.data(), m_password.size());
}

std::string CupsConnection::failure() const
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

int CupsConnection::goOn(http_t*, void* self)
{
    return static_cast<CupsConnection*>(self)->m_deadline.expired() ? 0 : 1;
}

const char* CupsConnection::askPassword(const char*, http_t*, const char*, const char*, void* self)
{
    return static_cast<CupsConnection*>(self)->ask();
}

const char* CupsConnection::ask()
{
    // A list takes more than one request, each of which may ask: Cancel
    // answers them all.
    if (!m_prompt || m_cancelled || m_deadline.expired())
        return nullptr;
    // libcups asks again only when the server refused what it was given.
    const bool refused = m_questions++ > 0;
    m_deadline.pause();
    std::optional<PrinterCredentials> answer;
    try {
        answer = m_prompt(m_printer, QString::fromUtf8(cupsUser()), refused);
    } catch (...) {
        // Nothing may pass through libcups' C frames: a question that
        // failed counts as declined.
    }
    m_deadline.resume();
    if (!answer) {
        m_cancelled = true;
        return nullptr;
    }
    cupsSetUser(answer->user.toUtf8().constData());
    if (!m_password.empty())
        ::explicit_bzero(m_password.data(), m_password.size());
    QByteArray password = answer->password.toUtf8();
    m_password.assign(password.constData(), static_cast<std::size_t>(password.size()));
    password.fill('\0');
    return m_password.c_str();
}
