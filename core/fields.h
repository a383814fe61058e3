// Every scalar of the game state by its code name, so a runner can set
// (--set NAME=VALUE) and trace (--fields A,B) them without knowing the block.
#pragma once

#include <string>
#include <vector>

enum class FieldType { Int, Float, Byte, Int64, Uint32 };

struct FieldInfo {
  const char* name;
  FieldType type;
  void* address;  // inside the global block g
};

const std::vector<FieldInfo>& allFields();
// Null when no scalar has that name.
const FieldInfo* findField(const char* name);
// Whole-string decimal (floats also as 1e-3, inf, nan); false, leaving the
// field as it was, when the text does not fit the field's type.
bool setFieldFromString(const FieldInfo& field, const std::string& text);
// A JSON number; floats print with 9 significant digits, which reads back
// to the same bits. Non-finite floats print as null.
std::string fieldToJson(const FieldInfo& field);
