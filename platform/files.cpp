// File names as the game spells them, found on a case-sensitive file system.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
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

std::string foldedAsciiCase(const std::string& name) {
  std::string folded = name;
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return folded;
}

// A folder's names by their case-folded spelling, for the case-insensitive
// fall-back: a big folder is read once while it stays unchanged, not once for
// every name looked up in it.
struct Listing {
  timespec modified{};
  std::vector<std::pair<std::string, std::string>> names;  // (folded, name), sorted
};

std::mutex listingsMutex;
std::map<FileIdentity, Listing> listings;

bool sameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The names in `folder` other than `part` itself that match it ignoring ASCII
// case, in byte order.
std::vector<std::string> caseMatches(const std::string& folder, const struct stat& info,
                                     const std::string& part) {
  std::lock_guard<std::mutex> lock(listingsMutex);
  Listing& listing = listings[{uint64_t(info.st_dev), uint64_t(info.st_ino)}];
  if (!sameTime(listing.modified, info.st_mtim) || listing.names.empty()) {
    listing.names.clear();
    listing.modified = info.st_mtim;
    if (DIR* dir = opendir(folder.empty() ? "." : folder.c_str())) {
      while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        listing.names.emplace_back(foldedAsciiCase(name), std::move(name));
      }
      closedir(dir);
    }
    std::sort(listing.names.begin(), listing.names.end());
  }
  const std::string key = foldedAsciiCase(part);
  auto it = std::lower_bound(listing.names.begin(), listing.names.end(),
                             std::make_pair(key, std::string()));
  std::vector<std::string> matches;
  for (; it != listing.names.end() && it->first == key; ++it)
    if (it->second != part) matches.push_back(it->second);
  return matches;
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
    struct stat info;
    const bool known = stat(base.empty() ? "." : base.c_str(), &info) == 0;
    const Visit visit{i, {uint64_t(info.st_dev), uint64_t(info.st_ino)}};
    if (known && failed.count(visit)) return false;
    if (step(base, known ? &info : nullptr, i, out)) return true;
    if (known) failed.insert(visit);
    return false;
  }

  bool step(const std::string& base, const struct stat* folder, size_t i, std::string& out) {
    const std::string& part = parts[i];
    const bool last = i + 1 == parts.size();
    std::string exact = join(base, part);
    if (part.empty() || part == "." || part == "..") {
      return from(part.empty() ? base + "/" : exact, i + 1, out);
    }
    if (exists(exact, !last) && from(exact, i + 1, out)) return true;
    if (!folder || !S_ISDIR(folder->st_mode)) return false;
    for (const std::string& name : caseMatches(base, *folder, part)) {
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
