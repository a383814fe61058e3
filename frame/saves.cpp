#include "frame/saves.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/game_state.h"

const char* const kScoreSavePath = "Save/SCORE.sav";
const char* const kHitSavePath = "Save/HIDAN.sav";
const char* const kSystemSavePath = "Save/SYSTEME.sav";

namespace {

constexpr long kRowBytes = static_cast<long>(sizeof(RankingRow));
constexpr long kSystemRecordOffset = 44;

enum class SaveFile { Score, Hit, System };

void readRow(RankingRow* table, int row) {
  if (!g.saveStream || row < 0 || row >= kRankingRows) return;
  if (std::fseek(g.saveStream, kRowBytes * row, SEEK_SET) != 0) return;
  // A short file fills only the bytes it holds; the rest stays as it was.
  (void)std::fread(&table[row], 1, sizeof(RankingRow), g.saveStream);
}

void writeRow(const RankingRow* table, int row) {
  if (!g.saveStream || row < 0 || row >= kRankingRows) return;
  if (std::fseek(g.saveStream, kRowBytes * row, SEEK_SET) != 0) return;
  (void)std::fwrite(&table[row], 1, sizeof(RankingRow), g.saveStream);
}

void fillDefaults(SaveFile file, int stageReached) {
  if (file == SaveFile::System) {
    g.systemRecord = SystemRecord{};
    g.systemRecord.maxStartStage = 1;
    return;
  }
  RankingRow* table = file == SaveFile::Score ? g.scoreRanking : g.hitRanking;
  for (int j = 0; j < kRankingRows; ++j) {
    RankingRow& row = table[j];
    row = RankingRow{};
    for (int k = 0; k < 5; ++k) row.name[k] = j;
    row.value = file == SaveFile::Score ? 12000 - 500 * j : 81 + j;
    row.ship = j % 3 + 1;
    row.stageReached = stageReached;
    row.difficulty = 0;
  }
}

void readAll(SaveFile file) {
  switch (file) {
    case SaveFile::Score:
      for (int row = 0; row < kRankingRows; ++row) readScoreRow(row);
      break;
    case SaveFile::Hit:
      for (int row = 0; row < kRankingRows; ++row) readHitRow(row);
      break;
    case SaveFile::System:
      readSystemRecord();
      break;
  }
}

void writeAll(SaveFile file) {
  switch (file) {
    case SaveFile::Score:
      for (int row = 0; row < kRankingRows; ++row) writeScoreRow(row);
      break;
    case SaveFile::Hit:
      for (int row = 0; row < kRankingRows; ++row) writeHitRow(row);
      break;
    case SaveFile::System:
      writeSystemRecord();
      break;
  }
}

// A save path that is there but is no plain file (a folder, a device) is
// neither read nor created nor written: it counts as a file the game cannot
// make. A link to a plain file is that file.
enum class PathKind { Missing, PlainFile, Other };

PathKind kindOf(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return PathKind::Missing;
  return S_ISREG(st.st_mode) ? PathKind::PlainFile : PathKind::Other;
}

void loadOne(const char* path, SaveFile file) {
  const std::string resolved = platform::resolvePath(path);
  const PathKind kind = kindOf(resolved);
  if (kind == PathKind::PlainFile) {
    g.saveStream = std::fopen(resolved.c_str(), "r+b");
    // A file we may read but not update is still the player's rankings: read
    // it and leave it alone rather than replacing it with the defaults.
    if (!g.saveStream) g.saveStream = std::fopen(resolved.c_str(), "rb");
    if (g.saveStream) {
      readAll(file);
      std::fclose(g.saveStream);
      g.saveStream = nullptr;
      return;
    }
  }

  if (kind != PathKind::Other) g.saveStream = platform::openFile(path, "w+b");
  fillDefaults(file, 0);
  writeAll(file);
  if (!g.saveStream) {
    // The file could not be created: the run goes on with the defaults, and
    // their rows then read stage 1.
    fillDefaults(file, 1);
    writeAll(file);
    return;
  }
  std::fclose(g.saveStream);
  g.saveStream = nullptr;
}

// The bytes the game writes into a file of the given old contents: the old
// bytes stay, the rows (or the record) are laid over them at their offsets.
std::vector<unsigned char> composeFile(std::vector<unsigned char> bytes, SaveFile file) {
  auto lay = [&bytes](long offset, const void* data, size_t size) {
    if (bytes.size() < offset + size) bytes.resize(offset + size, 0);
    std::memcpy(bytes.data() + offset, data, size);
  };
  if (file == SaveFile::System) {
    lay(kSystemRecordOffset, &g.systemRecord, sizeof(SystemRecord));
  } else {
    const RankingRow* table = file == SaveFile::Score ? g.scoreRanking : g.hitRanking;
    for (int row = 0; row < kRankingRows; ++row) lay(kRowBytes * row, &table[row], sizeof(RankingRow));
  }
  return bytes;
}

// The game's save files hold about a kilobyte; one far larger is not
// copied through memory, its rows are written in place instead.
constexpr size_t kMaxSaveCopy = size_t(1) << 20;

enum class OldBytes { Read, TooLarge, Unreadable };

OldBytes readWholeFile(FILE* f, std::vector<unsigned char>& out) {
  out.clear();
  if (std::fseek(f, 0, SEEK_SET) != 0) return OldBytes::Unreadable;
  unsigned char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    if (out.size() + n > kMaxSaveCopy) {
      out = std::vector<unsigned char>();
      return OldBytes::TooLarge;
    }
    out.insert(out.end(), buf, buf + n);
  }
  return std::ferror(f) ? OldBytes::Unreadable : OldBytes::Read;
}

// Replaces the file as a whole: the new bytes go to a temporary file beside
// it, reach the disk, and only then take the old file's name, so a crash
// mid-write never leaves half a ranking behind.
// A path that is a link is replaced at the link's target, so the link stays.
bool replaceFile(const std::string& linkOrFile, const std::vector<unsigned char>& bytes, mode_t mode) {
  char* target = ::realpath(linkOrFile.c_str(), nullptr);
  if (!target) return false;
  const std::string path = target;
  std::free(target);
  const std::string temp = path + ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, mode & 0777);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  bool ok = done == bytes.size() && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

void writeOne(const char* path, SaveFile file) {
  const std::string resolved = platform::resolvePath(path);
  // Only a plain file that is there and open for update is written; a
  // missing one is not recreated.
  if (kindOf(resolved) != PathKind::PlainFile) return;
  FILE* f = std::fopen(resolved.c_str(), "r+b");
  if (!f) return;
  std::vector<unsigned char> old;
  const bool haveOld = readWholeFile(f, old) == OldBytes::Read;
  struct stat st;
  const mode_t mode = ::fstat(fileno(f), &st) == 0 ? st.st_mode : 0644;
  if (haveOld && replaceFile(resolved, composeFile(std::move(old), file), mode)) {
    std::fclose(f);
    return;
  }
  // A file too large to copy, or a folder that refuses new files: write in
  // place.
  g.saveStream = f;
  writeAll(file);
  std::fclose(f);
  g.saveStream = nullptr;
}

}  // namespace

void readScoreRow(int row) { readRow(g.scoreRanking, row); }
void writeScoreRow(int row) { writeRow(g.scoreRanking, row); }
void readHitRow(int row) { readRow(g.hitRanking, row); }
void writeHitRow(int row) { writeRow(g.hitRanking, row); }

void readSystemRecord() {
  if (!g.saveStream || std::fseek(g.saveStream, kSystemRecordOffset, SEEK_SET) != 0) return;
  (void)std::fread(&g.systemRecord, 1, sizeof(SystemRecord), g.saveStream);
}

void writeSystemRecord() {
  if (!g.saveStream || std::fseek(g.saveStream, kSystemRecordOffset, SEEK_SET) != 0) return;
  (void)std::fwrite(&g.systemRecord, 1, sizeof(SystemRecord), g.saveStream);
}

void loadSaveFiles() {
  loadOne(kScoreSavePath, SaveFile::Score);
  loadOne(kHitSavePath, SaveFile::Hit);
  loadOne(kSystemSavePath, SaveFile::System);
}

void writeSaveFiles() {
  writeOne(kScoreSavePath, SaveFile::Score);
  writeOne(kHitSavePath, SaveFile::Hit);
  writeOne(kSystemSavePath, SaveFile::System);
}
