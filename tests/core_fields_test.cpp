/*
 * Checks the registry that reaches members of the global game state by name and reads or writes
 * them as text. Scalars are found with findField, while lookupField also takes dotted names of
 * table entries, such as bulletLinks.5.params.9, and fills in a FieldInfo with name, type and
 * address. Setting, checking and printing then work on that FieldInfo in the same way for both
 * kinds. The sweeping tests build names and addresses from the column descriptions and compare
 * them with the real layout of g. The last tests cover what a reset clears and which start values
 * are then set.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/fields.h"
#include "core/game_state.h"

namespace {

class FieldRegistry : public testing::Test {
 protected:
  // The tests write to the global block through its fields, and some of them expect untouched
  // neighbours to be zero, so each one starts from a reset.
  void SetUp() override { resetGameState(); }
};

TEST_F(FieldRegistry, NamesAreUniqueAndAddressesLieInTheBlock) {
  std::set<std::string> names;
  // Byte pointers let one range check serve fields of every type; end is one past the block.
  const auto* begin = reinterpret_cast<const char*>(&g);
  const auto* end = begin + sizeof(GameState);
  for (const FieldInfo& f : allFields()) {
    EXPECT_TRUE(names.insert(f.name).second) << f.name;
    const auto* p = static_cast<const char*>(f.address);
    EXPECT_TRUE(p >= begin && p < end) << f.name;
    // The pointers are compared, not the contents, so findField must return the very element that
    // allFields lists, not a copy of it.
    EXPECT_EQ(&f, findField(f.name.c_str()));
  }
}

TEST_F(FieldRegistry, TypesFollowTheBlock) {
  // The rows cover each of the types used for scalars here. The last one shows that a member
  // nested in systemRecord is registered under its bare name.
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
  // Matching is case-sensitive, and a null name must be answered like an unknown one, without
  // being read.
  EXPECT_EQ(nullptr, findField("Score"));
  EXPECT_EQ(nullptr, findField(""));
  EXPECT_EQ(nullptr, findField(nullptr));
}

TEST_F(FieldRegistry, SetAndReadBack) {
  // Floats are printed with up to nine significant digits, which is enough to get the same float
  // back. So 0.1, stored as the nearest float, prints as 0.100000001, while -2.5 is exact and
  // stays short.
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
  // Both fields were set twice by the loop, so the later text is the one that remains.
  EXPECT_EQ(2147483647, g.score);
  EXPECT_EQ(255, g.sndShot);
}

TEST_F(FieldRegistry, FloatTextReadsBackToTheSameBits) {
  const FieldInfo* f = findField("playerX");
  ASSERT_NE(nullptr, f);
  // Includes the largest finite float, the smallest subnormal (1.4e-45) and negative zero, which
  // are the values most easily lost on the way through text.
  const float values[] = {0.1f, -7.5f, 1.0f / 3.0f, 3.4028235e38f, 1.4e-45f, -0.0f};
  for (float v : values) {
    g.playerX = v;
    const std::string text = fieldToJson(*f);
    // Overwriting the value first means that a set which does nothing cannot pass.
    g.playerX = 12345.0f;
    ASSERT_TRUE(setFieldFromString(*f, text)) << text;
    // Bits are compared because == treats -0.0 and 0.0 as equal and would miss a lost sign.
    EXPECT_EQ(0, std::memcmp(&v, &g.playerX, sizeof v)) << text;
  }
}

TEST_F(FieldRegistry, BadTextIsRefusedAndLeavesTheField) {
  // The whole text must form one number that fits the type: leading spaces and trailing letters
  // are refused, and so are values one past the limit, such as 256 for a byte or 2147483648 for an
  // int. A float too large to be finite, 1e40, is refused as well.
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
  // Nonzero starting values reveal both a partial write, such as 12 from "12abc", and a field
  // cleared to 0 on failure.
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
  // JSON has no way to write infinity as a number, so the printed form has to be null.
  g.scoreFactor = std::strtof("inf", nullptr);
  EXPECT_EQ("null", fieldToJson(*findField("scoreFactor")));
}

// The name of one entry of a column, as lookupField takes it.
std::string entryName(const TableColumn& column, int row, int element) {
  std::string name = std::string(column.table) + "." + std::to_string(row);
  // The member part appears only for tables of records, and the element part only for members that
  // are arrays. Row 3 of enemyHp gives enemyHp.3; element 9 of params in row 5 gives
  // bulletLinks.5.params.9.
  if (column.member[0] != '\0') name += std::string(".") + column.member;
  if (column.elements > 0) name += "." + std::to_string(element);
  return name;
}

// Strides are in bytes, hence the cast to char. For bulletLinks.5.params.9 the result is the
// address of params[0] in row 0, plus 5 row strides, plus 9 element sizes. The tests hold this
// against the address that lookupField returns.
void* entryAddress(const TableColumn& column, int row, int element) {
  return static_cast<char*>(column.first) + row * column.rowStride + element * column.elementSize;
}

// Every entry of every table, as a field of its own.
template <typename Visit>
void forEachTableEntry(Visit visit) {
  for (const TableColumn& column : allTableColumns()) {
    for (int row = 0; row < column.rows; ++row) {
      // A column with one value per row has elements 0; the max still gives it one pass, with
      // element 0, where a plain loop would skip it.
      for (int element = 0; element < std::max(column.elements, 1); ++element) {
        // The FieldInfo is a temporary that ends with the call, so a visitor must not keep a
        // reference to it.
        visit(column, FieldInfo{entryName(column, row, element), column.type,
                                entryAddress(column, row, element)});
      }
    }
  }
}

TEST_F(FieldRegistry, TableEntriesResolveToTheirSlots) {
  // canonical is the name the lookup hands back, with the index rewritten without leading zeros:
  // enemyHp.007 becomes enemyHp.7. Bullet slots are numbered straight through the banks, so index
  // 6 of the third bank, 2 * 512 + 6, is bulletX.1030. Plain scalars resolve through the same
  // call.
  struct Case {
    const char* name;
    FieldType type;
    const void* address;
    const char* canonical;
  } cases[] = {
      {"enemyHp.0", FieldType::Int, &g.enemyHp[0], "enemyHp.0"},
      {"enemyType.12", FieldType::Int, &g.enemyType[12], "enemyType.12"},
      {"enemyX.39", FieldType::Float, &g.enemyX[39], "enemyX.39"},
      {"enemyBombImmune.7", FieldType::Byte, &g.enemyBombImmune[7], "enemyBombImmune.7"},
      {"enemyParamI9.39", FieldType::Int, &g.enemyParamI9[39], "enemyParamI9.39"},
      {"shotKind.3", FieldType::Int, &g.shotKind[3], "shotKind.3"},
      {"shotTrailWidth.511", FieldType::Float, &g.shotTrailWidth[511], "shotTrailWidth.511"},
      {"bulletKind.0", FieldType::Int, &g.bulletKind[0], "bulletKind.0"},
      {"bulletX.1030", FieldType::Float, &g.bulletX[2 * kBulletBank + 6], "bulletX.1030"},
      {"bulletLiveFlag.1535", FieldType::Int, &g.bulletLiveFlag[1535], "bulletLiveFlag.1535"},
      {"bulletLinks.5.state", FieldType::Int, &g.bulletLinks[5].state, "bulletLinks.5.state"},
      {"bulletLinks.511.params.9", FieldType::Float, &g.bulletLinks[511].params[9].f,
       "bulletLinks.511.params.9"},
      {"effectZSpan.59", FieldType::Float, &g.effectZSpan[59], "effectZSpan.59"},
      {"scoreRanking.19.name.4", FieldType::Int, &g.scoreRanking[19].name[4],
       "scoreRanking.19.name.4"},
      {"hitRanking.0.value", FieldType::Int, &g.hitRanking[0].value, "hitRanking.0.value"},
      {"hitRanking.3.reserved.3", FieldType::Int, &g.hitRanking[3].reserved[3],
       "hitRanking.3.reserved.3"},
      {"keyboardState.255", FieldType::Byte, &g.keyboardState[255], "keyboardState.255"},
      {"enemyHp.007", FieldType::Int, &g.enemyHp[7], "enemyHp.7"},
      {"score", FieldType::Int, &g.score, "score"},
      {"maxStartStage", FieldType::Int, &g.systemRecord.maxStartStage, "maxStartStage"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FieldInfo field;
    std::string why;
    ASSERT_TRUE(lookupField(c.name, &field, &why)) << why;
    EXPECT_EQ(c.type, field.type);
    EXPECT_EQ(c.address, field.address);
    EXPECT_EQ(c.canonical, field.name);
  }
}

// Every byte from the first table array to the end of the keyboard state
// belongs to exactly one registered entry, but for the reserved words of the
// system record: an array left out of the lists, or a column registered
// twice, shows here.
TEST_F(FieldRegistry, EveryArrayOfEveryTableIsReachable) {
  const auto* begin = reinterpret_cast<const char*>(&g.enemyType[0]);
  const auto* end = reinterpret_cast<const char*>(&g.keyboardState[256]);
  // One counter per byte, raised by each entry that covers it. A 0 is a byte nobody registered,
  // and a 2 is one registered twice.
  std::vector<int> owners(end - begin, 0);
  auto mark = [&](const void* address, size_t size) {
    const auto* p = static_cast<const char*>(address);
    // A failed ASSERT returns from this lambda only, but it does so before the loop, so a bad
    // address is reported and never used to index the vector.
    ASSERT_TRUE(p >= begin && p + size <= end);
    for (size_t i = 0; i < size; ++i) ++owners[p - begin + i];
  };
  forEachTableEntry([&](const TableColumn& column, const FieldInfo& entry) {
    SCOPED_TRACE(entry.name);
    mark(entry.address, column.elementSize);
  });
  // This member is registered as a scalar, so the sweep over table columns does not reach it.
  mark(&g.systemRecord.maxStartStage, sizeof g.systemRecord.maxStartStage);
  const auto* reserved = reinterpret_cast<const char*>(&g.systemRecord.reserved);
  for (size_t i = 0; i < owners.size(); ++i) {
    // Reserved bytes must have no owner at all, so registering them fails too. Padding anywhere
    // else between the two ends would count 0 and fail, which means the tables have to lie without
    // gaps.
    const bool isReserved = begin + i >= reserved && begin + i < reserved + sizeof g.systemRecord.reserved;
    ASSERT_EQ(isReserved ? 0 : 1, owners[i]) << "byte " << i << " after enemyType[0]";
  }
}

TEST_F(FieldRegistry, EveryColumnResolvesAtBothEnds) {
  for (const TableColumn& column : allTableColumns()) {
    // Turns a count of 0 or 1 into last index 0, and a count of 10 into 9.
    const int lastElement = std::max(column.elements, 1) - 1;
    // Only the first and last entries are tried: for the params column of bulletLinks these are
    // row 0 element 0 and row 511 element 9.
    for (const auto& [row, element] : {std::pair{0, 0}, std::pair{column.rows - 1, lastElement}}) {
      const std::string name = entryName(column, row, element);
      FieldInfo field;
      std::string why;
      ASSERT_TRUE(lookupField(name, &field, &why)) << name << ": " << why;
      EXPECT_EQ(entryAddress(column, row, element), field.address) << name;
      EXPECT_EQ(column.type, field.type) << name;
    }
  }
}

TEST_F(FieldRegistry, LookupNamesTheFault) {
  // The messages are compared word for word, so a change of wording or table size in the registry
  // must be repeated here. An index that is a number outside the range is quoted as typed, even
  // one too long for 64 bits, and so is -1. Text such as "+3", " 3" or nothing at all is a bad
  // index instead.
  struct Case {
    const char* name;
    const char* why;
  } cases[] = {
      {"noSuchField", "unknown field noSuchField"},
      {"noSuch.3", "unknown field noSuch.3"},
      {"", "unknown field "},
      {"score.3", "score is not a table, so score.3 takes no index"},
      {"enemyHp", "enemyHp is a table: write enemyHp.INDEX (INDEX 0 to 39)"},
      {"enemyHp.40", "index 40 out of range in enemyHp.40 (0 to 39)"},
      {"enemyHp.-1", "index -1 out of range in enemyHp.-1 (0 to 39)"},
      {"enemyHp.99999999999999999999", "index 99999999999999999999 out of range in "
                                       "enemyHp.99999999999999999999 (0 to 39)"},
      {"enemyHp.x", "bad index 'x' in enemyHp.x"},
      {"enemyHp.", "bad index '' in enemyHp."},
      {"enemyHp.+3", "bad index '+3' in enemyHp.+3"},
      {"enemyHp. 3", "bad index ' 3' in enemyHp. 3"},
      {"enemyHp.3.1", "too many indices in enemyHp.3.1: write enemyHp.INDEX (INDEX 0 to 39)"},
      {"shotKind.512", "index 512 out of range in shotKind.512 (0 to 511)"},
      {"bulletX.1536", "index 1536 out of range in bulletX.1536 (0 to 1535)"},
      {"effectKind.60", "index 60 out of range in effectKind.60 (0 to 59)"},
      {"bulletLinks.5", "bulletLinks.5 is a record: write bulletLinks.INDEX.MEMBER (INDEX 0 to 511; "
                        "MEMBER state, params.0 to params.9)"},
      {"bulletLinks.512.state", "index 512 out of range in bulletLinks.512.state (0 to 511)"},
      {"bulletLinks.5.speed", "unknown member 'speed' in bulletLinks.5.speed: write "
                              "bulletLinks.INDEX.MEMBER (INDEX 0 to 511; MEMBER state, params.0 to "
                              "params.9)"},
      {"bulletLinks.5.params", "bulletLinks.5.params is an array: write bulletLinks.INDEX.MEMBER "
                               "(INDEX 0 to 511; MEMBER state, params.0 to params.9)"},
      {"bulletLinks.5.params.10", "index 10 out of range in bulletLinks.5.params.10 (0 to 9)"},
      {"bulletLinks.5.state.0", "too many indices in bulletLinks.5.state.0: write "
                                "bulletLinks.INDEX.MEMBER (INDEX 0 to 511; MEMBER state, params.0 to "
                                "params.9)"},
      {"scoreRanking.20.value", "index 20 out of range in scoreRanking.20.value (0 to 19)"},
      {"hitRanking.0.name.5", "index 5 out of range in hitRanking.0.name.5 (0 to 4)"},
      {"keyboardState.256", "index 256 out of range in keyboardState.256 (0 to 255)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The output starts as a usable field so that a failed lookup can be seen to leave its name
    // alone.
    FieldInfo field{"untouched", FieldType::Int, &g.score};
    std::string why;
    EXPECT_FALSE(lookupField(c.name, &field, &why));
    EXPECT_EQ(c.why, why);
    EXPECT_EQ("untouched", field.name);
  }
}

TEST_F(FieldRegistry, TableEntriesSetAndReadBack) {
  // The rows write int, float and byte entries, in plain arrays as well as in members of records.
  struct Case {
    const char* name;
    const char* text;
    const char* json;
  } cases[] = {
      {"enemyHp.0", "-10", "-10"},
      {"bulletY.1535", "-7.5", "-7.5"},
      {"enemyHitMarkB.39", "255", "255"},
      {"bulletLinks.7.params.2", "0.1", "0.100000001"},
      {"hitRanking.19.name.4", "26", "26"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << "=" << c.text);
    FieldInfo field;
    std::string why;
    ASSERT_TRUE(lookupField(c.name, &field, &why)) << why;
    EXPECT_TRUE(setFieldFromString(field, c.text));
    EXPECT_EQ(c.json, fieldToJson(field));
  }
  EXPECT_EQ(-10, g.enemyHp[0]);
  EXPECT_EQ(-7.5f, g.bulletY[1535]);
  EXPECT_EQ(255, g.enemyHitMarkB[39]);
  EXPECT_EQ(0.1f, g.bulletLinks[7].params[2].f);
  EXPECT_EQ(26, g.hitRanking[19].name[4]);
  // Neighbours are untouched.
  EXPECT_EQ(0, g.enemyHp[1]);
  // Where the written entry is the last of its array, only the one before it can be checked;
  // params.2 has a neighbour on each side.
  EXPECT_EQ(0.0f, g.bulletY[1534]);
  EXPECT_EQ(0, g.enemyHitMarkB[38]);
  EXPECT_EQ(0.0f, g.bulletLinks[7].params[1].f);
  EXPECT_EQ(0.0f, g.bulletLinks[7].params[3].f);
  EXPECT_EQ(0, g.hitRanking[19].name[3]);
}

TEST_F(FieldRegistry, AcceptsChecksWithoutWriting) {
  // The limits are those of setting a field: -2147483648 is the lowest int and passes, while
  // 2147483648 is one too high. A byte takes 255 but neither 256 nor -1.
  struct Case {
    const char* name;
    const char* text;
    bool accepted;
  } cases[] = {
      {"enemyHp.3", "-2147483648", true},  {"enemyHp.3", "2147483648", false},
      {"enemyHp.3", "abc", false},         {"enemyBombImmune.3", "255", true},
      {"enemyBombImmune.3", "256", false}, {"enemyBombImmune.3", "-1", false},
      {"bulletX.3", "1e-3", true},         {"bulletX.3", "1e40", false},
      {"qpcFrequency", "-9", true},        {"qpcTicksPerFrame", "-1", false},
  };
  // None of these equals a text accepted below, so a check that also wrote its value would be
  // caught.
  g.enemyHp[3] = 7;
  g.enemyBombImmune[3] = 9;
  g.bulletX[3] = 1.25f;
  g.qpcFrequency = 11;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << "=" << c.text);
    FieldInfo field;
    std::string why;
    ASSERT_TRUE(lookupField(c.name, &field, &why)) << why;
    EXPECT_EQ(c.accepted, fieldAccepts(field, c.text));
  }
  EXPECT_EQ(7, g.enemyHp[3]);
  EXPECT_EQ(9, g.enemyBombImmune[3]);
  EXPECT_EQ(1.25f, g.bulletX[3]);
  EXPECT_EQ(11, g.qpcFrequency);
}

TEST(GameStateReset, ClearsEveryTableEntry) {
  forEachTableEntry([](const TableColumn&, const FieldInfo& entry) {
    // The text 3 is valid for every field type, so one string dirties every entry. Without this
    // step the zeros checked afterwards could have been there all along.
    ASSERT_TRUE(setFieldFromString(entry, "3")) << entry.name;
  });
  resetGameState();
  forEachTableEntry([](const TableColumn&, const FieldInfo& entry) {
    // A float zero prints as 0 too, so one expected text serves all types.
    ASSERT_EQ("0", fieldToJson(entry)) << entry.name;
  });
}

TEST(GameStateReset, ZeroExceptTicksPerFrame) {
  // Dirty scalars, tables, records and a model record, then reset.
  for (const FieldInfo& f : allFields()) ASSERT_TRUE(setFieldFromString(f, "3")) << f.name;
  // Mostly last slots are dirtied, so a reset that stops short of the end of a table would show.
  g.enemyType[39] = 5;
  g.bulletKind[kBulletSlots - 1] = 4;
  g.bulletLinks[511].params[9].f = 1.5f;
  g.effectKind[59] = 1;
  g.shotKind[511] = 2;
  g.scoreRanking[19].reserved[3] = 8;
  g.keyboardState[255] = 0x80;
  g.meshTurret[19].numMaterials = 2;
  // The vector owns heap storage, so the reset has to empty it as an object; wiping its bytes
  // would leak that storage.
  g.meshTurret[19].materials.resize(2);
  // Just a non-null value to be cleared. It points at g and not at a texture, so the reset must
  // not follow or release it.
  g.texLetter[34] = reinterpret_cast<platform::Texture*>(&g);

  resetGameState();

  for (const FieldInfo& f : allFields()) {
    // The tick count per frame is the one registered scalar that a reset sets to something other
    // than zero.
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
  // Setting the start values replaces what was loaded before: this 1 ends up as 5 below.
  g.systemRecord.maxStartStage = 1;  // as read from a fresh save file
  g.score = 500;                     // not a start value: left alone
  setStartValues();
  EXPECT_EQ(0, g.difficulty);
  EXPECT_EQ(1, g.selectedShip);
  EXPECT_EQ(0, g.hitCount);
  EXPECT_EQ(0, g.optionShotButton);
  // The option settings and the buttons in use are separate fields and must start out equal: 0 for
  // shot, 1 for power shot, 2 for bomb.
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
