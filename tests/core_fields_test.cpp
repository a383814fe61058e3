#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "core/fields.h"
#include "core/game_state.h"

namespace {

class FieldRegistry : public testing::Test {
 protected:
  void SetUp() override { resetGameState(); }
};

TEST_F(FieldRegistry, NamesAreUniqueAndAddressesLieInTheBlock) {
  std::set<std::string> names;
  const auto* begin = reinterpret_cast<const char*>(&g);
  const auto* end = begin + sizeof(GameState);
  for (const FieldInfo& f : allFields()) {
    EXPECT_TRUE(names.insert(f.name).second) << f.name;
    const auto* p = static_cast<const char*>(f.address);
    EXPECT_TRUE(p >= begin && p < end) << f.name;
    EXPECT_EQ(&f, findField(f.name));
  }
}

TEST_F(FieldRegistry, TypesFollowTheBlock) {
  struct Case {
    const char* name;
    FieldType type;
    const void* address;
  } cases[] = {
      {"score", FieldType::Int, &g.score},
      {"menuCursor", FieldType::Float, &g.menuCursor},
      {"sndShot", FieldType::Byte, &g.sndShot},
      {"sndCharge", FieldType::Int, &g.sndCharge},
      {"qpcFrequency", FieldType::Int64, &g.qpcFrequency},
      {"qpcTicksPerFrame", FieldType::Uint32, &g.qpcTicksPerFrame},
      {"maxStartStage", FieldType::Int, &g.systemRecord.maxStartStage},
  };
  for (const Case& c : cases) {
    const FieldInfo* f = findField(c.name);
    ASSERT_NE(nullptr, f) << c.name;
    EXPECT_EQ(c.type, f->type) << c.name;
    EXPECT_EQ(c.address, f->address) << c.name;
  }
}

TEST_F(FieldRegistry, UnknownNamesAndTablesAreNotFound) {
  EXPECT_EQ(nullptr, findField("noSuchField"));
  EXPECT_EQ(nullptr, findField("enemyType"));  // arrays are not scalars
  EXPECT_EQ(nullptr, findField("Score"));
  EXPECT_EQ(nullptr, findField(""));
  EXPECT_EQ(nullptr, findField(nullptr));
}

TEST_F(FieldRegistry, SetAndReadBack) {
  struct Case {
    const char* name;
    const char* text;
    const char* json;
  } cases[] = {
      {"score", "-123456", "-123456"},
      {"score", "2147483647", "2147483647"},
      {"menuCursor", "-2.5", "-2.5"},
      {"menuCursor", "0.1", "0.100000001"},
      {"menuCursor", "1e-3", "0.00100000005"},
      {"sndShot", "1", "1"},
      {"sndShot", "255", "255"},
      {"qpcFrequency", "10000000000", "10000000000"},
      {"qpcTicksPerFrame", "4294967295", "4294967295"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << "=" << c.text);
    const FieldInfo* f = findField(c.name);
    ASSERT_NE(nullptr, f);
    EXPECT_TRUE(setFieldFromString(*f, c.text));
    EXPECT_EQ(c.json, fieldToJson(*f));
  }
  EXPECT_EQ(2147483647, g.score);
  EXPECT_EQ(255, g.sndShot);
}

TEST_F(FieldRegistry, FloatTextReadsBackToTheSameBits) {
  const FieldInfo* f = findField("playerX");
  ASSERT_NE(nullptr, f);
  const float values[] = {0.1f, -7.5f, 1.0f / 3.0f, 3.4028235e38f, 1.4e-45f, -0.0f};
  for (float v : values) {
    g.playerX = v;
    const std::string text = fieldToJson(*f);
    g.playerX = 12345.0f;
    ASSERT_TRUE(setFieldFromString(*f, text)) << text;
    EXPECT_EQ(0, std::memcmp(&v, &g.playerX, sizeof v)) << text;
  }
}

TEST_F(FieldRegistry, BadTextIsRefusedAndLeavesTheField) {
  struct Case {
    const char* name;
    const char* text;
  } cases[] = {
      {"score", ""},          {"score", "12abc"},      {"score", "2147483648"},
      {"score", " 5"},        {"score", "1.5"},        {"sndShot", "256"},
      {"sndShot", "-1"},      {"qpcTicksPerFrame", "-1"}, {"qpcTicksPerFrame", "4294967296"},
      {"menuCursor", "abc"},  {"menuCursor", "1e40"},  {"menuCursor", "2.5x"},
      {"qpcFrequency", "99999999999999999999"},
  };
  g.score = 7;
  g.sndShot = 3;
  g.qpcTicksPerFrame = 9;
  g.menuCursor = 1.25f;
  g.qpcFrequency = 11;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << "='" << c.text << "'");
    const FieldInfo* f = findField(c.name);
    ASSERT_NE(nullptr, f);
    EXPECT_FALSE(setFieldFromString(*f, c.text));
  }
  EXPECT_EQ(7, g.score);
  EXPECT_EQ(3, g.sndShot);
  EXPECT_EQ(9u, g.qpcTicksPerFrame);
  EXPECT_EQ(1.25f, g.menuCursor);
  EXPECT_EQ(11, g.qpcFrequency);
}

TEST_F(FieldRegistry, NonFiniteFloatIsJsonNull) {
  g.scoreFactor = std::strtof("inf", nullptr);
  EXPECT_EQ("null", fieldToJson(*findField("scoreFactor")));
}

TEST(GameStateReset, ZeroExceptTicksPerFrame) {
  // Dirty scalars, tables, records and a model record, then reset.
  for (const FieldInfo& f : allFields()) ASSERT_TRUE(setFieldFromString(f, "3")) << f.name;
  g.enemyType[39] = 5;
  g.bulletKind[kBulletSlots - 1] = 4;
  g.bulletLinks[511].params[9].f = 1.5f;
  g.effectKind[59] = 1;
  g.shotKind[511] = 2;
  g.scoreRanking[19].reserved[3] = 8;
  g.keyboardState[255] = 0x80;
  g.meshTurret[19].numMaterials = 2;
  g.meshTurret[19].materials.resize(2);
  g.texLetter[34] = reinterpret_cast<platform::Texture*>(&g);

  resetGameState();

  for (const FieldInfo& f : allFields()) {
    const std::string expected = std::string(f.name) == "qpcTicksPerFrame" ? "16" : "0";
    EXPECT_EQ(expected, fieldToJson(f)) << f.name;
  }
  EXPECT_EQ(0, g.enemyType[39]);
  EXPECT_EQ(0, g.bulletKind[kBulletSlots - 1]);
  EXPECT_EQ(0.0f, g.bulletLinks[511].params[9].f);
  EXPECT_EQ(0, g.effectKind[59]);
  EXPECT_EQ(0, g.shotKind[511]);
  EXPECT_EQ(0, g.scoreRanking[19].reserved[3]);
  EXPECT_EQ(0, g.keyboardState[255]);
  EXPECT_EQ(0u, g.meshTurret[19].numMaterials);
  EXPECT_TRUE(g.meshTurret[19].materials.empty());
  EXPECT_EQ(nullptr, g.meshTurret[19].mesh);
  EXPECT_EQ(nullptr, g.texLetter[34]);
  EXPECT_EQ(nullptr, g.d3dDevice);
}

TEST(GameStateReset, StartValues) {
  resetGameState();
  g.systemRecord.maxStartStage = 1;  // as read from a fresh save file
  g.score = 500;                     // not a start value: left alone
  setStartValues();
  EXPECT_EQ(0, g.difficulty);
  EXPECT_EQ(1, g.selectedShip);
  EXPECT_EQ(0, g.hitCount);
  EXPECT_EQ(0, g.optionShotButton);
  EXPECT_EQ(1, g.optionPowerShotButton);
  EXPECT_EQ(2, g.optionBombButton);
  EXPECT_EQ(0, g.shotButton);
  EXPECT_EQ(1, g.powerShotButton);
  EXPECT_EQ(2, g.bombButton);
  EXPECT_EQ(-2.5f, g.menuCursor);
  EXPECT_EQ(5, g.systemRecord.maxStartStage);
  EXPECT_EQ(0, g.gameMode);
  EXPECT_EQ(1, g.skyBoxOn);
  EXPECT_EQ(1, g.bombEnabled);
  EXPECT_EQ(0, g.chargeGauge);
  EXPECT_EQ(3, g.playerStock);
  EXPECT_EQ(2, g.bombStock);
  EXPECT_EQ(1, g.optionStartStage);
  EXPECT_EQ(1, g.startStage);
  EXPECT_EQ(500, g.score);
  EXPECT_EQ(16u, g.qpcTicksPerFrame);
}

}  // namespace
