/*
 * Serves a simulated unit on a pseudo-terminal, so a client can open it like a serial port.
 * start() prepares the descriptors and the optional link, then runs serve() on its own thread,
 * which splits incoming bytes into lines and hands each to handle(). That notes the line, gets an
 * answer from the station as altered by the wire faults, writes it on schedule and calls the
 * observer. Other threads change faults and read the records under separate mutexes. stop() wakes
 * and joins the thread before the descriptors are closed, and must come before another start().
 */
#include "PtyServer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "SimLine.h"

namespace tarvix::sim {
namespace {

using Clock = std::chrono::steady_clock;

// Reads errno, so it has to be called before any cleanup. In fail(Errno(...)) the argument is
// built before fail() closes anything.
std::string Errno(const std::string& what) { return what + ": " + std::strerror(errno); }

// The link target, or an empty text when path is not a symbolic link.
std::string LinkTarget(const std::string& path) {
  char buf[PATH_MAX];
  const ssize_t n = ::readlink(path.c_str(), buf, sizeof buf - 1);
  // readlink() does not end the text with a zero, so its length comes from n. A failure gives -1
  // and with it the empty text.
  return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

// How long a write may wait for room before the rest of the reply is dropped, as a UART
// drops what nobody reads.
constexpr std::chrono::milliseconds kWriteRoomWait{1000};

}  // namespace

PtyServer::PtyServer(SimConfig config, SimStation::Clock clock) : station_(std::move(config), std::move(clock)) {}

// Destroying a std::thread that is still joinable would end the process, so the thread is joined
// here at the latest.
PtyServer::~PtyServer() { stop(); }

bool PtyServer::start(const std::string& linkPath) {
  std::lock_guard<std::mutex> life(lifeMutex_);
  // A serving thread that has ended by itself, as after a hang-up fault, is still joinable and
  // counts as started until stop() joins it.
  if (running_ || thread_.joinable()) {
    error_ = "already started";
    return false;
  }
  error_.clear();
  linkPath_ = linkPath;
  stopping_ = false;
  hungUp_ = false;
  // Works from any step of the setup: closeDevice() skips descriptors that are still -1, and
  // leaves a link alone that was not made in this start.
  const auto fail = [this](const std::string& why) {
    error_ = why;
    closeDevice();
    if (wake_ >= 0) ::close(wake_);
    wake_ = -1;
    return false;
  };

  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0) return fail(Errno("posix_openpt"));
  if (::grantpt(master_) != 0) return fail(Errno("grantpt"));
  if (::unlockpt(master_) != 0) return fail(Errno("unlockpt"));
  char name[256];
  if (::ptsname_r(master_, name, sizeof name) != 0) return fail(Errno("ptsname_r"));
  slavePath_ = name;
  // With a non-blocking master a full buffer gives EAGAIN instead of holding the thread, so
  // writeSome() can limit its wait and notice a stop.
  const int flags = ::fcntl(master_, F_GETFL);
  if (flags < 0 || ::fcntl(master_, F_SETFL, flags | O_NONBLOCK) != 0) return fail(Errno("fcntl"));

  // Our own slave descriptor, held until the end, in raw mode from the start.
  slave_ = ::open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave_ < 0) return fail(Errno("open " + slavePath_));
  termios t{};
  if (::tcgetattr(slave_, &t) != 0) return fail(Errno("tcgetattr"));
  ::cfmakeraw(&t);
  // CLOCAL ignores modem control lines and CREAD enables receiving. VMIN 1 with VTIME 0 makes a
  // blocking read wait for at least one byte, without a time limit.
  t.c_cflag |= CLOCAL | CREAD;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  if (::tcsetattr(slave_, TCSANOW, &t) != 0) return fail(Errno("tcsetattr"));

  wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wake_ < 0) return fail(Errno("eventfd"));

  // Every later open and close of the device is a client's: the panel opening and
  // closing its port. Without inotify the unit still serves; it only records neither.
  opened_ = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  // The watch is added after our own slave descriptor was opened, so that open is not counted as a
  // client's.
  if (opened_ >= 0 && ::inotify_add_watch(opened_, slavePath_.c_str(), IN_OPEN | IN_CLOSE) < 0) {
    ::close(opened_);
    opened_ = -1;
  }

  if (!linkPath.empty()) {
    // lstat() looks at the link itself, so a link left behind with its target gone is found and
    // replaced too. With stat() it would seem absent, and symlink() would then fail because the
    // name exists.
    struct stat st {};
    if (::lstat(linkPath.c_str(), &st) == 0) {
      if (!S_ISLNK(st.st_mode)) return fail(linkPath + " exists and is not a symbolic link");
      ::unlink(linkPath.c_str());
    }
    if (::symlink(slavePath_.c_str(), linkPath.c_str()) != 0) return fail(Errno("symlink " + linkPath));
    linkOwned_ = true;
  }

  running_ = true;
  // The thread starts last, because it uses the descriptors without a lock and needs them all in
  // place.
  thread_ = std::thread(&PtyServer::serve, this);
  return true;
}

// The order matters: the flag is set before the wake-up, so the woken thread sees it, and the
// thread is joined before the descriptors it uses are closed. It may be called again, or without a
// start. It must not be called from an observer, which runs on the very thread being joined.
void PtyServer::stop() {
  std::lock_guard<std::mutex> life(lifeMutex_);
  stopping_ = true;
  if (wake_ >= 0) {
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto n = ::write(wake_, &one, sizeof one);
  }
  if (thread_.joinable()) thread_.join();
  closeDevice();
  if (wake_ >= 0) ::close(wake_);
  wake_ = -1;
  running_ = false;
}

void PtyServer::hangUp() {
  hungUp_ = true;
  stop();
}

// Makes a new pseudo-terminal, whose device path may differ, under the same link path. It succeeds
// after hangUp(), which has already joined the old thread.
bool PtyServer::plugBackIn() {
  const std::string link = linkPath_;
  return start(link);
}

// Called by a failing start(), by stop() and by the serving thread on a hang-up fault. Setting the
// descriptors to -1 makes a second call harmless, where closing an old number again could hit a
// descriptor opened since.
void PtyServer::closeDevice() {
  if (master_ >= 0) ::close(master_);
  if (slave_ >= 0) ::close(slave_);
  if (opened_ >= 0) ::close(opened_);
  master_ = slave_ = opened_ = -1;
  // Remove the link only while it is still ours.
  if (linkOwned_ && LinkTarget(linkPath_) == slavePath_) ::unlink(linkPath_.c_str());
  linkOwned_ = false;
}

// Returns false only when the server is stopping; a time already past returns true at once. The
// remaining time is worked out anew after every wake-up, so a signal does not shorten the pause.
bool PtyServer::pauseUntil(Clock::time_point until) {
  // To the nanosecond: a pause rounded up to whole milliseconds would make a paced
  // exchange a good third longer than the real line.
  for (;;) {
    if (stopping_) return false;
    const auto left = until - Clock::now();
    if (left <= Clock::duration::zero()) return true;
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    // For example, 1,250,000,000 ns left become 1 s and 250,000,000 ns.
    const timespec timeout{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
    pollfd p{wake_, POLLIN, 0};
    ::ppoll(&p, 1, &timeout, nullptr);
  }
}

void PtyServer::serve() {
  // Wake-ups as close to their deadlines as the kernel allows (the default slack is
  // 50 us, a quarter of a character on the line).
  ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
  // One splitter serves all reads of this run, since a read may end in the middle of a line.
  LineSplitter splitter;
  char buf[4096];
  while (!stopping_) {
    pollfd fds[3] = {{master_, POLLIN, 0}, {wake_, POLLIN, 0}, {opened_, POLLIN, 0}};
    // Without inotify only the first two entries are polled. There is no timeout, so an idle
    // thread depends on wake_ to notice a stop.
    const int r = ::poll(fds, opened_ >= 0 ? 3 : 2, -1);
    if (r < 0) {
      if (errno == EINTR) continue;
      break;
    }
    // The event is never read, so wake_ stays readable and cuts short later waits as well. start()
    // makes a new one.
    if (fds[1].revents) break;
    // An open is noted before any line that came with it.
    if (opened_ >= 0 && (fds[2].revents & POLLIN)) notePortEvents();
    if (fds[0].revents & POLLIN) {
      const ssize_t n = ::read(master_, buf, sizeof buf);
      if (n > 0) {
        // The first line was received now; each further line once the reply before it
        // is out.
        const auto readAt = Clock::now();
        bool first = true;
        for (const auto& line : splitter.feed(buf, static_cast<std::size_t>(n))) {
          handle(line, first ? readAt : Clock::now());
          // After a hang-up fault the descriptors are closed, so the remaining lines of this read
          // are dropped.
          if (stopping_ || hungUp_) return;
          first = false;
        }
        continue;
      }
      if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    }
    // EIO or a hang-up condition on the master: no peer (our own slave descriptor makes
    // this rare). Wait a little instead of spinning.
    if (!pauseUntil(Clock::now() + std::chrono::milliseconds(10))) break;
  }
}

void PtyServer::notePortEvents() {
  const auto now = Clock::now();
  alignas(inotify_event) char events[4096];
  std::size_t opens = 0;
  std::size_t closes = 0;
  for (;;) {
    // Reads until nothing is left, so events collected since the last call all get the same time.
    const ssize_t n = ::read(opened_, events, sizeof events);
    if (n <= 0) break;
    for (ssize_t offset = 0; offset < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(events + offset);
      if (e->mask & IN_OPEN) ++opens;
      if (e->mask & IN_CLOSE) ++closes;
      // Records vary in length: a fixed head followed by e->len bytes of name.
      offset += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
    }
  }
  if (opens == 0 && closes == 0) return;
  std::lock_guard<std::mutex> lock(transcriptMutex_);
  opens_.insert(opens_.end(), opens, now);
  closes_.insert(closes_.end(), closes, now);
}

// The line is recorded as unanswered before anything is written, so waitForLines() can return
// while the reply is still on its way, or when none ever comes.
void PtyServer::handle(const std::string& line, Clock::time_point received) {
  std::size_t recordAt = 0;
  std::uint64_t generation = 0;
  {
    std::lock_guard<std::mutex> lock(transcriptMutex_);
    transcript_.push_back(line);
    recordAt = record_.size();
    generation = recordGeneration_;
    record_.push_back(HeardLine{line, received, received, false});
  }
  transcriptChanged_.notify_all();

  // One copy of the faults is used for the whole line, so a change made during a slow reply takes
  // effect from the next line.
  const WireFaults faults = wireFaults();
  // The flood comes before the answer to the line that set it off, and flooded_ keeps later
  // matching lines from starting another.
  if (!flooded_ && !faults.floodOn.empty() && NamesLine({faults.floodOn}, line)) {
    flooded_ = true;
    flood(faults.floodFor);
    if (stopping_) return;
  }
  // stationMutex_ is held only while the station works out its reply, not during the paced write,
  // so other threads are not kept waiting for the line.
  const WireAnswer answer = AnswerLine(line, faults, [this](const std::string& l) {
    std::lock_guard<std::mutex> lock(stationMutex_);
    return station_.handleLine(l);
  });

  HeardLine heard{line, received, received, false};
  if (answer.kind == WireAnswer::Kind::HangUp) {
    hungUp_ = true;
    closeDevice();
    running_ = false;
  } else if (answer.kind == WireAnswer::Kind::Reply) {
    // The panel ends its lines with CR LF: two characters on the wire besides the line.
    heard.answered = writeAnswer(answer.bytes, faults, received, line.size() + 2);
    heard.replied = true;
    std::lock_guard<std::mutex> lock(transcriptMutex_);
    // The index belongs to the record it was taken from. If clearTranscript() ran during the
    // reply, the generation differs and the timing is dropped.
    if (generation == recordGeneration_ && recordAt < record_.size()) record_[recordAt] = heard;
  }
  if (stopping_) return;

  {
    std::lock_guard<std::mutex> lock(transcriptMutex_);
    // Counts every line dealt with, including those left without a reply. It is raised before the
    // observer runs, so waitForAnswered() may return before the observer has been called.
    ++answered_;
  }
  transcriptChanged_.notify_all();
  TimedObserver observer;
  {
    // The observer is copied and then called without the lock, so it may itself set another
    // observer.
    std::lock_guard<std::mutex> lock(observerMutex_);
    observer = observer_;
  }
  if (observer) observer(heard, answer.kind == WireAnswer::Kind::Reply ? answer.bytes : std::string());
}

PtyServer::Clock::time_point PtyServer::writeAnswer(const std::string& bytes, const WireFaults& faults,
                                                    Clock::time_point received,
                                                    std::size_t lineCharacters) {
  Clock::time_point last = Clock::now();
  // Each part is due relative to the receipt of the line, not to the part before it, so lateness
  // does not add up: with parts due at 10 and 20 ms, a first write at 12 ms leaves the second at
  // 20 ms. The time returned is taken just before the last write.
  for (const ReplyWrite& w : ReplySchedule(lineCharacters, bytes.size(), faults)) {
    if (!pauseUntil(received + w.due)) return last;
    last = Clock::now();
    if (!writeSome(bytes.data() + w.offset, w.size)) return last;
  }
  return last;
}

void PtyServer::flood(std::chrono::milliseconds length) {
  const std::string chunk(64 * 1024, 'F');
  const auto until = Clock::now() + length;
  while (Clock::now() < until && !stopping_) {
    if (!writeSome(chunk.data(), chunk.size())) return;
  }
  // The carriage return ends the run of "F", so the reply that follows is not joined to it.
  writeSome("\r", 1);
}

// Returns false on a stop or a write error. Giving up for lack of a reader returns true, so the
// caller carries on as if the bytes had gone out. The limit is set once per call and not extended
// by partial writes; waiting in steps of 50 ms lets it be checked.
bool PtyServer::writeSome(const char* data, std::size_t size) {
  const auto giveUp = Clock::now() + kWriteRoomWait;
  while (size > 0) {
    const ssize_t n = ::write(master_, data, size);
    if (n > 0) {
      data += n;
      size -= static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      if (Clock::now() >= giveUp) return true;  // nobody reads: the rest is lost
      pollfd fds[2] = {{master_, POLLOUT, 0}, {wake_, POLLIN, 0}};
      ::poll(fds, 2, 50);
      if (stopping_) return false;
      continue;
    }
    return false;
  }
  return true;
}

// Like the other readers below, returns a copy made under the lock, so the caller can go through
// it while the serving thread adds lines.
std::vector<std::string> PtyServer::transcript() const {
  std::lock_guard<std::mutex> lock(transcriptMutex_);
  return transcript_;
}

std::vector<HeardLine> PtyServer::record() const {
  std::lock_guard<std::mutex> lock(transcriptMutex_);
  return record_;
}

std::vector<std::chrono::steady_clock::time_point> PtyServer::opens() const {
  std::lock_guard<std::mutex> lock(transcriptMutex_);
  return opens_;
}

std::vector<std::chrono::steady_clock::time_point> PtyServer::closes() const {
  std::lock_guard<std::mutex> lock(transcriptMutex_);
  return closes_;
}

// answered_ is not reset. After three handled lines and a clear, waitForLines(1) waits for a new
// line, but waitForAnswered(1) returns true at once; take answered() first and wait for a higher
// count.
void PtyServer::clearTranscript() {
  std::lock_guard<std::mutex> lock(transcriptMutex_);
  transcript_.clear();
  record_.clear();
  opens_.clear();
  closes_.clear();
  ++recordGeneration_;
}

bool PtyServer::waitForLines(std::size_t n, std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(transcriptMutex_);
  return transcriptChanged_.wait_for(lock, timeout, [&] { return transcript_.size() >= n; });
}

bool PtyServer::waitForAnswered(std::size_t n, std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(transcriptMutex_);
  return transcriptChanged_.wait_for(lock, timeout, [&] { return answered_ >= n; });
}

std::size_t PtyServer::answered() const {
  std::lock_guard<std::mutex> lock(transcriptMutex_);
  return answered_;
}

void PtyServer::setStationFaults(const SimFaults& faults) {
  withStation([&](SimStation& s) { s.setFaults(faults); });
}

void PtyServer::forceStatusWord(std::optional<std::uint32_t> word) {
  withStation([&](SimStation& s) { s.forceStatusWord(word); });
}

WireFaults PtyServer::wireFaults() const {
  std::lock_guard<std::mutex> lock(faultsMutex_);
  return faults_;
}

// Replaces the whole set, including faults made by the single setters below, which change only
// their own fields.
void PtyServer::setWireFaults(const WireFaults& faults) {
  changeFaults([&](WireFaults& f) { f = faults; });
}

void PtyServer::clearWireFaults() {
  changeFaults([](WireFaults& f) { f = WireFaults{}; });
}

void PtyServer::setSilent(bool silent) {
  changeFaults([&](WireFaults& f) { f.silent = silent; });
}

// Separate from setSilent(): switching that off does not remove a key added here.
void PtyServer::setSilentFor(const std::string& key, bool silent) {
  changeFaults([&](WireFaults& f) {
    if (silent)
      f.silentFor.insert(key);
    else
      f.silentFor.erase(key);
  });
}

void PtyServer::setSlowReply(std::chrono::milliseconds delay) {
  changeFaults([&](WireFaults& f) { f.replyDelay = delay; });
}

void PtyServer::setSplitReply(std::size_t chunkBytes, std::chrono::milliseconds pauseBetween) {
  changeFaults([&](WireFaults& f) {
    f.splitChunk = chunkBytes;
    f.splitPause = pauseBetween;
  });
}

void PtyServer::setGarbage(bool all, const std::string& text) {
  changeFaults([&](WireFaults& f) {
    f.garbageAll = all;
    f.garbageText = text;
  });
}

void PtyServer::setGarbageFor(const std::string& key, bool garbage) {
  changeFaults([&](WireFaults& f) {
    if (garbage)
      f.garbageFor.insert(key);
    else
      f.garbageFor.erase(key);
  });
}

void PtyServer::setExtraAfterReply(const std::string& bytes) {
  changeFaults([&](WireFaults& f) { f.extraAfterCr = bytes; });
}

void PtyServer::setReplyOverride(const std::string& key, const std::string& reply) {
  changeFaults([&](WireFaults& f) { f.overrides[key] = reply; });
}

void PtyServer::clearReplyOverride(const std::string& key) {
  changeFaults([&](WireFaults& f) { f.overrides.erase(key); });
}

void PtyServer::setHangUpOn(const std::string& key) {
  changeFaults([&](WireFaults& f) { f.hangUpOn.insert(key); });
}

void PtyServer::setPacing(bool pace) {
  changeFaults([&](WireFaults& f) { f.pace = pace; });
}

void PtyServer::setObserver(Observer observer) {
  TimedObserver timed;
  // An empty observer is passed on empty, so handle() skips it. Wrapped, it would look set and
  // throw when called.
  if (observer)
    timed = [observer = std::move(observer)](const HeardLine& heard, const std::string& written) {
      observer(heard.line, written);
    };
  setTimedObserver(std::move(timed));
}

// There is one place for an observer, so this also replaces one given to setObserver().
void PtyServer::setTimedObserver(TimedObserver observer) {
  std::lock_guard<std::mutex> lock(observerMutex_);
  observer_ = std::move(observer);
}

}  // namespace tarvix::sim
