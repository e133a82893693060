// The self-pipe on Windows: the C run-time's SIGINT, SIGBREAK (Ctrl+C, Ctrl+Break in a
// console) and SIGTERM handlers send a byte over a connected pair of loopback sockets;
// the program's event loop watches the receiving one (a socket is what a socket
// notifier watches on Windows).

#include <winsock2.h>

#include <atomic>
#include <csignal>

#include "link/platform/SignalPipe.h"

namespace tarvix::platform {
namespace {

SOCKET receiving = INVALID_SOCKET;
SOCKET sending = INVALID_SOCKET;
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGBREAK};

// Lock-free, so the handler may set it and any thread read it.
std::atomic<bool> arrived{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void OnSignal(int signal) {
  arrived = true;
  // The run-time gives a signal its default action before calling the handler: take
  // it again for the next one.
  std::signal(signal, OnSignal);
  const char byte = 1;
  send(sending, &byte, 1, 0);
}

bool SameAddress(const sockaddr_in& a, const sockaddr_in& b) {
  return a.sin_addr.s_addr == b.sin_addr.s_addr && a.sin_port == b.sin_port;
}

void CloseBoth() {
  if (receiving != INVALID_SOCKET) closesocket(receiving);
  if (sending != INVALID_SOCKET) closesocket(sending);
  receiving = sending = INVALID_SOCKET;
}

// Listens on a loopback port of the system's choosing, connects to it and accepts. The
// accepted peer must be our own sending end: another program connecting first gets no
// pair.
bool ConnectPair() {
  const SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (listener == INVALID_SOCKET) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  int length = sizeof address;
  bool ok = bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            listen(listener, 1) == 0 &&
            getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0;
  if (ok) {
    sending = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    ok = sending != INVALID_SOCKET &&
         connect(sending, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  if (ok) {
    sockaddr_in peer{};
    sockaddr_in ours{};
    int peerLength = sizeof peer;
    int oursLength = sizeof ours;
    receiving = accept(listener, reinterpret_cast<sockaddr*>(&peer), &peerLength);
    ok = receiving != INVALID_SOCKET &&
         getsockname(sending, reinterpret_cast<sockaddr*>(&ours), &oursLength) == 0 &&
         SameAddress(peer, ours);
  }
  closesocket(listener);
  if (!ok) CloseBoth();
  return ok;
}

}  // namespace

int OpenSignalPipe() {
  if (receiving != INVALID_SOCKET) {
    // Made once; the handlers are taken again after CloseSignalPipe().
    for (int signal : kSignals) std::signal(signal, OnSignal);
    return static_cast<int>(receiving);
  }
  WSADATA data;
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return -1;
  if (!ConnectPair()) return -1;
  u_long nonBlocking = 1;
  ioctlsocket(receiving, FIONBIO, &nonBlocking);
  ioctlsocket(sending, FIONBIO, &nonBlocking);
  // A restarted panel does not inherit them.
  SetHandleInformation(reinterpret_cast<HANDLE>(receiving), HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(reinterpret_cast<HANDLE>(sending), HANDLE_FLAG_INHERIT, 0);
  // The receiving socket fits in an int: 64-bit Windows keeps handle values within 32
  // bits so that 32-bit processes can share them.
  for (int signal : kSignals) std::signal(signal, OnSignal);
  return static_cast<int>(receiving);
}

void DrainSignalPipe(int fd) {
  char buffer[16];
  while (recv(static_cast<SOCKET>(fd), buffer, sizeof buffer, 0) > 0) {
  }
}

bool SignalArrived() { return arrived; }

void CloseSignalPipe() {
  for (int signal : kSignals) std::signal(signal, SIG_DFL);
  arrived = false;
}

}  // namespace tarvix::platform
