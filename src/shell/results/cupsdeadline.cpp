/*
 * Keeps the time bound of one exchange with the print server. The constructor starts a thread in
 * run() that sleeps until the deadline, latches m_expired, and then every shutInterval shuts the
 * watched connection's socket and any socket still connecting to the server. All state is guarded
 * by m_mutex, and resume, watch and the destructor wake the thread through m_wake. Callers must
 * call watch once the connection exists and unwatch before closing it. resolveServer does the name
 * lookup on a thread of its own, which is left behind when the deadline passes first.
 */
#include "cupsdeadline.h"

#include "connectingsockets.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// How often, once the deadline has passed, the socket is shut again: libcups
// may open a new one to retry.
constexpr std::chrono::milliseconds shutInterval { 10 };

// Two addresses match only with the same family, port and address, or, for AF_UNIX, the same path.
// Any other family never matches, so such a socket is never shut.
bool sameAddress(const sockaddr_storage& a, const sockaddr_storage& b)
{
    if (a.ss_family != b.ss_family)
        return false;
    switch (a.ss_family) {
    case AF_INET: {
        const auto& x = reinterpret_cast<const sockaddr_in&>(a);
        const auto& y = reinterpret_cast<const sockaddr_in&>(b);
        return x.sin_port == y.sin_port && x.sin_addr.s_addr == y.sin_addr.s_addr;
    }
    case AF_INET6: {
        const auto& x = reinterpret_cast<const sockaddr_in6&>(a);
        const auto& y = reinterpret_cast<const sockaddr_in6&>(b);
        return x.sin6_port == y.sin6_port && std::memcmp(&x.sin6_addr, &y.sin6_addr, sizeof(x.sin6_addr)) == 0;
    }
    case AF_UNIX: {
        const auto& x = reinterpret_cast<const sockaddr_un&>(a);
        const auto& y = reinterpret_cast<const sockaddr_un&>(b);
        return std::strncmp(x.sun_path, y.sun_path, sizeof(x.sun_path)) == 0;
    }
    default:
        return false;
    }
}

} // namespace

// m_thread is declared last, so the mutex, the clock fields and the flags all exist before run()
// starts using them.
CupsDeadline::CupsDeadline(std::chrono::milliseconds bound)
    : m_bound(bound)
    , m_deadline(Clock::now() + bound)
    , m_thread([this] { run(); })
{
}

// m_http is cleared under the lock so the thread shuts nothing more, and join waits until run()
// has returned.
CupsDeadline::~CupsDeadline()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_http = nullptr;
    }
    m_wake.notify_all();
    m_thread.join();
}

bool CupsDeadline::expired() const
{
    const std::lock_guard lock(m_mutex);
    // Reports expiry as soon as the time has passed, even before the thread has woken to latch
    // m_expired. While paused, it reports expiry only if the deadline was already latched.
    return m_expired || (!m_paused && Clock::now() >= m_deadline);
}

std::chrono::milliseconds CupsDeadline::remaining() const
{
    const std::lock_guard lock(m_mutex);
    if (m_expired)
        return std::chrono::milliseconds::zero();
    // While paused, the whole bound is reported, since resume starts it again in full.
    const Clock::duration left = m_paused ? m_bound : m_deadline - Clock::now();
    return std::max(std::chrono::duration_cast<std::chrono::milliseconds>(left), std::chrono::milliseconds::zero());
}

void CupsDeadline::pause()
{
    const std::lock_guard lock(m_mutex);
    // Pausing after expiry does nothing, so the following resume also does nothing and the
    // deadline stays expired.
    if (m_paused || m_expired)
        return;
    m_paused = true;
}

void CupsDeadline::resume()
{
    {
        const std::lock_guard lock(m_mutex);
        if (!m_paused)
            return;
        // With a 10 s bound and 8 s already spent before the question, the new deadline is 10 s
        // after the answer.
        m_deadline = Clock::now() + m_bound;
        m_paused = false;
    }
    // Wakes run(), which waits without a time limit while paused, so it waits again until the new
    // deadline.
    m_wake.notify_all();
}

void CupsDeadline::watch(http_t* http, std::vector<sockaddr_storage> peers)
{
    {
        const std::lock_guard lock(m_mutex);
        m_http = http;
        m_peers = std::move(peers);
    }
    // Wakes the thread so that, when the deadline has already passed, the new socket is shut now
    // rather than at the end of the current interval.
    m_wake.notify_all();
}

void CupsDeadline::unwatch()
{
    const std::lock_guard lock(m_mutex);
    m_http = nullptr;
    // shutWatchedSocket runs with m_mutex held, so this returns only after any shut in progress.
    // From then on, the thread no longer reads the connection.
    m_peers.clear();
}

void CupsDeadline::run()
{
    // The lock is held throughout and released only inside the waits.
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        if (m_paused) {
            m_wake.wait(lock);
        } else if (!m_expired) {
            m_wake.wait_until(lock, m_deadline);
            // A wake from resume, from watch or a spurious one is not expiry. The time is checked
            // again, and expiry is not set while paused or stopping.
            if (!m_paused && !m_stopping && Clock::now() >= m_deadline)
                m_expired = true;
        } else {
            // After expiry, this repeats every shutInterval until the destructor sets m_stopping.
            shutWatchedSocket();
            m_wake.wait_for(lock, shutInterval);
        }
    }
}

void CupsDeadline::shutWatchedSocket()
{
    // Nothing is shut before watch or after unwatch.
    if (!m_http)
        return;
    // Sockets still connecting are found through the process's socket table, apart from the
    // descriptor libcups reports.
    shutConnectingSockets(m_peers);
    const int current = httpGetFd(m_http);
    if (current < 0)
        return;
    // A descriptor of our own for the same socket: the number libcups holds
    // may be closed and given to someone else at any moment, ours may not.
    const int own = ::fcntl(current, F_DUPFD_CLOEXEC, 0);
    if (own < 0)
        return;
    sockaddr_storage peer {};
    socklen_t length = sizeof(peer);
    // getpeername fails on a socket that is not connected, so only a copy connected to one of the
    // server's addresses is shut.
    if (::getpeername(own, reinterpret_cast<sockaddr*>(&peer), &length) == 0
        && std::any_of(m_peers.begin(), m_peers.end(), [&](const sockaddr_storage& p) { return sameAddress(p, peer); }))
        ::shutdown(own, SHUT_RDWR);
    ::close(own);
}

AddressList resolveServer(const char* host, int port, const CupsDeadline& deadline)
{
    struct Lookup {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        bool abandoned = false;
        http_addrlist_t* list = nullptr;
    };
    // Shared ownership keeps the state alive for whichever thread ends last, including a worker
    // that outlives this call.
    auto lookup = std::make_shared<Lookup>();
    std::thread worker([lookup, name = std::string(host), service = std::to_string(port)] {
        http_addrlist_t* list = httpAddrGetList(name.c_str(), AF_UNSPEC, service.c_str());
        const std::lock_guard lock(lookup->mutex);
        // abandoned is set under the same lock before the worker is detached, so a late result is
        // freed here and never read.
        if (lookup->abandoned) {
            httpAddrFreeList(list);
            return;
        }
        lookup->list = list;
        lookup->finished = true;
        lookup->done.notify_all();
    });
    std::unique_lock lock(lookup->mutex);
    // The predicate covers a worker that finished before the wait began, as well as spurious
    // wakes. remaining() is zero once expired, so no wait happens then.
    lookup->done.wait_for(lock, deadline.remaining(), [&] { return lookup->finished; });
    if (!lookup->finished) {
        // The name server may take its own time; the window does not wait.
        lookup->abandoned = true;
        lock.unlock();
        // Joining would wait for the name server, so the worker is left to finish and free its own
        // result.
        worker.detach();
        return AddressList();
    }
    lock.unlock();
    worker.join();
    // A failed lookup leaves the list null, and the caller's empty-list check catches it.
    return AddressList(lookup->list);
}

std::vector<sockaddr_storage> socketAddresses(const http_addrlist_t* list)
{
    std::vector<sockaddr_storage> addresses;
    for (; list; list = list->next) {
        sockaddr_storage address {};
        // The copy is capped at the storage size, and any bytes beyond the address stay zero.
        const auto length
            = std::min<std::size_t>(static_cast<std::size_t>(httpAddrLength(&list->addr)), sizeof(address));
        std::memcpy(&address, &list->addr, length);
        addresses.push_back(address);
    }
    return addresses;
}
