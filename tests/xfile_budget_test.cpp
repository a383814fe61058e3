// The geometry budget: what the loaded models hold together (both meshes of
// every record, and the parse reports on their way) stays within it; a model
// past it is not loaded, with its reason, and the earlier files keep
// priority.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "frame/startup.h"
#include "platform/d3dx.h"
#include "render/mesh_record.h"
#include "render/model_table.h"
#include "tests/support/paths.h"
#include "tests/support/standin_files.h"
#include "tests/support/xfile_loads.h"
#include "tools/testdata/bad_xfiles.h"

using namespace platform;

namespace {

constexpr size_t kMiB = size_t{1} << 20;

// 10,000 faces over three vertices, one subset: 160,120 bytes in each of a
// record's two meshes, so a budget of 1 MiB holds three such models.
constexpr size_t kFaces = 10000;

std::string facesModel(size_t faces) {
  return testdata::bad::kTextHeader + testdata::bad::facesOverThreeVertices(faces);
}

// The same model behind four million words the parser reads and passes over:
// the last of a batch to finish.
std::string slowFacesModel(size_t faces) {
  std::string padding = "Padding {";
  for (int i = 0; i < 4000000; ++i) padding += " 0";
  return facesModel(faces) + padding + " }\n";
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
}

size_t recordGeometry(const MeshRecord& record) {
  return meshGeometryBytes(record.mesh) + meshGeometryBytes(record.drawMesh);
}

class XGeometryBudget : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = xLoadLimits();
    heldBefore = geometryHeld();
    dir = testsupport::makeTempDir("xbudget");
    writeFile(dir + "/m.x", testdata::bad::compressed(facesModel(kFaces)));
    writeFile(dir + "/big.x", testdata::bad::compressed(facesModel(3 * kFaces)));
    writeFile(dir + "/slow.x", testdata::bad::compressed(slowFacesModel(kFaces)));
    // All side by side, with deadlines no parse here comes near.
    setXLoadLimits({60.0, 0.0, 8, kMiB});
  }
  void TearDown() override {
    for (MeshRecord& record : records) releaseMesh(record);
    EXPECT_EQ(geometryHeld(), heldBefore);
    setXLoadLimits(saved);
  }

  // Stores the files' loads in records of their own, as start-up does; the
  // error of each load, "" for a model stored.
  std::vector<std::string> loadRecords(const std::vector<std::string>& names) {
    std::vector<std::string> paths;
    for (const std::string& name : names) paths.push_back(dir + "/" + name);
    const size_t first = records.size();
    records.resize(first + names.size());
    std::vector<std::string> errors(names.size());
    testing::internal::CaptureStderr();
    loadMeshesFromX(paths, [&](size_t i, XLoad& load) {
      errors[i] = load.error;
      storeLoadedMesh(records[first + i], paths[i].c_str(), load);
    });
    testing::internal::GetCapturedStderr();
    return errors;
  }

  XLoadLimits saved;
  size_t heldBefore = 0;
  std::string dir;
  std::vector<MeshRecord> records;
};

const std::string kOver = "the models would hold more than the 1 MiB of geometry the game allows";

TEST_F(XGeometryBudget, ModelsPastItAreNotLoadedAndTheEarlierKeepTheirs) {
  const struct {
    const char* what;
    std::vector<std::string> held;  // loaded before
    std::vector<std::string> files;
    std::vector<std::string> errors;
  } cases[] = {
      {"the first three of six, the first finishing last",
       {},
       {"slow.x", "m.x", "m.x", "m.x", "m.x", "m.x"},
       {"", "", "", kOver, kOver, kOver}},
      {"a model too large for what is left leaves room for the smaller after it",
       {},
       {"m.x", "big.x", "m.x", "m.x"},
       {"", kOver, "", ""}},
      {"models held already count", {"m.x", "m.x"}, {"m.x", "m.x", "m.x"}, {"", kOver, kOver}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.held.empty()) {
      ASSERT_EQ(loadRecords(c.held), std::vector<std::string>(c.held.size()));
    }
    const size_t first = records.size();
    EXPECT_EQ(loadRecords(c.files), c.errors);
    size_t holds = 0;
    for (const MeshRecord& record : records) holds += recordGeometry(record);
    EXPECT_EQ(geometryHeld() - heldBefore, holds);
    EXPECT_LE(holds, kMiB);
    for (size_t i = 0; i < c.files.size(); ++i) EXPECT_EQ(records[first + i].mesh != nullptr, c.errors[i].empty()) << i;
    for (MeshRecord& record : records) releaseMesh(record);
    records.clear();
    EXPECT_EQ(geometryHeld(), heldBefore);
  }
}

// Start-up: three models of 2 MiB each (both meshes) among the stand-in ones,
// under a budget of 6 MiB: the third is the one past it, and the stand-in
// models after it still load.
class StartUpBudget : public testsupport::ModelTableTest {
 protected:
  StartUpBudget() : ModelTableTest("budget") {}
};

TEST_F(StartUpBudget, TheModelPastTheBudgetIsNamedAndTheOthersLoad) {
  for (const ModelFile& file : kModelFiles) testsupport::writeStandInModel(file.path, file.path);
  const size_t heldBefore = geometryHeld();
  loadModels();
  const size_t standIns = geometryHeld() - heldBefore;
  ASSERT_LT(standIns, kMiB) << "the stand-in models have grown past what this test leaves them";
  for (const ModelFile& file : kModelFiles) releaseMesh(*file.record);

  const int big[] = {10, 20, 30};
  for (int i : big) writeFile(kModelFiles[i].path, testdata::bad::compressed(facesModel(65536)));
  setXLoadLimits({60.0, 0.0, 0, 6 * kMiB});
  testing::internal::CaptureStderr();
  loadModels();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            std::string(kModelFiles[30].path) +
                ": not loaded: the models would hold more than the 6 MiB of geometry the game allows\n");
  size_t holds = 0;
  for (int i = 0; i < kModelFileCount; ++i) {
    const MeshRecord& record = *kModelFiles[i].record;
    EXPECT_EQ(record.mesh != nullptr, i != 30) << kModelFiles[i].path;
    holds += recordGeometry(record);
  }
  EXPECT_EQ(geometryHeld() - heldBefore, holds);
  EXPECT_EQ(recordGeometry(*kModelFiles[10].record), 2 * (3 * sizeof(MeshVertex) + 65536 * 16 + sizeof(AttributeRange)));
}

}  // namespace
