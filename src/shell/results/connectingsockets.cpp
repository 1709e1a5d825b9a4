#include "connectingsockets.h"

#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

// The kernel's number for a socket whose first packet is out, unanswered.
constexpr unsigned long synSent = 0x02;

bool isHex(const std::string& text, std::size_t length)
{
    return text.size() == length && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isxdigit(static_cast<unsigned char>(c)) != 0;
    });
}

// Whether `remote` ("ADDRESS:PORT" as /proc/net/tcp and tcp6 write them:
// each 32-bit word of the address in the machine's order, the port in
// hexadecimal) is `peer`.
bool isPeer(const std::string& remote, const sockaddr_storage& peer)
{
    const std::size_t colon = remote.find(':');
    if (colon == std::string::npos || !isHex(remote.substr(colon + 1), 4))
        return false;
    const std::string address = remote.substr(0, colon);
    const auto port = static_cast<std::uint16_t>(std::stoul(remote.substr(colon + 1), nullptr, 16));
    const auto word
        = [&](std::size_t i) { return static_cast<std::uint32_t>(std::stoul(address.substr(8 * i, 8), nullptr, 16)); };
    if (peer.ss_family == AF_INET && isHex(address, 8)) {
        const auto& p = reinterpret_cast<const sockaddr_in&>(peer);
        return ntohs(p.sin_port) == port && p.sin_addr.s_addr == word(0);
    }
    if (peer.ss_family == AF_INET6 && isHex(address, 32)) {
        const auto& p = reinterpret_cast<const sockaddr_in6&>(peer);
        if (ntohs(p.sin6_port) != port)
            return false;
        for (std::size_t i = 0; i < 4; ++i) {
            std::uint32_t expected = 0;
            std::memcpy(&expected, p.sin6_addr.s6_addr + 4 * i, sizeof(expected));
            if (expected != word(i))
                return false;
        }
        return true;
    }
    return false;
}

// The inodes of the sockets of this network namespace connecting to one of
// `peers`.
std::set<unsigned long> connectingInodes(const std::vector<sockaddr_storage>& peers)
{
    std::set<unsigned long> inodes;
    for (const char* table : { "/proc/self/net/tcp", "/proc/self/net/tcp6" }) {
        std::ifstream in(table);
        std::string line;
        std::getline(in, line); // the column names
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout;
            unsigned long inode = 0;
            if (!(fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout
                    >> inode)
                || !isHex(state, 2) || std::stoul(state, nullptr, 16) != synSent)
                continue;
            if (std::any_of(peers.begin(), peers.end(), [&](const sockaddr_storage& p) { return isPeer(remote, p); }))
                inodes.insert(inode);
        }
    }
    return inodes;
}

} // namespace

void shutConnectingSockets(const std::vector<sockaddr_storage>& peers)
{
    const std::set<unsigned long> inodes = connectingInodes(peers);
    if (inodes.empty())
        return;
    DIR* folder = ::opendir("/proc/self/fd");
    if (!folder)
        return;
    while (const dirent* entry = ::readdir(folder)) {
        char target[64] {};
        if (::readlinkat(::dirfd(folder), entry->d_name, target, sizeof(target) - 1) <= 0)
            continue;
        unsigned long inode = 0;
        if (std::sscanf(target, "socket:[%lu]", &inode) != 1 || !inodes.count(inode))
            continue;
        // The number may have been closed and given to another file since
        // it was read: ours is checked before it is shut.
        const int own = ::fcntl(std::atoi(entry->d_name), F_DUPFD_CLOEXEC, 0);
        if (own < 0)
            continue;
        struct stat info { };
        if (::fstat(own, &info) == 0 && S_ISSOCK(info.st_mode) && info.st_ino == inode)
            ::shutdown(own, SHUT_RDWR);
        ::close(own);
    }
    ::closedir(folder);
}
