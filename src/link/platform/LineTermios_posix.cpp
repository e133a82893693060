#include "link/platform/LineTermios_posix.h"

namespace tarvix::platform {

speed_t SpeedFor(int baud) {
  switch (baud) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    default: return B9600;
  }
}

termios BuildLineTermios(const termios& current, const LineSettings& s) {
  termios t = current;
  // cfmakeraw clears ICANON, ECHO, ISIG, IEXTEN, OPOST, ICRNL, INLCR and PARENB;
  // the frame is set up again after it.
  cfmakeraw(&t);
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | CSTOPB | PARENB | PARODD | CRTSCTS);
  t.c_cflag |= CS8 | CLOCAL | CREAD;
  if (s.parity != LineParity::None) t.c_cflag |= PARENB;
  if (s.parity == LineParity::Odd) t.c_cflag |= PARODD;
  if (s.handshake == LineHandshake::Hardware) t.c_cflag |= CRTSCTS;
  t.c_iflag &= ~static_cast<tcflag_t>(INPCK | IXON | IXOFF | IXANY);  // received parity is not checked
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  cfsetispeed(&t, SpeedFor(s.baud));
  cfsetospeed(&t, SpeedFor(s.baud));
  return t;
}

}  // namespace tarvix::platform
