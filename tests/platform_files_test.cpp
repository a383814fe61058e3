/*
 * Checks that a path asked for in the wrong case finds the file as it is spelled on disk, and that
 * opening files uses the same lookup. Each test gets a fresh folder tree with names that differ
 * only in case, so it needs a case-sensitive file system. File contents tell which of two similar
 * names was opened.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/platform.h"
#include "tests/support/paths.h"

namespace {

namespace fs = std::filesystem;
using platform::openFile;
using platform::resolvePath;

// Creates missing parent folders first. The stream is a temporary, so the file is written and
// closed when the statement ends.
void touch(const fs::path& p, const std::string& text = "x") {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << text;
}

// Reads to the end in small blocks and leaves closing to the caller.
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
    // Neither folder holds the other's file, so settling on the first folder that matches would
    // miss one of them.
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
  // Backslashes count as separators and a trailing slash is kept.
  for (const Case& c : cases) {
    std::string asked = (root / c.asked).string();
    EXPECT_EQ(resolvePath(asked), (root / c.found).string()) << c.asked;
  }
}

// Both spellings exist, so a search that ignores case could return either; the exact one must win.
TEST_F(ResolvePath, ExactPathPreferred) {
  std::string exact = (root / "Exact/same.txt").string();
  EXPECT_EQ(resolvePath(exact), exact);
  EXPECT_EQ(resolvePath((root / "Exact/Same.txt").string()), (root / "Exact/Same.txt").string());
}

TEST_F(ResolvePath, MissReturnsPathUnchanged) {
  // The misses are an absent file, an absent folder, a file used as a folder, and a longer name.
  // Partly matched folders are not corrected either.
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
  // The working directory belongs to the whole process, so it is restored before the assertion
  // that could end the test early. The open file is unaffected.
  fs::current_path(before);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(readAll(f), "upper-folder");
  std::fclose(f);
}

// The file does not exist yet, but its folder is matched as Wave, so no second folder appears.
TEST_F(ResolvePath, OpenFileCreatesInTheFolderAsFound) {
  std::string asked = (root / "wave/new.sav").string();
  FILE* f = openFile(asked, "wb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_TRUE(fs::exists(root / "Wave/new.sav"));
  EXPECT_FALSE(fs::exists(root / "wave"));
  EXPECT_EQ(openFile((root / "nowhere/x.sav").string(), "r+b"), nullptr);
}

}  // namespace
