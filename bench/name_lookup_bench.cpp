// Name look-ups on hostile folders and names: a name that steps back through
// two spellings of one folder again and again, and case-mismatched names in
// a folder of very many entries. Run by hand:
//   build/name_lookup_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;

fs::path benchFolder(const std::string& tag) {
  fs::path dir = fs::temp_directory_path() / ("vqr-bench-" + tag + "-" + std::to_string(getpid()));
  fs::create_directories(dir);
  return dir;
}

void StepsBackThroughTwoSpellings(benchmark::State& state) {
  const fs::path dir = benchFolder("steps");
  fs::create_directories(dir / "Dds");
  fs::create_directories(dir / "dds");
  std::string name = (dir / "").string();
  for (int i = 0; i < state.range(0); ++i) name += "Dds/../";
  name += "missing.bmp";
  for (auto _ : state) benchmark::DoNotOptimize(platform::resolvePath(name));
  fs::remove_all(dir);
}
BENCHMARK(StepsBackThroughTwoSpellings)->Arg(16)->Arg(20)->Arg(1000)->Unit(benchmark::kMillisecond);

// Each iteration looks up 100 names that differ from their files by case.
void CaseMismatchInABigFolder(benchmark::State& state) {
  const fs::path dir = benchFolder("big");
  fs::create_directories(dir / "Bmp");
  for (int i = 0; i < state.range(0); ++i) std::ofstream(dir / "Bmp" / ("f" + std::to_string(i) + ".bmp"));
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i)
      benchmark::DoNotOptimize(platform::resolvePath((dir / ("BMP/F" + std::to_string(i) + ".BMP")).string()));
  }
  fs::remove_all(dir);
}
BENCHMARK(CaseMismatchInABigFolder)->Arg(100)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
