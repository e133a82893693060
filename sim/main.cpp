// tarvix-sim: a simulated Tarvix station on a pseudo-terminal.

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>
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

// "@ SECONDS" and a newline: when a line arrived, on the machine's clock, to the
// microsecond. The unit times its lines on the steady clock; the difference to now is
// carried over to the machine's clock, which a script reads too (date +%s.%N).
std::string ArrivalStamp(std::chrono::steady_clock::time_point arrived) {
  const auto ago = std::chrono::steady_clock::now() - arrived;
  const auto at = std::chrono::system_clock::now() - std::chrono::duration_cast<std::chrono::system_clock::duration>(ago);
  const long long us = std::chrono::duration_cast<std::chrono::microseconds>(at.time_since_epoch()).count();
  char buf[40];
  std::snprintf(buf, sizeof buf, "@ %lld.%06lld\n", us / 1000000, us % 1000000);
  return buf;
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
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGUSR1);
  sigaddset(&signals, SIGUSR2);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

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
  // The record is written from the server thread (the exchanges) and from this one (a
  // change of silence), each piece whole.
  std::mutex recordMutex;
  const bool recording = cl.verbose || transcript.is_open();
  const auto record = [&](const std::string& text) {
    std::lock_guard<std::mutex> lock(recordMutex);
    if (cl.verbose) std::cerr << text << std::flush;
    if (transcript.is_open()) transcript << text << std::flush;
  };

  PtyServer server(cl.config);
  server.setWireFaults(cl.wire);
  if (cl.forcedStatus) server.forceStatusWord(cl.forcedStatus);
  if (recording) {
    server.setTimedObserver([&server, &record, timestamps = cl.timestamps](const HeardLine& heard,
                                                                          const std::string& written) {
      const char* none = server.hungUp() ? "(hung up)" : "(nothing)";
      // Each exchange is flushed once it is answered: a reader of the transcript sees it
      // as soon as the client has its answer.
      const std::string text = (timestamps ? ArrivalStamp(heard.arrived) : std::string()) + "<< " +
                               Visible(heard.line) + "\n>> " +
                               (written.empty() ? std::string(none) : Visible(written)) + "\n";
      record(text);
    });
  }
  if (!server.start(cl.link)) {
    std::cerr << "tarvix-sim: " << server.error() << "\n";
    return 1;
  }
  std::cout << server.slavePath() << std::endl;

  bool silent = cl.wire.silent;
  for (;;) {
    int signal = 0;
    sigwait(&signals, &signal);
    if (signal == SIGUSR2) {
      // Unplugged, or plugged back in: the pseudo-terminal goes away, or a new one comes
      // at the same link, the unit as it was (a laser that fired still fires).
      if (server.running()) {
        server.hangUp();
        if (recording) record("-- unplugged\n");
      } else if (server.plugBackIn()) {
        std::cout << server.slavePath() << std::endl;
        if (recording) record("-- plugged back in\n");
      } else {
        std::cerr << "tarvix-sim: " << server.error() << "\n";
      }
      continue;
    }
    if (signal != SIGUSR1) break;
    silent = !silent;
    server.setSilent(silent);
    if (recording) record(silent ? "-- silent\n" : "-- answering\n");
  }
  server.stop();
  return 0;
}
