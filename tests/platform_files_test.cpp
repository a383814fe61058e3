/*
 * Builds a small folder tree before each test and checks how paths whose letter case differs from
 * the disk are resolved, opened and read. resolvePath turns an asked path into the spelling found
 * on disk, or hands it back unchanged on a miss; openFile and DataFile are given the same kind of
 * misspelt names. The tree holds pairs of names that differ only in case, so the tests need a file
 * system that tells them apart.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/platform.h"
#include "tests/support/paths.h"

namespace {

namespace fs = std::filesystem;
using platform::DataFile;
using platform::FileStatus;
using platform::openFile;
using platform::resolvePath;

void touch(const fs::path& p, const std::string& text = "x") {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << text;
}

std::string readAll(FILE* f) {
  std::string s;
  char buf[64];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  return s;
}

class ResolvePath : public ::testing::Test {
 protected:
  void SetUp() override {
    root = testsupport::makeTempDir("resolve");
    // The two folders hold different files, so a search that settles on the first folder matching
    // the name will miss one of them. The texts tell which file was really opened.
    touch(root / "Dds" / "a.dds", "upper-folder");
    touch(root / "dds" / "b.dds", "lower-folder");
    touch(root / "Wave" / "baku1.wav");
    touch(root / "Exact" / "Same.txt", "exact");
    touch(root / "Exact" / "same.txt", "other");
    touch(root / "Bmp" / "文字" / "Letter.BMP");
  }
  fs::path root;
};

TEST_F(ResolvePath, MatchesComponentsIgnoringCase) {
  struct Case {
    const char* asked;
    const char* found;
  } cases[] = {
      {"dds/A.DDS", "Dds/a.dds"},           // walks into the other folder for a name it lacks
      {"DDS/b.DDS", "dds/b.dds"},
      {"wave/BAKU1.WAV", "Wave/baku1.wav"},
      {"bmp/文字/letter.bmp", "Bmp/文字/Letter.BMP"},  // non-ASCII bytes compared as they are
      {"Wave\\baku1.wav", "Wave/baku1.wav"},
      {"wave/", "Wave/"},
  };
  for (const Case& c : cases) {
    std::string asked = (root / c.asked).string();
    EXPECT_EQ(resolvePath(asked), (root / c.found).string()) << c.asked;
  }
}

// Both spellings match each other when case is ignored, so taking the first match in the folder
// would fail one of the two look-ups.
TEST_F(ResolvePath, ExactPathPreferred) {
  std::string exact = (root / "Exact/same.txt").string();
  EXPECT_EQ(resolvePath(exact), exact);
  EXPECT_EQ(resolvePath((root / "Exact/Same.txt").string()), (root / "Exact/Same.txt").string());
}

TEST_F(ResolvePath, MissReturnsPathUnchanged) {
  // The misses differ in kind: a name neither folder has, a folder that is not there, a file used
  // as a folder, and a name that merely begins like an existing one. None may come back partly
  // corrected.
  for (const char* asked : {"dds/c.dds", "Nope/a.dds", "Wave/baku1.wav/x", "Dds/a.dds.bak"}) {
    std::string p = (root / asked).string();
    EXPECT_EQ(resolvePath(p), p) << asked;
  }
  EXPECT_EQ(resolvePath(""), "");
}

TEST_F(ResolvePath, RelativeToWorkingDirectory) {
  std::string before = fs::current_path().string();
  fs::current_path(root);
  EXPECT_EQ(resolvePath("dds/A.DDS"), "Dds/a.dds");
  EXPECT_EQ(resolvePath("./WAVE/baku1.wav"), "./Wave/baku1.wav");
  EXPECT_EQ(resolvePath("missing.wav"), "missing.wav");
  FILE* f = openFile("DDS/A.dds", "rb");
  // Restored before the ASSERT, which returns from the test on failure and would leave later tests
  // in the wrong folder. The open has to come earlier, since its path is relative.
  fs::current_path(before);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(readAll(f), "upper-folder");
  std::fclose(f);
}

TEST_F(ResolvePath, OpenFileCreatesInTheFolderAsFound) {
  std::string asked = (root / "wave/new.sav").string();
  FILE* f = openFile(asked, "wb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_TRUE(fs::exists(root / "Wave/new.sav"));
  EXPECT_FALSE(fs::exists(root / "wave"));
  EXPECT_EQ(openFile((root / "nowhere/x.sav").string(), "r+b"), nullptr);
}

// Both "Dds" and "dds" exist, so every "DDS/.." step could be spelt two ways;
// the search must still visit each folder once per step, not 2^40 times.
TEST_F(ResolvePath, StepsBackThroughTwoSpellingsDoNotMultiplyTheSearch) {
  std::string back, found;
  for (int i = 0; i < 40; ++i) {
    back += "DDS/../";
    found += "Dds/../";
  }
  // A name that is nowhere is the costly case, because each alternative has to fail before the
  // search may give up. The look-up after it also fixes which spelling wins when both would do:
  // Dds for all 40 steps.
  const std::string missing = (root / (back + "missing.bmp")).string();
  EXPECT_EQ(resolvePath(missing), missing);
  EXPECT_EQ(resolvePath((root / (back + "dds/B.DDS")).string()),
            (root / (found + "dds/b.dds")).string());
}

TEST_F(ResolvePath, DataFilesAreOnlyPlainFiles) {
  const std::string fifo = (root / "Wave/pipe.wav").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path;
    FileStatus status;
  } cases[] = {
      {(root / "wave/BAKU1.WAV").string(), FileStatus::Opened},
      {(root / "Wave/none.wav").string(), FileStatus::Missing},
      {(root / "Wave/baku1.wav/x").string(), FileStatus::Missing},
      {fifo, FileStatus::NotPlainFile},  // opened without waiting for a writer
      {(root / "Wave").string(), FileStatus::NotPlainFile},
      {"/dev/zero", FileStatus::NotPlainFile},
      {"/dev/stdin", FileStatus::NotPlainFile},
      {"", FileStatus::Missing},
  };
  for (const Case& c : cases) {
    DataFile file(c.path);
    EXPECT_EQ(file.status(), c.status) << c.path;
    // Filled beforehand, so that the check below can tell a vector emptied by readAll from one it
    // never touched.
    std::vector<uint8_t> bytes{1, 2};
    EXPECT_EQ(file.readAll(1 << 20, bytes), c.status) << c.path;
    if (c.status != FileStatus::Opened) {
      EXPECT_TRUE(bytes.empty()) << c.path;
    }
  }
}

TEST_F(ResolvePath, EverySpellingOfAFileHasItsIdentity) {
  DataFile plain((root / "Dds/a.dds").string());
  DataFile roundabout((root / "dds/.././DDS//A.dds").string());
  DataFile other((root / "dds/b.dds").string());
  ASSERT_TRUE(plain.isOpen());
  ASSERT_TRUE(roundabout.isOpen());
  ASSERT_TRUE(other.isOpen());
  EXPECT_EQ(plain.identity(), roundabout.identity());
  EXPECT_FALSE(plain.identity() == other.identity());
  std::vector<uint8_t> bytes;
  EXPECT_EQ(roundabout.readAll(1 << 20, bytes), FileStatus::Opened);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "upper-folder");
  // The file has 12 bytes, so a limit of 4 refuses it whole, and the 12 bytes left in the vector
  // by the previous read are dropped.
  EXPECT_EQ(plain.readAll(4, bytes), FileStatus::TooLarge);
  EXPECT_TRUE(bytes.empty());
}

// Folder listings are kept between look-ups; a file that appears later is
// still found.
TEST_F(ResolvePath, NamesAddedAfterALookUpAreFound) {
  const std::string asked = (root / "wave/LATER.wav").string();
  // This look-up sees the folder without the name; the later ones must notice that the folder
  // changed, both when the name appears and when it goes.
  EXPECT_EQ(resolvePath(asked), asked);
  touch(root / "Wave" / "later.wav");
  EXPECT_EQ(resolvePath(asked), (root / "Wave/later.wav").string());
  fs::remove(root / "Wave" / "later.wav");
  EXPECT_EQ(resolvePath(asked), asked);
}

// A kernel file that calls itself a plain file of no size and never ends is
// read as no more than its size.
TEST_F(ResolvePath, DataFilesReadNoMoreThanTheirSize) {
  DataFile endless("/proc/self/pagemap");
  if (!endless.isOpen()) GTEST_SKIP() << "/proc/self/pagemap cannot be opened here";
  std::vector<uint8_t> bytes{1};
  EXPECT_EQ(endless.readAll(size_t(1) << 30, bytes), FileStatus::Opened);
  EXPECT_EQ(bytes.size(), endless.size());
}

}  // namespace
