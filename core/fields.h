// Every scalar and every table entry of the game state by its code name, so a
// runner can set (--set, --at NAME=VALUE) and trace (--fields A,B) them
// without knowing the block.
//
// A table entry is named the way the code reaches it, each [i] written .i:
//   enemyHp.0                 g.enemyHp[0]
//   bulletX.1030              g.bulletX[1030]: bank 2, slot 6 (bank * 512 + slot)
//   bulletLinks.5.state       g.bulletLinks[5].state
//   bulletLinks.5.params.3    g.bulletLinks[5].params[3], as the float the kinds read
//   scoreRanking.0.name.4     g.scoreRanking[0].name[4]
#pragma once

#include <cstddef>
#include <string>
#include <vector>

enum class FieldType { Int, Float, Byte, Int64, Uint32 };

struct FieldInfo {
  std::string name;
  FieldType type;
  void* address;  // inside the global block g
};

// One array of a table. A plain table has an empty member; a table of records
// has one column per member of the record, and an array member (params) has
// `elements` values in each row.
struct TableColumn {
  const char* table;
  const char* member;
  FieldType type;
  void* first;  // row 0, element 0
  int rows;
  size_t rowStride;
  int elements;  // 0 for a single value per row
  size_t elementSize;
};

const std::vector<FieldInfo>& allFields();
// Null when no scalar has that name.
const FieldInfo* findField(const char* name);
const std::vector<TableColumn>& allTableColumns();
// A scalar or a table entry by name. False when there is none, with `why`
// naming the fault: an unknown name or member, a missing, bad or out-of-range
// index.
bool lookupField(const std::string& name, FieldInfo* field, std::string* why);
// Whole-string decimal (floats also as 1e-3, inf, nan); false, leaving the
// field as it was, when the text does not fit the field's type.
bool setFieldFromString(const FieldInfo& field, const std::string& text);
// Whether setFieldFromString would take the text; writes nothing.
bool fieldAccepts(const FieldInfo& field, const std::string& text);
// A JSON number; floats print with 9 significant digits, which reads back
// to the same bits. Non-finite floats print as null.
std::string fieldToJson(const FieldInfo& field);
