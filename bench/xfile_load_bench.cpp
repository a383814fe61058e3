// Start-up's model load: the game's loadModels over the 74 files of the
// model table, parsed side by side and stored in the records as each turn
// comes, from a folder of stand-in models and from folders where every model
// is one of the crafted bad files. The bad folders measure how long start-up
// takes to reach the title when no model is any good, and what the game
// process holds at its peak (its own pages, not its children's); run by hand:
//   build/xfile_load_bench
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frame/startup.h"
#include "platform/d3dx.h"
#include "render/mesh_record.h"
#include "render/model_table.h"
#include "tools/testdata/bad_xfiles.h"
#include "tools/testdata/models.h"

namespace {

namespace fs = std::filesystem;

enum Folder {
  StandIn,
  SlowTextureNames,
  MultipliedReferences,
  OpenBraces,
  TwoMillionFaces,   // 59 KB each
  FourMillionFaces,  // 118 KB each
  OversizedFirstBlock,  // 1.1 MB each, 625 MiB unpacked as assimp would
};

std::vector<uint8_t> modelFile(Folder folder, const char* path) {
  switch (folder) {
    case StandIn: {
      const std::string text = testdata::encodeTextX(testdata::modelFor(path), "standin");
      return std::vector<uint8_t>(text.begin(), text.end());
    }
    case SlowTextureNames:
      return testdata::bad::slowTextureName(4u << 20);
    case MultipliedReferences:
      return testdata::bad::multipliedReferences(4000, 65000);
    case OpenBraces:
      return testdata::bad::openBraces(256u << 20);
    case TwoMillionFaces:
      return testdata::bad::compressed(testdata::bad::kTextHeader + testdata::bad::facesOverThreeVertices(2000000));
    case FourMillionFaces:
      return testdata::bad::compressed(testdata::bad::kTextHeader + testdata::bad::facesOverThreeVertices(4000000));
    case OversizedFirstBlock:
      return testdata::bad::oversizedFirstBlock(20000);
  }
  return {};
}

// The folder with the 74 model files, written once per folder kind.
std::string writeFolder(Folder folder) {
  char pattern[] = "/tmp/vqr-xbench-XXXXXX";
  const std::string dir = mkdtemp(pattern);
  std::vector<uint8_t> bad;
  for (const ModelFile& file : kModelFiles) {
    const std::string path = dir + "/" + file.path;
    fs::create_directories(fs::path(path).parent_path());
    if (folder == StandIn || bad.empty()) bad = modelFile(folder, file.path);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bad.data()), long(bad.size()));
  }
  return dir;
}

// The game process's peak resident size since the last reset.
double ownPeakMiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  long kib = 0;
  while (std::getline(status, line))
    if (std::sscanf(line.c_str(), "VmHWM: %ld", &kib) == 1) break;
  return double(kib) / 1024.0;
}
void resetOwnPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

void BM_StartUpModels(benchmark::State& state) {
  const Folder folder = Folder(state.range(0));
  const std::string dir = writeFolder(folder);
  const fs::path old = fs::current_path();
  fs::current_path(dir);
  // The game names every model it leaves empty; here that is all of them.
  const int savedStderr = dup(STDERR_FILENO);
  const int devNull = open("/dev/null", O_WRONLY);
  dup2(devNull, STDERR_FILENO);
  resetOwnPeak();
  size_t loaded = 0, held = 0;
  for (auto _ : state) {
    loadModels();
    state.PauseTiming();
    loaded = 0;
    for (const ModelFile& file : kModelFiles) loaded += file.record->mesh != nullptr;
    held = platform::geometryHeld();
    for (const ModelFile& file : kModelFiles) releaseMesh(*file.record);
    state.ResumeTiming();
  }
  dup2(savedStderr, STDERR_FILENO);
  close(savedStderr);
  close(devNull);
  state.counters["loaded"] = double(loaded);
  state.counters["geometry_MiB"] = double(held) / double(1u << 20);
  state.counters["peak_MiB"] = ownPeakMiB();
  fs::current_path(old);
  fs::remove_all(dir);
}

BENCHMARK(BM_StartUpModels)->Arg(StandIn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpModels)
    ->Arg(SlowTextureNames)
    ->Arg(MultipliedReferences)
    ->Arg(OpenBraces)
    ->Arg(TwoMillionFaces)
    ->Arg(FourMillionFaces)
    ->Arg(OversizedFirstBlock)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
