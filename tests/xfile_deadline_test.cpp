// The .X parser's child processes: a child past its deadline is killed and
// its model counts as not loaded; several files parse side by side and come
// back in their own order, each as a load of its own would give it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "frame/startup.h"
#include "platform/d3dx.h"
#include "render/mesh.h"
#include "render/model_table.h"
#include "tests/support/game_fixture.h"
#include "tests/support/paths.h"
#include "tests/support/standin_files.h"
#include "tests/support/xfile_loads.h"
#include "tools/testdata/bad_xfiles.h"

using namespace platform;

namespace {

// A texture name of 2 MiB of backslashes keeps the reader busy for some
// twenty seconds; the deadlines here stop it after one.
const std::vector<uint8_t>& slowModel() {
  // Built on the first call and kept for the life of the process, so the tests that use it share
  // one copy of the 2,097,152-byte name.
  static const std::vector<uint8_t> bytes = testdata::bad::slowTextureName(2u << 20);
  return bytes;
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  // An ofstream creates a file but not the directories above it, so those are made first; ones
  // that already exist are left as they are.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
}

// True when this process has no child left, running or unreaped.
bool noChildLeft() {
  int status = 0;
  // With WNOHANG, waitpid gives 0 while children still run and a process id when it reaps an ended
  // one. Only a process without children gets -1 with ECHILD, so both a running child and an
  // unreaped one make this false.
  return waitpid(-1, &status, WNOHANG) < 0 && errno == ECHILD;
}

// True while this process has a child, running or unreaped; reaps none.
bool aChildIsLeft() {
  siginfo_t info{};
  // WNOHANG makes the call succeed at once even when the child is still running, and it fails only
  // when there is no child. WNOWAIT leaves an ended child to be reaped later, so asking in the
  // middle of a batch takes nothing away from the loader.
  return waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == 0;
}

// The load limits outlive a single test, so they are saved before each one and put back after it;
// otherwise a one-second deadline would carry over into later tests.
class XLoadDeadline : public ::testing::Test {
 protected:
  void SetUp() override { saved = xLoadLimits(); }
  void TearDown() override { setXLoadLimits(saved); }
  // The first value is the deadline in seconds and the third the number of children run side by
  // side.
  void shortDeadline(int sideBySide = 0) { setXLoadLimits({1.0, 0.0, sideBySide}); }
  XLoadLimits saved;
};

TEST_F(XLoadDeadline, AChildPastItsDeadlineIsKilledAndTheLoadFails) {
  shortDeadline();
  // The failing load must leave its outputs alone: the mesh pointer still points at this sentinel
  // and the vector keeps its single element.
  Mesh sentinel;
  Mesh* mesh = &sentinel;
  std::vector<XMaterial> materials(1);
  std::string error;
  EXPECT_FALSE(loadMeshFromXMemory(slowModel().data(), slowModel().size(), &mesh, &materials, &error));
  EXPECT_EQ(error, "the .X reader took too long on the file (over 1.0 s)");
  EXPECT_EQ(mesh, &sentinel);
  EXPECT_EQ(materials.size(), 1u);
  // Killing the child is not enough: until it is also reaped, it would still count here.
  EXPECT_TRUE(noChildLeft());
}

// A grid of 135,200 textured triangles, over 5 MB of text: thirty-five times the
// largest stand-in model, loaded within the default deadline even under the
// sanitizers on a busy machine.
TEST_F(XLoadDeadline, AnHonestModelManyTimesTheStandInsLoadsInTime) {
  // 261 by 261 points make 68,121 vertices, and 260 by 260 cells make 67,600 four-cornered faces,
  // or 135,200 triangles once each is split in two.
  const int side = 260;
  std::string x = "xof 0302txt 0032\nMesh {\n " + std::to_string((side + 1) * (side + 1)) + ";\n";
  char line[96];
  for (int i = 0; i <= side; ++i)
    for (int j = 0; j <= side; ++j) {
      // A comma separates the points and a second semicolon closes the list, so the last point
      // ends differently. The third coordinate steps through elevenths, which keeps the grid from
      // being flat.
      std::snprintf(line, sizeof line, " %f;%f;%f;%s\n", i / double(side), j / double(side), ((i * 7 + j * 3) % 11) / 11.0,
                    i == side && j == side ? ";" : ",");
      x += line;
    }
  x += " " + std::to_string(side * side) + ";\n";
  for (int i = 0; i < side; ++i)
    for (int j = 0; j < side; ++j) {
      // Points are stored row by row, 261 to a row. For i = 1 and j = 0, a is 261 and the face is
      // 261, 262, 523, 522, going around the cell.
      const int a = i * (side + 1) + j;
      std::snprintf(line, sizeof line, " 4;%d,%d,%d,%d;%s\n", a, a + 1, a + side + 2, a + side + 1,
                    i == side - 1 && j == side - 1 ? ";" : ",");
      x += line;
    }
  // The counts are two materials and one face index: the list gives the single index 0, not one
  // for each of the 67,600 faces.
  x += " MeshMaterialList { 2; 1; 0;; Material { 0.5;0.5;0.5;1.0;; 1.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; }"
       " Material { 1.0;1.0;1.0;1.0;; 2.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; } }\n";
  x += " MeshTextureCoords {\n " + std::to_string((side + 1) * (side + 1)) + ";\n";
  for (int i = 0; i <= side; ++i)
    for (int j = 0; j <= side; ++j) {
      std::snprintf(line, sizeof line, " %f;%f;%s\n", i / double(side), j / double(side), i == side && j == side ? ";" : ",");
      x += line;
    }
  x += " }\n}\n";
  // Checks the test's own premise, so that a change to the text built above cannot quietly turn
  // this into a small model.
  ASSERT_GT(x.size(), 5u << 20);
  Mesh* mesh = nullptr;
  std::string error;
  ASSERT_TRUE(loadMeshFromXMemory(x.data(), x.size(), &mesh, nullptr, &error)) << error;
  // There is one attribute per triangle, so this also shows that no face was dropped when the
  // four-cornered ones were split.
  EXPECT_EQ(mesh->attributes.size(), size_t(2 * side * side));
  releaseMesh(nullptr, mesh);
}

TEST_F(XLoadDeadline, TheGameSaysWhichModelTookTooLong) {
  shortDeadline();
  const std::string path = testsupport::makeTempDir("xslow") + "/slow.x";
  writeFile(path, slowModel());
  MeshRecord record;
  testing::internal::CaptureStderr();
  EXPECT_EQ(loadMesh(record, path.c_str()), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            path + ": not loaded: the .X reader took too long on the file (over 1.0 s)\n");
  EXPECT_EQ(record.mesh, nullptr);
}

TEST_F(XLoadDeadline, FilesSideBySideComeBackInTheirOrderAsSingleLoadsGiveThem) {
  const std::string dir = testsupport::makeTempDir("xbatch");
  testsupport::writeStandInModel(dir + "/ship.x", "Xfile/ziki1.X");
  testsupport::writeStandInModel(dir + "/boss.x", "Xfile/boss1/boss1.X", true);
  writeFile(dir + "/slow.x", slowModel());
  writeFile(dir + "/empty.x", {});
  writeFile(dir + "/braces.x", testdata::bad::openBraces(1u << 16));
  const std::string unknown = testdata::bad::kTextHeader + testdata::bad::triangle({"{ Nope }\n"});
  writeFile(dir + "/unknown.x", std::vector<uint8_t>(unknown.begin(), unknown.end()));
  std::filesystem::create_directory(dir + "/folder.x");
  // Opening a FIFO for reading normally waits until something opens it for writing, which nothing
  // does here, so the loader has to turn it down instead of waiting on it.
  ASSERT_EQ(mkfifo((dir + "/pipe.x").c_str(), 0600), 0);
  const std::vector<std::string> names = {"ship.x", "slow.x",  "missing.x", "unknown.x", "slow.x", "folder.x",
                                          "boss.x", "pipe.x", "empty.x",   "braces.x",  "slow.x", "ship.x"};
  // These run parallel to the names. The missing file at index 2 has an empty error just as a
  // loaded model does; the two are told apart by the null mesh.
  const std::vector<std::string> errors = {
      "",
      "the .X reader took too long on the file (over 1.0 s)",
      "",
      "material reference \"Nope\" names no material in the file",
      "the .X reader took too long on the file (over 1.0 s)",
      "the file is not a plain file",
      "",
      "the file is not a plain file",
      "the file is empty",
      "the file nests its objects more than 256 deep",
      "the .X reader took too long on the file (over 1.0 s)",
      ""};
  std::vector<std::string> paths;
  for (const std::string& name : names) paths.push_back(dir + "/" + name);

  // Twelve files share three places, so later files start only as earlier children end, and the
  // three slow ones are stopped among the others.
  shortDeadline(3);
  std::vector<XLoad> loads = loadMeshesFromX(paths);
  EXPECT_TRUE(noChildLeft());
  ASSERT_EQ(loads.size(), paths.size());
  for (size_t i = 0; i < paths.size(); ++i) {
    SCOPED_TRACE(names[i] + " at " + std::to_string(i));
    EXPECT_EQ(loads[i].error, errors[i]);
    Mesh* single = nullptr;
    std::vector<XMaterial> materials;
    std::string error;
    const bool loaded = loadMeshFromX(paths[i].c_str(), &single, &materials, &error);
    EXPECT_EQ(error, loads[i].error);
    // An assertion and not an expectation, because the comparison below dereferences both meshes.
    ASSERT_EQ(loaded, loads[i].mesh != nullptr);
    if (!loaded) continue;
    testsupport::expectSameModel(*single, materials, *loads[i].mesh, loads[i].materials);
    releaseMesh(nullptr, single);
    releaseMesh(nullptr, loads[i].mesh);
  }
}

TEST_F(XLoadDeadline, EachLoadIsTakenAsSoonAsItsTurnComes) {
  const std::string dir = testsupport::makeTempDir("xturn");
  testsupport::writeStandInModel(dir + "/ship.x", "Xfile/ziki1.X");
  writeFile(dir + "/slow.x", slowModel());
  const std::vector<std::string> paths = {dir + "/ship.x", dir + "/slow.x", dir + "/ship.x"};
  shortDeadline(3);
  std::vector<size_t> order;
  std::vector<std::string> errors;
  bool slowChildRanAtFirstTurn = false;
  loadMeshesFromX(paths, [&](size_t i, XLoad& load) {
    // The slow child has a second to run, so it should still exist when the small first model is
    // handed over. A loader that waited for the whole batch before its first call would leave no
    // child here.
    if (i == 0) slowChildRanAtFirstTurn = aChildIsLeft();
    order.push_back(i);
    errors.push_back(load.mesh ? "loaded" : load.error);
    // The callback owns the mesh it is given and releases it; for the slow file the pointer is
    // null.
    releaseMesh(nullptr, load.mesh);
  });
  EXPECT_TRUE(slowChildRanAtFirstTurn);
  EXPECT_EQ(order, (std::vector<size_t>{0, 1, 2}));
  EXPECT_EQ(errors, (std::vector<std::string>{"loaded", "the .X reader took too long on the file (over 1.0 s)", "loaded"}));
  EXPECT_TRUE(noChildLeft());
}

// The first model, a small one, keeps the game busy past the others'
// deadlines while their children wait to hand over reports of 2.6 MB, more
// than their pipes hold and than the loader reads of one in two passes.
TEST_F(XLoadDeadline, ChildrenWaitingForABusyGameToTakeTheirReportsAreNotKilled) {
  const std::string dir = testsupport::makeTempDir("xbusy");
  testsupport::writeStandInModel(dir + "/ship.x", "Xfile/ziki1.X");
  writeFile(dir + "/faces.x", testdata::bad::compressed(testdata::bad::kTextHeader +
                                                         testdata::bad::facesOverThreeVertices(160000)));
  // At 16 bytes a face, 160,000 faces come to 2,560,000 bytes, the 2.6 MB each of these four
  // children has to hand over.
  std::vector<std::string> paths(5, dir + "/faces.x");
  paths[0] = dir + "/ship.x";
  // All five children may run at once, so the four large ones are already under way when the first
  // callback sleeps for 4.5 seconds, longer than their deadline of 4.
  setXLoadLimits({4.0, 0.0, 5});
  std::vector<std::string> errors;
  loadMeshesFromX(paths, [&](size_t i, XLoad& load) {
    if (i == 0) std::this_thread::sleep_for(std::chrono::milliseconds(4500));
    errors.push_back(load.mesh ? "loaded" : load.error);
    releaseMesh(nullptr, load.mesh);
  });
  EXPECT_EQ(errors, std::vector<std::string>(5, "loaded"));
  EXPECT_TRUE(noChildLeft());
}

// Start-up with three bad models among the stand-in ones: every other record
// loads as it would alone, and the game names the bad ones in table order.
class StartUpModels : public testsupport::ModelTableTest {
 protected:
  StartUpModels() : ModelTableTest("models") {}
};

TEST_F(StartUpModels, BadModelsAreNamedInTableOrderAndTheRestLoad) {
  for (const ModelFile& file : kModelFiles) testsupport::writeStandInModel(file.path, file.path);
  // Kept in ascending order, because the expected messages are joined in this order and must match
  // the order of the table.
  const int slow[] = {0, 30, 73};
  for (int i : slow) writeFile(kModelFiles[i].path, slowModel());
  setXLoadLimits({1.0, 0.0, 0});
  testing::internal::CaptureStderr();
  loadModels();
  std::string expected;
  for (int i : slow) expected += std::string(kModelFiles[i].path) + ": not loaded: the .X reader took too long on the file (over 1.0 s)\n";
  EXPECT_EQ(testing::internal::GetCapturedStderr(), expected);
  for (int i = 0; i < kModelFileCount; ++i) {
    SCOPED_TRACE(kModelFiles[i].path);
    const MeshRecord& record = *kModelFiles[i].record;
    if (i == slow[0] || i == slow[1] || i == slow[2]) {
      EXPECT_EQ(record.mesh, nullptr);
      continue;
    }
    // The same file loaded on its own, outside the batch, serves as the reference for the table's
    // record.
    MeshRecord alone;
    ASSERT_EQ(loadMesh(alone, kModelFiles[i].path), 1);
    ASSERT_NE(record.mesh, nullptr);
    EXPECT_EQ(record.numMaterials, alone.numMaterials);
    EXPECT_EQ(record.drawMesh->indices, alone.drawMesh->indices);
    EXPECT_EQ(record.drawMesh->attributes, alone.drawMesh->attributes);
    ASSERT_EQ(record.drawMesh->vertices.size(), alone.drawMesh->vertices.size());
    // The sizes were asserted equal just before, so the comparison stays within both arrays; it is
    // byte for byte, with no tolerance.
    EXPECT_EQ(std::memcmp(record.drawMesh->vertices.data(), alone.drawMesh->vertices.data(),
                          alone.drawMesh->vertices.size() * sizeof(MeshVertex)),
              0);
    releaseMesh(alone);
  }
  EXPECT_TRUE(noChildLeft());
}

}  // namespace
