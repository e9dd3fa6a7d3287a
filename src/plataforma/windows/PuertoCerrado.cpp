#include <winsock2.h>
// After winsock2.h, which it needs.
#include <ws2tcpip.h>

#include "plataforma/PuertoCerrado.h"

namespace orvendal {

PuertoCerrado::PuertoCerrado() {
    WSADATA datos;
    if (::WSAStartup(MAKEWORD(2, 2), &datos) != 0) return;
    // Not inherited: a started program must not go on holding the port.
    const SOCKET s = ::WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
    if (s == INVALID_SOCKET) return;
    socket_ = static_cast<std::intptr_t>(s);
    // Exclusive: no other socket may take the port while this holds it.
    BOOL exclusivo = TRUE;
    ::setsockopt(s, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&exclusivo), sizeof exclusivo);
    sockaddr_in dir{};
    dir.sin_family = AF_INET;
    dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int largo = sizeof dir;
    if (::bind(s, reinterpret_cast<sockaddr*>(&dir), sizeof dir) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&dir), &largo) == 0)
        puerto = ntohs(dir.sin_port);
}

PuertoCerrado::~PuertoCerrado() {
    if (socket_ == -1) return;
    ::closesocket(static_cast<SOCKET>(socket_));
    ::WSACleanup();
}

}  // namespace orvendal
