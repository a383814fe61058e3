// The stand-in data set: generated into a temp folder, then read back through
// the game's own file tables and loaders.
#include <gtest/gtest.h>

#include <assimp/Importer.hpp>
#include <assimp/scene.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "director/texture_sets.h"
#include "frame/sound_table.h"
#include "platform/d3dx.h"
#include "platform/platform.h"
#include "render/letter_table.h"
#include "render/model_table.h"
#include "tests/support/paths.h"
#include "tools/testdata/generate.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes exactly as they are on disk. A file that cannot be opened gives an
// empty string, so it is the caller's checks on content or size that fail.
std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// FNV-1a over every file's relative path and bytes, in sorted path order.
uint64_t hashTree(const std::string& dir) {
  std::vector<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(fs::u8path(dir))) {
    // Folders are listed too, marked by a trailing slash, so an empty one such as Save still
    // counts in the hash.
    files.push_back(fs::relative(e.path(), fs::u8path(dir)).u8string() + (e.is_directory() ? "/" : ""));
  }
  // Directory iteration has no fixed order; without the sort, two equal trees could hash
  // differently.
  std::sort(files.begin(), files.end());
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](const std::string& s) {
    // The multiplication after each xor makes the order of bytes matter. Reading them as unsigned
    // char keeps values from 0x80 up from being sign-extended into the high bits of h.
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  };
  for (const std::string& f : files) {
    mix(f);
    if (f.back() != '/') mix(readAll(fs::u8path(dir) / fs::u8path(f)));
  }
  return h;
}

// Generates the data set once and shares it between the tests of the suite. A test that adds a
// file must remove it again, because GeneratingAgainGivesTheSameBytes hashes the whole folder.
class TestData : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new std::string(testsupport::makeTempDir("testdata"));
    std::string failed;
    // The result is only stored here; SetUp asserts it, so each test fails with the name of the
    // file that stopped the generator.
    ok_ = testdata::generate(*dir_, &failed);
    failed_ = new std::string(failed);
  }
  // Frees the strings only. The folder itself stays until makeTempDir's list is cleared at exit.
  static void TearDownTestSuite() {
    delete dir_;
    delete failed_;
  }
  void SetUp() override { ASSERT_TRUE(ok_) << "generator failed on " << *failed_; }

  static std::string at(const std::string& rel) { return *dir_ + "/" + rel; }

  static std::string* dir_;
  static std::string* failed_;
  static bool ok_;
};
std::string* TestData::dir_ = nullptr;
std::string* TestData::failed_ = nullptr;
bool TestData::ok_ = false;

// Owns the mesh it loads. Copying is deleted because two destructors would release the same
// pointer. Load once per object, since only the pointer held last is released.
struct LoadedModel {
  platform::Mesh* mesh = nullptr;
  std::vector<platform::XMaterial> materials;
  LoadedModel() = default;
  LoadedModel(const LoadedModel&) = delete;
  LoadedModel& operator=(const LoadedModel&) = delete;
  ~LoadedModel() { platform::releaseMesh(nullptr, mesh); }
  bool load(const std::string& path) { return platform::loadMeshFromX(path.c_str(), &mesh, &materials); }
};

TEST_F(TestData, EveryModelOfTheTableLoadsWithFacesAndMaterials) {
  // A set, so a texture shared by several models is decoded only once below.
  std::set<std::string> textures;
  for (const ModelFile& row : kModelFiles) {
    SCOPED_TRACE(row.path);
    LoadedModel m;
    // An ASSERT, because the following lines dereference the mesh.
    ASSERT_TRUE(m.load(at(row.path)));
    EXPECT_GT(m.mesh->indices.size(), 0u);
    ASSERT_FALSE(m.materials.empty());
    // Attributes are indices into materials, so the largest one allowed is the size minus one.
    for (uint32_t id : m.mesh->attributes) EXPECT_LT(id, m.materials.size());
    for (const auto& mat : m.materials) {
      if (!mat.textureFilename.empty()) textures.insert(mat.textureFilename);
    }
  }
  // Model textures are named relative to the working directory, as the game
  // loads them.
  ASSERT_FALSE(textures.empty());
  for (const std::string& t : textures) {
    SCOPED_TRACE(t);
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(t.rfind("Xファイルテクスチャー/", 0), 0u);
    platform::Image img;
    EXPECT_TRUE(platform::loadImageFile(at(t), img));
  }
}

// Where a model's extreme points end up on screen after the game's upright
// turn (RotationX 90 degrees, which every ship and enemy matrix starts with).
struct ScreenExtent {
  // The extremes start far outside any model, so the first vertex replaces both. halfWidth is the
  // largest distance from the centre line, so a lopsided model is measured on its wider side.
  float halfWidth = 0, top = -1e9f, bottom = 1e9f, xAtTop = 0;
};

// Projects each vertex through the first two columns of the turn. In the D3DX convention y becomes
// -z, so a vertex at (0, 0, -2) ends up 2 units up the screen: a model's nose lies towards
// negative z.
ScreenExtent uprightExtent(const platform::Mesh& mesh) {
  platform::Matrix up;
  platform::matrixRotationX(&up, 1.5707964f);
  ScreenExtent e;
  for (const platform::MeshVertex& v : mesh.vertices) {
    const float x = v.x * up.m[0][0] + v.y * up.m[1][0] + v.z * up.m[2][0];
    const float y = v.x * up.m[0][1] + v.y * up.m[1][1] + v.z * up.m[2][1];
    e.halfWidth = std::max(e.halfWidth, std::fabs(x));
    // The comparison is strict, so among equally high vertices the first one sets xAtTop. A blunt
    // nose would report the x of one corner and not its centre.
    if (y > e.top) {
      e.top = y;
      e.xAtTop = x;
    }
    e.bottom = std::min(e.bottom, y);
  }
  return e;
}

TEST_F(TestData, ShipsPointUpTheScreenAtTheirDrawnSize) {
  const struct {
    const char* path;
    float scaleY;  // the ship transform's y scale after the upright turn
  } kShips[] = {{"Xfile/ziki1.X", 0.8f}, {"Xfile/ziki2.X", 0.9f}, {"Xfile/ziki3.X", 0.8f}};
  for (const auto& ship : kShips) {
    SCOPED_TRACE(ship.path);
    LoadedModel m;
    ASSERT_TRUE(m.load(at(ship.path)));
    const ScreenExtent e = uprightExtent(*m.mesh);
    // Nose on the centre line and further forward than the tail is back.
    EXPECT_NEAR(e.xAtTop, 0.0f, 0.01f);
    // -e.bottom is the tail's distance behind the origin. A top of 0.5 with a bottom of -0.4
    // passes, as 0.5 > 0.4; the scale would multiply both sides alike, so it is left out.
    EXPECT_GT(e.top, -e.bottom);
    // The full length from tail to nose, as drawn: 1.0 in the model at scale 0.8 gives 0.8, inside
    // the limits below.
    const float length = (e.top - e.bottom) * ship.scaleY;
    EXPECT_GT(length, 0.4f);
    EXPECT_LT(length, 1.0f);
  }
}

TEST_F(TestData, EnemiesFaceAlongTheirHeadingAndMatchTheirHitCircles) {
  // Enemy, draw scale (x), hit radius: the drawn half width should be of the
  // order of the radius so that what is seen is what can be hit.
  const struct {
    const char* path;
    float scale;
    float radius;
  } kEnemies[] = {
      {"Xfile/teki1.X", 0.7f, 0.5f},  {"Xfile/teki3.X", 0.8f, 0.8f},  {"Xfile/teki4.X", 2.6f, 2.6f},
      {"Xfile/teki6.X", 1.7f, 1.4f},  {"Xfile/teki7.X", 2.7f, 2.0f},  {"Xfile/teki8.X", 1.4f, 1.4f},
      {"Xfile/boss3/boss3.X", 4.0f, 1.5f}, {"Xfile/boss4/boss4.X", 6.0f, 2.0f},
  };
  for (const auto& enemy : kEnemies) {
    SCOPED_TRACE(enemy.path);
    LoadedModel m;
    ASSERT_TRUE(m.load(at(enemy.path)));
    const ScreenExtent e = uprightExtent(*m.mesh);
    // At rotation 0 the nose points along heading 0 (up the screen).
    EXPECT_GE(e.top, -e.bottom - 1e-4f);
    // For teki1 the radius 0.5 allows 0.3 to 1.5, so at scale 0.7 the model's own half width must
    // lie between about 0.43 and 2.14.
    const float drawn = e.halfWidth * enemy.scale;
    EXPECT_GT(drawn, enemy.radius * 0.6f);
    EXPECT_LT(drawn, enemy.radius * 3.0f);
  }
}

TEST_F(TestData, BinaryModelHoldsTheSameMeshAsItsTextForm) {
  const std::string path = "Xfile/tamaX1.X";
  const std::string bytes = readAll(fs::u8path(at(path)));
  // The header names the binary form with 32-bit floats. Without this check a text file here would
  // make the comparison below one of text with text.
  ASSERT_EQ(bytes.substr(0, 16), "xof 0302bin 0032");

  // assimp itself reads the token stream.
  Assimp::Importer importer;
  // The importer owns the scene and frees it with itself, so the pointer must not be deleted.
  // Flags of 0 ask for no post-processing.
  const aiScene* scene = importer.ReadFile(at(path), 0);
  ASSERT_NE(scene, nullptr) << importer.GetErrorString();
  ASSERT_GE(scene->mNumMeshes, 1u);

  // Built anew from the same path, so the text form describes the model the generator was asked
  // for.
  const testdata::MeshBuilder built = testdata::modelFor(path);
  const std::string text = testdata::encodeTextX(built, "tamaX1");
  const std::string textPath = at("tamaX1_text.X");
  // The unnamed stream closes at the end of this statement, so the file is complete before it is
  // loaded.
  std::ofstream(fs::u8path(textPath), std::ios::binary) << text;

  LoadedModel bin, txt;
  ASSERT_TRUE(bin.load(at(path)));
  ASSERT_TRUE(txt.load(textPath));
  fs::remove(fs::u8path(textPath));
  // The sizes are asserted first because the loops below index both models by the binary one's
  // count.
  ASSERT_EQ(bin.mesh->vertices.size(), txt.mesh->vertices.size());
  EXPECT_EQ(bin.mesh->indices, txt.mesh->indices);
  EXPECT_EQ(bin.mesh->attributes, txt.mesh->attributes);
  ASSERT_EQ(bin.materials.size(), txt.materials.size());
  for (size_t i = 0; i < bin.mesh->vertices.size(); ++i) {
    // Coordinates get a tolerance, unlike the indices above, because the text form carries them as
    // decimal numbers.
    EXPECT_NEAR(bin.mesh->vertices[i].x, txt.mesh->vertices[i].x, 1e-5f);
    EXPECT_NEAR(bin.mesh->vertices[i].y, txt.mesh->vertices[i].y, 1e-5f);
    EXPECT_NEAR(bin.mesh->vertices[i].z, txt.mesh->vertices[i].z, 1e-5f);
  }
  for (size_t i = 0; i < bin.materials.size(); ++i) {
    EXPECT_NEAR(bin.materials[i].material.diffuse.r, txt.materials[i].material.diffuse.r, 1e-5f);
    EXPECT_NEAR(bin.materials[i].material.diffuse.a, txt.materials[i].material.diffuse.a, 1e-5f);
  }
}

TEST_F(TestData, BinaryModelKeepsATextureName) {
  // The string token's length and terminator: a texture named in binary form
  // comes back whole.
  testdata::MeshBuilder m;
  m.box({0, 0, 0}, {0.5f, 0.5f, 0.5f}, m.paint({1, 0, 0}, "Xファイルテクスチャー/plate.bmp"));
  const std::vector<uint8_t> bytes = testdata::encodeBinaryX(m, "cube");
  const std::string path = at("cube_bin.X");
  ASSERT_TRUE(testdata::writeFile(fs::u8path(path), bytes.data(), bytes.size()));
  LoadedModel loaded;
  ASSERT_TRUE(loaded.load(path));
  fs::remove(fs::u8path(path));
  // A box has six sides of two triangles with three indices each: 6 x 2 x 3 = 36.
  EXPECT_EQ(loaded.mesh->indices.size(), 36u);
  ASSERT_FALSE(loaded.materials.empty());
  EXPECT_EQ(loaded.materials[0].textureFilename, "Xファイルテクスチャー/plate.bmp");
}

// Decodes one picture through the game's loader, then checks its raw signature. file is the path
// on disk, and rel the table's own name, which labels failures and whose ending picks the format.
// A failed ASSERT leaves only this helper, so the caller's loop goes on to the next picture.
void expectPicture(const std::string& file, const std::string& rel) {
  SCOPED_TRACE(rel);
  platform::Image img;
  ASSERT_TRUE(platform::loadImageFile(file, img));
  ASSERT_GT(img.width, 0);
  ASSERT_GT(img.height, 0);
  // Something is drawn: no picture of the set is plain black.
  const bool drawn = std::any_of(img.pixels.begin(), img.pixels.end(),
                                 [](uint32_t p) { return (p & 0x00FFFFFFu) != 0; });
  // Alpha is masked off in the search, so opaque black, 0xFF000000, counts as nothing drawn.
  EXPECT_TRUE(drawn);
  const std::string bytes = readAll(fs::u8path(file));
  // The length check keeps size() - 4 from wrapping below zero. The match is case-sensitive, and
  // every name without this ending is held to the BMP signature.
  if (rel.size() > 4 && rel.compare(rel.size() - 4, 4, ".dds") == 0) {
    ASSERT_EQ(bytes.substr(0, 4), "DDS ");
    // Sprites carry an alpha edge: opaque inside, partly covered at the rim.
    const bool partial = std::any_of(img.pixels.begin(), img.pixels.end(), [](uint32_t p) {
      const uint32_t a = p >> 24;
      return a > 0 && a < 255;
    });
    EXPECT_TRUE(partial);
  } else {
    ASSERT_EQ(bytes.substr(0, 2), "BM");
  }
}

TEST_F(TestData, EveryPictureOfTheScreenAndStageTablesDecodes) {
  std::vector<const TextureSet*> sets = {&kTitleTextures,  &kRankingTextures,  &kOptionsTextures,
                                         &kShipSelectTextures, &kDigitTextures, &kStageTextures,
                                         &kStageTexturesTail};
  // The player's shots are an array of sets, so each is added to the list on its own.
  for (const TextureSet& s : kPlayerShotTextures) sets.push_back(&s);
  for (const TextureSet* set : sets) {
    // An empty set would otherwise slip through the loop without a single check.
    ASSERT_GT(set->count, 0);
    for (int i = 0; i < set->count; ++i) expectPicture(at(set->rows[i].path), set->rows[i].path);
  }
  for (const TextureFile* one : {&kStageScoreLabel, &kStageHitCountLabel, &kStage5Label}) {
    expectPicture(at(one->path), one->path);
  }
  for (const char* letter : kLetterFiles) expectPicture(at(letter), letter);
  expectPicture(at(kVortexPicture), kVortexPicture);
}

TEST_F(TestData, TreeHasTheGamesFoldersUnderTheirExactNames) {
  // Dds and dds are both listed because a case-sensitive file system keeps them as two folders.
  for (const char* folder : {"Bmp/文字", "爆発", "Xファイルテクスチャー", "Dds", "dds", "Wave", "Xfile/boss5",
                             "Xfile/part"}) {
    EXPECT_TRUE(fs::is_directory(fs::u8path(at(folder)))) << folder;
  }
  // An ASSERT, because is_empty throws when the folder does not exist.
  ASSERT_TRUE(fs::is_directory(fs::u8path(at("Save"))));
  EXPECT_TRUE(fs::is_empty(fs::u8path(at("Save"))));
  // Half-width katakana and the full-width digit stay as the game spells them.
  EXPECT_TRUE(fs::exists(fs::u8path(at("Dds/ﾚｰｻﾞｰ先端.dds"))));
  EXPECT_TRUE(fs::exists(fs::u8path(at("Bmp/メーター１.bmp"))));
  EXPECT_TRUE(fs::exists(fs::u8path(at("dds/mozi_kakeru6.dds"))));
}

TEST_F(TestData, ExplosionFlipBooksGrowAndFade) {
  // Returns how many pixels are lit and hands back the brightest level through the pointer. It
  // returns a value, so it has to use EXPECT: ASSERT compiles only where the function returns
  // void.
  auto coverage = [&](const std::string& rel, float* brightness) {
    platform::Image img;
    EXPECT_TRUE(platform::loadImageFile(at(rel), img)) << rel;
    int lit = 0;
    uint32_t peak = 0;
    for (uint32_t p : img.pixels) {
      // The strongest of the three channels counts, so pure red, 0x00FF0000, is as bright as white
      // at 255.
      const uint32_t level = std::max({(p >> 16) & 255u, (p >> 8) & 255u, p & 255u});
      // Levels up to 8 pass for black, so near-black pixels do not add to the area.
      if (level > 8) ++lit;
      peak = std::max(peak, level);
    }
    *brightness = float(peak);
    return lit;
  };
  const struct {
    const char* first;
    const char* last;
  } kBooks[] = {{"爆発/爆発1.1.bmp", "爆発/爆発1.20.bmp"}, {"爆発/爆発2.1.bmp", "爆発/爆発2.16.bmp"}};
  for (const auto& book : kBooks) {
    float firstPeak = 0, lastPeak = 0;
    const int first = coverage(book.first, &firstPeak);
    const int last = coverage(book.last, &lastPeak);
    // Growth is a larger lit area and fading a lower peak. Only the first and last pictures are
    // compared, so those between them may vary.
    EXPECT_GT(last, first) << book.first;
    EXPECT_LT(lastPeak, firstPeak) << book.first;
  }
}

struct WavInfo {
  uint16_t format = 0, channels = 0, bits = 0;
  uint32_t rate = 0, dataBytes = 0;
};

// Reads the plain 44-byte WAV layout, with the format chunk at byte 12 and the data chunk at byte
// 36. An unexpected header leaves every field at 0, and another chunk in front of the data leaves
// dataBytes at 0, so the caller's checks fail.
WavInfo readWav(const std::string& bytes) {
  // Little-endian. Going through uint8_t prevents sign extension: the bytes 22 56 give 0x5622,
  // which is 22050.
  auto u16 = [&](size_t o) { return uint16_t(uint8_t(bytes[o]) | uint8_t(bytes[o + 1]) << 8); };
  auto u32 = [&](size_t o) { return uint32_t(u16(o)) | uint32_t(u16(o + 2)) << 16; };
  WavInfo w;
  // The size test comes first, so the furthest read, bytes 40 to 43, stays inside the string.
  if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 8, "WAVEfmt ") != 0) return w;
  w.format = u16(20);
  w.channels = u16(22);
  w.rate = u32(24);
  w.bits = u16(34);
  if (bytes.compare(36, 4, "data") == 0) w.dataBytes = u32(40);
  return w;
}

TEST_F(TestData, EverySoundLoadsAsShortPcm) {
  // The platform starts before the audio and stops after it. The loop between them uses only
  // EXPECT, so a bad sound cannot return early and skip the closing calls.
  ASSERT_TRUE(platform::initPlatform(platform::Backend::Headless));
  platform::audioInit();
  std::set<int> segments;
  for (int segment : kSoundLoadOrder) {
    const SoundEntry& sound = soundBySegment(segment);
    SCOPED_TRACE(sound.file);
    EXPECT_EQ(sound.segment, segment);
    segments.insert(segment);
    platform::SoundSegment* loaded = platform::loadSegment(at(sound.file).c_str());
    EXPECT_NE(loaded, nullptr);
    if (loaded) platform::releaseSegment(loaded);

    const std::string bytes = readAll(fs::u8path(at(sound.file)));
    const WavInfo w = readWav(bytes);
    EXPECT_EQ(w.format, 1);
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.bits, 16);
    EXPECT_EQ(w.rate, 22050u);
    // The header and the samples must make up the whole file, with nothing cut off or trailing.
    EXPECT_EQ(size_t(w.dataBytes) + 44, bytes.size());
    // Mono 16-bit samples take 2 bytes each, so 44100 bytes last one second and the half-second
    // limit below falls at 22050 bytes.
    const float seconds = float(w.dataBytes) / (2.0f * 22050.0f);
    EXPECT_GT(seconds, 0.02f);
    if (std::string(sound.file) == "Wave/tame.wav") {
      EXPECT_GT(seconds, 0.5f);
    } else {
      EXPECT_LT(seconds, 0.5f);
    }
  }
  EXPECT_EQ(segments.size(), 15u);  // the load order names every segment once
  platform::audioCloseDown();
  platform::shutDownPlatform();
}

TEST_F(TestData, GeneratingAgainGivesTheSameBytes) {
  const std::string again = testsupport::makeTempDir("testdata_again");
  std::string failed;
  ASSERT_TRUE(testdata::generate(again, &failed)) << failed;
  // The hash takes in relative paths only, so the different names of the two temp folders do not
  // affect it.
  EXPECT_EQ(hashTree(again), hashTree(*dir_));
}

// A plain TEST with a folder of its own, so the tree shared by the suite is left alone.
TEST(TestDataGenerator, ReportsTheFileItCouldNotWrite) {
  const std::string dir = testsupport::makeTempDir("testdata_blocked");
  // A plain file where the Bmp folder should go.
  std::ofstream(fs::u8path(dir + "/Bmp")) << "in the way";
  std::string failed;
  EXPECT_FALSE(testdata::generate(dir, &failed));
  // The reported name is relative to the output folder and must lie under the blocked one.
  EXPECT_EQ(failed.rfind("Bmp/", 0), 0u) << failed;
}

TEST(GameFileTables, StartUpOrderAndSlotsHoldTogether) {
  // Every record gets one file and every file one record.
  std::set<const MeshRecord*> records;
  // Sets drop duplicates, so a size equal to the row count proves that no record and no path
  // occurs twice.
  std::set<std::string> paths;
  for (const ModelFile& row : kModelFiles) {
    records.insert(row.record);
    paths.insert(row.path);
  }
  EXPECT_EQ(records.size(), size_t(kModelFileCount));
  EXPECT_EQ(paths.size(), size_t(kModelFileCount));
  // The vortex goes in between boss 2's last model and boss 3's body.
  EXPECT_EQ(kModelFiles[kVortexLoadAfter].record, &g.meshBoss2Part3);
  // Checking the rows on both sides makes a model inserted or moved around this point fail here
  // unless the index moves with it.
  EXPECT_EQ(kModelFiles[kVortexLoadAfter + 1].record, &g.meshBoss3);
  // Only turrets 0..6 are loaded.
  EXPECT_EQ(records.count(&g.meshTurret[6]), 1u);
  EXPECT_EQ(records.count(&g.meshTurret[7]), 0u);

  // The charge request is the one int flag; every other sound has its byte.
  int intRequests = 0;
  // The comparison adds 1 for each entry without a flag pointer and 0 for the others.
  for (const SoundEntry& s : kStageSounds) intRequests += s.flag == nullptr;
  EXPECT_EQ(intRequests, 1);
  EXPECT_EQ(kOptionRefusedSound.flag, &g.sndOptionRefused);

  // A screen's rows go to distinct slots.
  for (const TextureSet* set : {&kTitleTextures, &kRankingTextures, &kOptionsTextures, &kShipSelectTextures,
                                &kStageTextures, &kStageTexturesTail}) {
    // A new set for each screen: two rows of one screen must not load into the same texture
    // pointer, but different screens may share one.
    std::set<platform::Texture**> slots;
    for (int i = 0; i < set->count; ++i) slots.insert(set->rows[i].slot);
    EXPECT_EQ(slots.size(), size_t(set->count));
  }
}

}  // namespace
