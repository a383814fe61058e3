// .X model loading. The parse (xfile_convert.cpp) runs in a child process:
// assimp's .X reader trusts the indices it reads (skin weights in
// particular) and can write out of bounds on a corrupt file, and some files
// keep it busy for minutes, so the child hands the finished model back
// through a pipe (xfile_report.cpp) and is killed past its deadline.
// Several files parse side by side; their loads are handed out in the files'
// order, each as its turn comes, while what they hold fits the geometry
// budget.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

#include "platform/d3dx.h"
#include "platform/platform.h"
#include "platform/xfile_model.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer with a macro, Clang through __has_feature. Either way
// limitChildMemory then sets no limit.
#define VQR_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VQR_ASAN 1
#endif
#endif

namespace platform {

namespace {

using namespace detail;

void limitChildMemory() {
#ifndef VQR_ASAN
  // Leave the sanitizer's reserved address space alone; elsewhere a header
  // asking for absurd counts should fail an allocation, not swap the host.
  long pages = 0;
  // The first number in statm is the process's total address space in pages. If it cannot be read,
  // the limit is simply 2 GiB.
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
    std::fclose(f);
  }
  const rlim_t current = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
  rlimit limit{};
  // RLIMIT_AS also counts what the child inherited from the fork, so the 2 GiB come on top: with
  // 300 MiB inherited, the limit is 2348 MiB. Only the calling process is limited, hence the call
  // after fork.
  limit.rlim_cur = limit.rlim_max = current + (rlim_t{2} << 30);
  setrlimit(RLIMIT_AS, &limit);
#endif
}

// write may accept only part of the data or be interrupted by a signal; both cases carry on from
// the first unsent byte.
bool writeAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// The sanitizers' death callback, when the program has one: a fuzzer sets it
// to save the input that failed, which must not happen for the child.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

XLoadLimits gLimits;

int childrenAtOnce() {
  if (gLimits.sideBySide > 0) return gLimits.sideBySide;
  const long cores = sysconf(_SC_NPROCESSORS_ONLN);
  return int(std::clamp(cores, 1L, 8L));
}

double deadlineSeconds(size_t fileBytes) {
  return gLimits.baseSeconds + gLimits.secondsPerMiB * double(fileBytes) / double(1u << 20);
}

// The child starts from the default signal state: a crash or a sanitizer
// report there ends the child, which the parent reads as a failed load, and
// runs none of the handlers (a fuzzer's, the game's) that the parent set up.
void resetChildSignals() {
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  for (int sig = 1; sig < NSIG; ++sig)
    if (sig != SIGKILL && sig != SIGSTOP) sigaction(sig, &fallback, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(nullptr);
}

void limitChildTime(double seconds) {
  rlimit limit{};
  limit.rlim_cur = static_cast<rlim_t>(std::ceil(seconds)) + 1;
  limit.rlim_max = limit.rlim_cur + 1;
  setrlimit(RLIMIT_CPU, &limit);
}

[[noreturn]] void runChild(int fd, const uint8_t* data, size_t size, double seconds) {
  resetChildSignals();
  // A crash report from the parser is of no use to the player.
  const int devNull = open("/dev/null", O_WRONLY);
  if (devNull >= 0) dup2(devNull, STDERR_FILENO);
  limitChildMemory();
  limitChildTime(seconds);
  // A crash there is a failed load, not a core file.
  const rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  LoadedModel model;
  std::string why;
  int status = 1;
  if (importInProcess(data, size, model, why)) {
    const std::vector<uint8_t> buf = modelReport(model);
    if (writeAll(fd, buf.data(), buf.size())) status = 0;
  } else {
    const std::vector<uint8_t> buf = failureReport(why);
    writeAll(fd, buf.data(), buf.size());
  }
  close(fd);
  _exit(status);
}

// Under AddressSanitizer the child has no address-space limit (the shadow
// memory alone takes terabytes of it), so while it parses the parent
// watches what it holds of its own (not the pages it still shares with the
// game) and kills it past this.
#ifdef VQR_ASAN
constexpr size_t kMaxChildResident = size_t{2} << 30;
#else
constexpr size_t kMaxChildResident = 0;
#endif
constexpr auto kWatchEvery = std::chrono::milliseconds(50);

// Largest honest report: every vertex, face and material at its limit.
constexpr size_t kMaxReport = size_t{kMaxXVertices} * sizeof(MeshVertex) + size_t{kMaxXFaces} * 16 +
                              kMaxXMaterials * (sizeof(Material) + 4) + kMaxXFileBytes + 64;
// What one pass of the parse loop reads of one report, so that a large
// report does not hold up the others.
constexpr size_t kReadPerPass = size_t{1} << 20;

using Clock = std::chrono::steady_clock;
constexpr Clock::time_point kNever = Clock::time_point::max();

int (*gFork)() = nullptr;

struct Child {
  size_t index = 0;
  pid_t pid = -1;
  int fd = -1;  // -1 once the report has ended
  // kNever once the report has begun: the child writes nothing before its
  // whole report is ready, so its parse is over then.
  Clock::time_point deadline;
  Clock::time_point nextWatch;
  double seconds = 0;
  std::vector<uint8_t> report;
  bool overflow = false;
  bool waited = false;
  int status = 0;
};

// Why a child was stopped before its report ended.
enum class Stop { No, Deadline, Memory, Budget };

std::string tookTooLong(const Child& c) {
  char why[96];
  std::snprintf(why, sizeof why, "the .X reader took too long on the file (over %.1f s)", c.seconds);
  return why;
}

std::string overBudget() {
  char why[112];
  std::snprintf(why, sizeof why, "the models would hold more than the %g MiB of geometry the game allows",
                double(gLimits.geometryBytes) / double(1u << 20));
  return why;
}

// File i's part of a batch until its turn: done once its child has ended, or
// when it needed none. A good report stays a report until the turn.
struct Outcome {
  bool done = false;
  std::string error;
  std::vector<uint8_t> report;
};

// What the child's report and end give: a report to turn into the model, or
// why the file did not load. Without a status, the report's closing mark
// shows whether it is complete.
void judge(Child& c, Stop stop, Outcome& out) {
  out.done = true;
  if (stop == Stop::Budget) {
    out.error = overBudget();
    return;
  }
  if (stop == Stop::Memory) {
    out.error = "the .X reader needed more memory than the loader allows";
    return;
  }
  if (stop == Stop::Deadline) {
    out.error = tookTooLong(c);
    return;
  }
  const bool waited = c.waited;
  if (failureReason(c.report, out.error)) return;
  if (waited && WIFSIGNALED(c.status) && WTERMSIG(c.status) == SIGXCPU) {
    out.error = tookTooLong(c);
    return;
  }
  if (waited && WIFSIGNALED(c.status)) {
    out.error = "the .X reader crashed on the file";
    return;
  }
  if ((waited && !(WIFEXITED(c.status) && WEXITSTATUS(c.status) == 0)) || c.overflow) {
    out.error = "the .X reader's report was cut short";
    return;
  }
  out.report = std::move(c.report);
}

// What one input holds: the bytes to parse, or why there are none.
struct Input {
  bool present = false;  // false: the file is missing (error empty) or refused (error says why)
  std::vector<uint8_t> owned;
  const uint8_t* data = nullptr;
  size_t size = 0;
  std::string error;
};

using Fetch = std::function<void(size_t, Input&)>;
using Take = std::function<void(size_t, XLoad&)>;

// Parses `count` inputs, each in a child process of its own, a few side by
// side; fetch(i, input) gives input i when its turn to start comes, so only
// the files being parsed are held in memory, and take(i, load) receives the
// loads in index order, each as soon as the ones before it are taken.
class Batch {
 public:
  Batch(size_t count, const Fetch& fetch, const Take& take)
      : count_(count), fetch_(fetch), take_(take), inputs_(count), outcomes_(count),
        atOnce_(size_t(childrenAtOnce())) {}

  void run() {
    while (nextToTake_ < count_) {
      startChildren();
      handOutInTurn();
      if (running_.empty()) continue;
      waitForReports();
      keepWithinBudget();
      endChildren();
    }
  }

 private:
  // Fills the free places with children. A child that cannot be started
  // while others run waits for one of them to end and is tried again; with
  // none running, its file fails.
  void startChildren() {
    while (running_.size() < atOnce_ && (retrying_ || nextToStart_ < count_)) {
      size_t i = retryIndex_;
      if (retrying_) {
        if (running_.size() >= runningAtRefusal_) return;
      } else {
        i = nextToStart_++;
        if (!prepare(i)) continue;
      }
      retrying_ = false;
      if (startChild(i)) continue;
      if (running_.empty()) {
        inputs_[i] = Input();
        outcomes_[i].done = true;
        outcomes_[i].error = "the .X reader could not be started";
        continue;
      }
      retrying_ = true;
      retryIndex_ = i;
      runningAtRefusal_ = running_.size();
      return;
    }
  }

  // Fetches input i; false when it fails before any parse.
  bool prepare(size_t i) {
    Input& in = inputs_[i];
    Outcome& out = outcomes_[i];
    fetch_(i, in);
    if (!in.present) out.error = in.error;
    else if (in.size == 0) out.error = "the file is empty";
    else if (in.size > kMaxXFileBytes) out.error = "the file is larger than the loader takes";
    else return true;
    in = Input();
    out.done = true;
    return false;
  }

  bool startChild(size_t i) {
    Input& in = inputs_[i];
    int fds[2];
    if (pipe(fds) != 0) return false;
    Child c;
    c.index = i;
    c.seconds = deadlineSeconds(in.size);
    std::fflush(nullptr);
    c.pid = gFork ? gFork() : fork();
    if (c.pid == 0) {
      close(fds[0]);
      runChild(fds[1], in.data, in.size, c.seconds);
    }
    close(fds[1]);
    if (c.pid < 0) {
      close(fds[0]);
      return false;
    }
    // The child has its copy of the bytes now.
    in = Input();
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    c.fd = fds[0];
    c.nextWatch = Clock::now();
    c.deadline = c.nextWatch + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(c.seconds));
    running_.push_back(std::move(c));
    return true;
  }

  void handOutInTurn() {
    while (nextToTake_ < count_ && outcomes_[nextToTake_].done) {
      Outcome& out = outcomes_[nextToTake_];
      // The total may have grown while the report waited.
      if (!out.report.empty()) keepWithinBudget();
      XLoad load;
      if (!out.report.empty()) {
        LoadedModel model;
        if (readModelReport(out.report, model)) {
          load.mesh = new Mesh(std::move(model.mesh));
          detail::chargeGeometry(load.mesh);
          load.materials = std::move(model.materials);
        } else {
          out.error = "the .X reader's report was cut short";
        }
        out.report = std::vector<uint8_t>();
      }
      load.error = std::move(out.error);
      take_(nextToTake_++, load);
    }
  }

  // Waits for a report to move on, for the nearest deadline, or for the
  // next look at the children's memory, and reads what came.
  void waitForReports() {
    Clock::time_point soonest = kNever;
    std::vector<pollfd> polled;
    for (const Child& c : running_) {
      soonest = std::min(soonest, c.deadline);
      polled.push_back({c.fd, POLLIN, 0});
    }
    int wait = 1000;
    if (soonest != kNever) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(soonest - Clock::now()).count();
      wait = int(std::clamp<long long>(left + 1, 0, 1000));
    }
    if (kMaxChildResident) wait = std::min(wait, int(kWatchEvery.count()));
    const int ready = poll(polled.data(), polled.size(), wait);
    if (ready < 0 && errno != EINTR) {
      for (size_t k = running_.size(); k-- > 0;) finish(k, Stop::Deadline);
      return;
    }
    for (size_t j = 0; ready > 0 && j < polled.size(); ++j)
      if (polled[j].revents) readFrom(running_[j]);
  }

  // Reads what the child's pipe holds now, up to a share per pass.
  void readFrom(Child& c) {
    uint8_t chunk[65536];
    for (size_t got = 0; got < kReadPerPass;) {
      const ssize_t n = read(c.fd, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
      if (n > 0 && c.report.size() + size_t(n) <= kMaxReport) {
        const bool headWasShort = c.report.size() < sizeof(uint32_t) * 5;
        c.report.insert(c.report.end(), chunk, chunk + n);
        c.deadline = kNever;
        if (headWasShort) reserveReport(c.report);
        got += size_t(n);
        continue;
      }
      // The end of the report; or more than any honest one, or a broken
      // pipe, and then the child is stopped.
      c.overflow = n != 0;
      close(c.fd);
      c.fd = -1;
      if (c.overflow) kill(c.pid, SIGKILL);
      return;
    }
  }

  // Room for the whole report as its head announces it, at one go.
  static void reserveReport(std::vector<uint8_t>& report) {
    report.reserve(announcedReportBytes(report));
  }

  // The reports count from their first bytes. In index order, each that
  // would take the total past the budget is dropped: the earlier files keep
  // priority, and a large one does not push out the small ones after it.
  void keepWithinBudget() {
    struct Held {
      size_t index;
      size_t cost;
    };
    std::vector<Held> reports;
    size_t total = geometryHeld();
    for (const Child& c : running_)
      if (!c.report.empty()) reports.push_back({c.index, reportBudgetCost(c.report)});
    for (size_t i = nextToTake_; i < count_; ++i)
      if (!outcomes_[i].report.empty()) reports.push_back({i, reportBudgetCost(outcomes_[i].report)});
    for (const Held& r : reports) total += r.cost;
    const size_t budget = gLimits.geometryBytes;
    if (total <= budget) return;
    std::sort(reports.begin(), reports.end(), [](const Held& a, const Held& b) { return a.index < b.index; });
    total = geometryHeld();
    for (const Held& r : reports) {
      if (total <= budget && r.cost <= budget - total) {
        total += r.cost;
        continue;
      }
      drop(r.index);
    }
  }

  void drop(size_t index) {
    for (size_t k = 0; k < running_.size(); ++k)
      if (running_[k].index == index) return finish(k, Stop::Budget);
    outcomes_[index].report = std::vector<uint8_t>();
    outcomes_[index].error = overBudget();
  }

  // A child whose report has ended is reaped at once. One still parsing is
  // killed past its deadline, once what its pipe holds has been read, or
  // past its memory.
  void endChildren() {
    const Clock::time_point now = Clock::now();
    for (size_t k = running_.size(); k-- > 0;) {
      Child& c = running_[k];
      if (c.fd >= 0 && now >= c.deadline) readFrom(c);
      if (c.fd < 0)
        finish(k, Stop::No);
      else if (now >= c.deadline)
        finish(k, Stop::Deadline);
      else if (tooMuchMemory(c, now))
        finish(k, Stop::Memory);
    }
  }

  static bool tooMuchMemory(Child& c, Clock::time_point now) {
    if (!kMaxChildResident || !c.report.empty() || now < c.nextWatch) return false;
    c.nextWatch = now + kWatchEvery;
    return detail::ownMemoryBytes(c.pid) > kMaxChildResident;
  }

  // Reaps child k (killing it first when it is stopped) and judges its end.
  void finish(size_t k, Stop stop) {
    Child& c = running_[k];
    if (c.fd >= 0) close(c.fd);
    if (stop != Stop::No) kill(c.pid, SIGKILL);
    pid_t waited;
    do {
      waited = waitpid(c.pid, &c.status, 0);
    } while (waited < 0 && errno == EINTR);
    // With SIGCHLD ignored there is no status to collect.
    c.waited = waited == c.pid;
    judge(c, stop, outcomes_[c.index]);
    running_.erase(running_.begin() + long(k));
  }

  const size_t count_;
  const Fetch& fetch_;
  const Take& take_;
  std::vector<Input> inputs_;
  std::vector<Outcome> outcomes_;
  const size_t atOnce_;
  std::vector<Child> running_;
  size_t nextToStart_ = 0;
  size_t nextToTake_ = 0;
  bool retrying_ = false;
  size_t retryIndex_ = 0;
  size_t runningAtRefusal_ = 0;
};

void parseAll(size_t count, const Fetch& fetch, const Take& take) { Batch(count, fetch, take).run(); }

// The whole file: a plain file (a pipe or a device would stall the read) no
// larger than the loader takes.
void readInput(const std::string& path, Input& in) {
  DataFile file(path);
  if (file.status() == FileStatus::Missing) return;
  const FileStatus read = file.readAll(kMaxXFileBytes, in.owned);
  if (read != FileStatus::Opened) {
    in.error = fileStatusText(read);
    return;
  }
  in.present = true;
  in.data = in.owned.data();
  in.size = in.owned.size();
}

// A single file's load, as the one-file interfaces hand it out.
bool handOut(XLoad& load, Mesh** mesh, std::vector<XMaterial>* materials, std::string* error) {
  if (!load.mesh) {
    if (error) *error = load.error;
    return false;
  }
  *mesh = load.mesh;
  if (materials) *materials = std::move(load.materials);
  return true;
}

}  // namespace

void setXLoadLimits(const XLoadLimits& limits) { gLimits = limits; }
XLoadLimits xLoadLimits() { return gLimits; }

void detail::setForkForTests(int (*forkFunction)()) { gFork = forkFunction; }

// Private_Clean and Private_Dirty of the process's smaps_rollup; where the
// kernel has none, its resident size.
size_t detail::ownMemoryBytes(int pid) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/smaps_rollup", pid);
  if (FILE* f = std::fopen(path, "r")) {
    char line[256];
    unsigned long long kib = 0, value = 0;
    bool found = false;
    while (std::fgets(line, sizeof line, f))
      if (std::sscanf(line, "Private_Clean: %llu kB", &value) == 1 ||
          std::sscanf(line, "Private_Dirty: %llu kB", &value) == 1) {
        kib += value;
        found = true;
      }
    std::fclose(f);
    if (found) return size_t(kib) << 10;
  }
  std::snprintf(path, sizeof path, "/proc/%d/statm", pid);
  long size = 0, resident = 0;
  if (FILE* f = std::fopen(path, "r")) {
    if (std::fscanf(f, "%ld %ld", &size, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return size_t(std::max(resident, 0L)) * size_t(sysconf(_SC_PAGESIZE));
}

bool loadMeshFromXMemory(const void* data, size_t size, Mesh** mesh,
                         std::vector<XMaterial>* materials, std::string* error) {
  if (!mesh || (!data && size)) return false;
  XLoad load;
  parseAll(
      1,
      [&](size_t, Input& in) {
        in.present = true;
        in.data = static_cast<const uint8_t*>(data);
        in.size = size;
      },
      [&](size_t, XLoad& taken) { load = std::move(taken); });
  return handOut(load, mesh, materials, error);
}

void loadMeshesFromX(const std::vector<std::string>& paths, const Take& take) {
  parseAll(paths.size(), [&](size_t i, Input& in) { readInput(paths[i], in); }, take);
}

std::vector<XLoad> loadMeshesFromX(const std::vector<std::string>& paths) {
  std::vector<XLoad> loads(paths.size());
  loadMeshesFromX(paths, [&](size_t i, XLoad& load) { loads[i] = std::move(load); });
  return loads;
}

bool loadMeshFromX(const char* path, Mesh** mesh, std::vector<XMaterial>* materials,
                   std::string* error) {
  if (!path || !mesh) return false;
  std::vector<XLoad> loads = loadMeshesFromX({path});
  return handOut(loads[0], mesh, materials, error);
}

}  // namespace platform
