// Start-up's model load: the 74 files of the model table parsed side by side,
// from a folder of stand-in models and from folders where every model is one
// of the crafted bad files. The bad folders measure how long start-up takes
// to reach the title when no model is any good; run by hand:
//   build/xfile_load_bench
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/d3dx.h"
#include "render/model_table.h"
#include "tools/testdata/bad_xfiles.h"
#include "tools/testdata/models.h"

namespace {

namespace fs = std::filesystem;

enum Folder { StandIn, SlowTextureNames, MultipliedReferences, OpenBraces };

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
  }
  return {};
}

// The folder's 74 model paths, written once per folder kind.
std::vector<std::string> writeFolder(Folder folder) {
  char pattern[] = "/tmp/vqr-xbench-XXXXXX";
  const std::string dir = mkdtemp(pattern);
  std::vector<std::string> paths;
  std::vector<uint8_t> bad;
  for (const ModelFile& file : kModelFiles) {
    const std::string path = dir + "/" + file.path;
    fs::create_directories(fs::path(path).parent_path());
    if (folder == StandIn || bad.empty()) bad = modelFile(folder, file.path);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bad.data()), long(bad.size()));
    paths.push_back(path);
  }
  return paths;
}

void BM_StartUpModels(benchmark::State& state) {
  const Folder folder = Folder(state.range(0));
  const std::vector<std::string> paths = writeFolder(folder);
  size_t loaded = 0;
  for (auto _ : state) {
    std::vector<platform::XLoad> loads = platform::loadMeshesFromX(paths);
    loaded = 0;
    for (platform::XLoad& load : loads) {
      loaded += load.mesh != nullptr;
      platform::releaseMesh(nullptr, load.mesh);
    }
  }
  state.counters["loaded"] = double(loaded);
  fs::remove_all(fs::path(paths.front()).parent_path().parent_path());
}

BENCHMARK(BM_StartUpModels)->Arg(StandIn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpModels)
    ->Arg(SlowTextureNames)
    ->Arg(MultipliedReferences)
    ->Arg(OpenBraces)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
