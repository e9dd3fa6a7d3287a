/*
 * Holds a loopback TCP port that the system picks, since it binds to port 0, and never listens on
 * it, so connections are refused while the open socket keeps the number from being given to
 * others.
 */
#include "plataforma/PuertoCerrado.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace orvendal {

PuertoCerrado::PuertoCerrado() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    socket_ = fd;
    sockaddr_in dir{};
    dir.sin_family = AF_INET;
    dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t largo = sizeof dir;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&dir), sizeof dir) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&dir), &largo) == 0)
        puerto = ntohs(dir.sin_port);
}

PuertoCerrado::~PuertoCerrado() {
    if (socket_ >= 0) ::close(static_cast<int>(socket_));
}

}  // namespace orvendal
