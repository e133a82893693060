// tarvix-sim: a simulated Tarvix station on a pseudo-terminal.

#include <signal.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "PtyServer.h"
#include "SimCommandLine.h"

namespace {

// The exchange as text, control characters shown as <CR> and the like.
std::string Visible(const std::string& s) {
  std::string out;
  for (const unsigned char c : s) {
    if (c == '\r')
      out += "<CR>";
    else if (c == '\n')
      out += "<LF>";
    else if (c < 0x20 || c >= 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "<%02X>", c);
      out += buf;
    } else
      out += static_cast<char>(c);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tarvix::sim;
  const SimCommandLine cl = ParseSimCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (cl.help) {
    std::cout << SimUsage();
    return 0;
  }
  if (!cl.error.empty()) {
    std::cerr << "tarvix-sim: " << cl.error << "\n" << SimUsage();
    return 2;
  }

  // The signals are taken by sigwait below; block them before the server thread exists
  // so that it inherits the mask.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  // The transcript is opened before the link exists, so that whoever waits for the link
  // finds the file there too.
  std::ofstream transcript;
  if (!cl.transcript.empty()) {
    transcript.open(cl.transcript, std::ios::out | std::ios::trunc);
    if (!transcript) {
      std::cerr << "tarvix-sim: cannot write the transcript " << cl.transcript << "\n";
      return 1;
    }
  }
  PtyServer server(cl.config);
  server.setWireFaults(cl.wire);
  if (cl.forcedStatus) server.forceStatusWord(cl.forcedStatus);
  if (cl.verbose || transcript.is_open()) {
    server.setObserver([&server, &transcript, verbose = cl.verbose](const std::string& line,
                                                                     const std::string& written) {
      const char* none = server.hungUp() ? "(hung up)" : "(nothing)";
      // Each exchange is flushed once it is answered: a reader of the transcript sees it
      // as soon as the client has its answer.
      const std::string text =
          "<< " + Visible(line) + "\n>> " + (written.empty() ? std::string(none) : Visible(written)) + "\n";
      if (verbose) std::cerr << text;
      if (transcript.is_open()) transcript << text << std::flush;
    });
  }
  if (!server.start(cl.link)) {
    std::cerr << "tarvix-sim: " << server.error() << "\n";
    return 1;
  }
  std::cout << server.slavePath() << std::endl;

  int signal = 0;
  sigwait(&stopSignals, &signal);
  server.stop();
  return 0;
}
