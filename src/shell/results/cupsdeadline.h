#pragma once

#include <cups/cups.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <sys/socket.h>

// The end of one exchange with the print server: name resolution,
// connection and every request after it. libcups looks at its own timeout
// only after a silence and resolves names outside it, so a helper thread
// keeps the bound: once it passes, the thread shuts the connection's socket
// (and any socket libcups opens again to the same server, connected or
// still connecting) until the exchange ends. The thread touches no Qt
// object and nothing of libcups but the connection's descriptor.
class CupsDeadline {
public:
    using Clock = std::chrono::steady_clock;

    explicit CupsDeadline(std::chrono::milliseconds bound);
    ~CupsDeadline();
    CupsDeadline(const CupsDeadline&) = delete;
    CupsDeadline& operator=(const CupsDeadline&) = delete;

    bool expired() const;
    // What is left of the bound, never below zero.
    std::chrono::milliseconds remaining() const;

    // The clock stands still while the user answers a question, and the
    // whole bound starts again from the answer: it is an OK of its own, and
    // a server that refused the last password may have spent seconds saying
    // so (PAM's delay after a failed login) before the question came.
    void pause();
    void resume();

    // Shuts `http`'s socket once the deadline passes. `peers` are the
    // server's addresses: a descriptor is shut only while it is connected
    // to one of them, so that a number libcups has given up and another
    // part of the program has reused is never touched.
    void watch(http_t* http, std::vector<sockaddr_storage> peers);
    // Called before `http` is closed.
    void unwatch();

private:
    void run();
    void shutWatchedSocket();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    const Clock::duration m_bound;
    Clock::time_point m_deadline;
    bool m_paused = false;
    bool m_expired = false;
    bool m_stopping = false;
    http_t* m_http = nullptr;
    std::vector<sockaddr_storage> m_peers;
    std::thread m_thread;
};

struct AddressListDeleter {
    void operator()(http_addrlist_t* list) const { httpAddrFreeList(list); }
};
using AddressList = std::unique_ptr<http_addrlist_t, AddressListDeleter>;

// The addresses of `host` (a name, a numeric address or a domain socket's
// path) at `port`, looked up on a helper thread that is left to finish on
// its own when `deadline` passes first. Empty when the name is unknown or
// the lookup did not end in time.
AddressList resolveServer(const char* host, int port, const CupsDeadline& deadline);

// The socket addresses in `list`, for CupsDeadline::watch.
std::vector<sockaddr_storage> socketAddresses(const http_addrlist_t* list);
