// File names as the game spells them, found on a case-sensitive file system.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform {
namespace {

bool exists(const std::string& path, bool wantDirectory) {
  struct stat st;
  if (stat(path.empty() ? "." : path.c_str(), &st) != 0) return false;
  return !wantDirectory || S_ISDIR(st.st_mode);
}

bool equalsIgnoringAsciiCase(const char* a, const std::string& b) {
  size_t n = std::strlen(a);
  if (n != b.size()) return false;
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::string join(const std::string& base, const std::string& name) {
  if (base.empty()) return name;
  if (base.back() == '/') return base + name;
  return base + "/" + name;
}

// A folder reached at one step of a name: every spelling that reaches it
// again at that step (through "..", "." or another case) ends the same way.
struct Visit {
  size_t step;
  FileIdentity folder;
  bool operator<(const Visit& o) const {
    return step != o.step ? step < o.step : folder < o.folder;
  }
};

// Depth first, the spelling as given before any other: with both "Dds" and
// "dds" present, a name missing from one is still looked for in the other.
// Each folder is searched at most once per step, so the work grows with the
// name, not with the number of ways its steps can be spelt.
struct Resolver {
  const std::vector<std::string>& parts;
  std::set<Visit> failed;

  bool from(const std::string& base, size_t i, std::string& out) {
    if (i == parts.size()) {
      out = base;
      return true;
    }
    struct stat st;
    const bool known = stat(base.empty() ? "." : base.c_str(), &st) == 0;
    const Visit visit{i, {uint64_t(st.st_dev), uint64_t(st.st_ino)}};
    if (known && failed.count(visit)) return false;
    if (step(base, i, out)) return true;
    if (known) failed.insert(visit);
    return false;
  }

  bool step(const std::string& base, size_t i, std::string& out) {
    const std::string& part = parts[i];
    const bool last = i + 1 == parts.size();
    std::string exact = join(base, part);
    if (part.empty() || part == "." || part == "..") {
      return from(part.empty() ? base + "/" : exact, i + 1, out);
    }
    if (exists(exact, !last) && from(exact, i + 1, out)) return true;

    std::vector<std::string> matches;
    if (DIR* dir = opendir(base.empty() ? "." : base.c_str())) {
      while (dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, part.c_str()) != 0 &&
            equalsIgnoringAsciiCase(entry->d_name, part))
          matches.emplace_back(entry->d_name);
      }
      closedir(dir);
    }
    std::sort(matches.begin(), matches.end());
    for (const std::string& name : matches) {
      std::string candidate = join(base, name);
      if (exists(candidate, !last) && from(candidate, i + 1, out)) return true;
    }
    return false;
  }
};

std::vector<std::string> splitPath(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t slash = path.find('/', start);
    parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return parts;
}

bool createsFile(const char* mode) { return mode && (mode[0] == 'w' || mode[0] == 'a'); }

}  // namespace

std::string resolvePath(const std::string& path) {
  if (path.empty() || exists(path, false)) return path;
  // The game's names were written for Windows, where a backslash separates too.
  std::string slashed = path;
  std::replace(slashed.begin(), slashed.end(), '\\', '/');
  bool absolute = slashed[0] == '/';
  std::vector<std::string> parts = splitPath(absolute ? slashed.substr(1) : slashed);
  std::string out;
  Resolver resolver{parts, {}};
  if (resolver.from(absolute ? "/" : "", 0, out)) return out;
  return path;
}

FILE* openFile(const std::string& path, const char* mode) {
  std::string resolved = resolvePath(path);
  if (resolved == path && createsFile(mode) && !exists(path, false)) {
    // A new file goes into the folder as it is found, under the name as given.
    std::string slashed = path;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    size_t slash = slashed.rfind('/');
    if (slash != std::string::npos && slash > 0) {
      std::string folder = resolvePath(slashed.substr(0, slash));
      resolved = folder + slashed.substr(slash);
    }
  }
  return std::fopen(resolved.c_str(), mode);
}

}  // namespace platform
