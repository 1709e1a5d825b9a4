#pragma once

#include <vector>

#include <sys/socket.h>

// Shuts this process's TCP sockets that are still connecting to one of
// `peers`. libcups reconnects after a password on a socket it keeps to
// itself until the connection is made, and waits up to 30 s for it; a
// server that stops taking connections (its queue full, its host gone)
// would hold the caller that long. Safe on any thread: a socket is shut
// through a descriptor of our own, once it is known to be the one found.
void shutConnectingSockets(const std::vector<sockaddr_storage>& peers);
