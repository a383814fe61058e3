// Writes the whole stand-in data tree. The file lists come from the game's
// own tables, so the generator and the game cannot disagree on a name.
#pragma once

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "director/texture_sets.h"
#include "frame/sound_table.h"
#include "render/letter_table.h"
#include "render/model_table.h"
#include "tools/testdata/models.h"
#include "tools/testdata/picture.h"
#include "tools/testdata/pictures.h"
#include "tools/testdata/sound.h"
#include "tools/testdata/xfile.h"

namespace testdata {

// Every picture path the game loads: screens, stage starts, letters, the
// vortex, and the model textures our models name.
inline std::vector<std::string> picturePaths() {
  // Paths come out in table order and may repeat; generate() writes each of them once.
  std::vector<std::string> paths;
  auto addSet = [&](const TextureSet& set) {
    for (int i = 0; i < set.count; ++i) paths.push_back(set.rows[i].path);
  };
  addSet(kTitleTextures);
  addSet(kRankingTextures);
  addSet(kOptionsTextures);
  addSet(kShipSelectTextures);
  addSet(kDigitTextures);
  addSet(kStageTextures);
  paths.push_back(kStageScoreLabel.path);
  paths.push_back(kStageHitCountLabel.path);
  addSet(kStageTexturesTail);
  paths.push_back(kStage5Label.path);
  for (const TextureSet& set : kPlayerShotTextures) addSet(set);
  for (const char* letter : kLetterFiles) paths.push_back(letter);
  paths.push_back(kVortexPicture);
  paths.push_back(modelTexturePath());
  paths.push_back(laserTexturePath());
  return paths;
}

inline std::vector<std::string> modelPaths() {
  std::vector<std::string> paths;
  for (const ModelFile& model : kModelFiles) paths.push_back(model.path);
  return paths;
}

inline std::vector<std::string> soundPaths() {
  std::vector<std::string> paths;
  // Follows the load order, so a sound whose segment is not in that list gets no file.
  for (int segment : kSoundLoadOrder) paths.push_back(soundBySegment(segment).file);
  return paths;
}

inline bool writeFile(const std::filesystem::path& file, const void* data, size_t size) {
  std::error_code ec;
  // The error is not looked at here, because fopen then fails on the missing folder and that is
  // reported.
  std::filesystem::create_directories(file.parent_path(), ec);
  FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(data, 1, size, f) == size;
  // fclose stands first so that it runs even after a short write. Its result counts too, as
  // buffered bytes may go out only at that point.
  return std::fclose(f) == 0 && ok;
}

// Writes the tree under dir; returns false and names the file that failed.
inline bool generate(const std::string& dir, std::string* failed) {
  // The first failure ends the run and leaves the files written so far in place. Paths are taken
  // as UTF-8, which u8path converts to the platform's own form.
  const std::filesystem::path root = std::filesystem::u8path(dir);
  std::set<std::string> done;  // several screens share pictures
  auto put = [&](const std::string& rel, const std::vector<uint8_t>& bytes) {
    // A repeated path counts as success and is not written again, so the first content put under a
    // name stays.
    if (!done.insert(rel).second) return true;
    if (writeFile(root / std::filesystem::u8path(rel), bytes.data(), bytes.size())) return true;
    if (failed) *failed = rel;
    return false;
  };

  for (const std::string& path : picturePaths()) {
    const Canvas img = makePicture(path);
    const bool dds = endsWith(path, ".dds");
    if (!put(path, dds ? encodeDds(img) : encodeBmp(img))) return false;
  }
  for (const std::string& path : modelPaths()) {
    const MeshBuilder mesh = modelFor(path);
    std::string name;
    // The name goes into identifiers in the model file, such as ziki1_material0, so other
    // characters become '_': "a-b" gives "a_b". The cast keeps the argument valid for isalnum,
    // since a byte of a UTF-8 name may be negative as a char.
    for (char ch : baseName(path)) name += (std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_');
    if (writesBinaryX(path)) {
      if (!put(path, encodeBinaryX(mesh, name))) return false;
    } else {
      const std::string text = encodeTextX(mesh, name);
      if (!put(path, std::vector<uint8_t>(text.begin(), text.end()))) return false;
    }
  }
  for (const std::string& path : soundPaths()) {
    if (!put(path, encodeWav(makeSound(path)))) return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(root / "Save", ec);
  // create_directories returns false for a folder that already exists, so the error code decides
  // instead. A second run over the same tree can then succeed.
  if (ec) {
    if (failed) *failed = "Save/";
    return false;
  }
  return true;
}

}  // namespace testdata
