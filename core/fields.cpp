/*
 * Builds two lists from the game state's field macros, one of scalars and one of table columns,
 * each pairing a name with a type tag and an address inside g. lookupField splits a dotted name,
 * finds the matching column and turns the indices into the address of a single value. The
 * resulting FieldInfo is all that setting, checking and printing need, since they cast the address
 * by its type tag. That tag must therefore match the real type, which fieldTypeOf ensures by
 * deriving it from the declaration.
 */
#include "core/fields.h"

#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

#include "core/game_state.h"

namespace {

template <typename T>
constexpr FieldType fieldTypeOf() {
  // Stops the build when a field of a new type is added to the macros. Such a type needs a
  // FieldType, a line below, and a case in both parseInto and fieldToJson.
  static_assert(std::is_same_v<T, int> || std::is_same_v<T, float> ||
                    std::is_same_v<T, uint8_t> || std::is_same_v<T, int64_t> ||
                    std::is_same_v<T, uint32_t> || std::is_same_v<T, LinkParam>,
                "field of a type the registry cannot carry");
  if constexpr (std::is_same_v<T, int>) return FieldType::Int;
  if constexpr (std::is_same_v<T, float>) return FieldType::Float;
  if constexpr (std::is_same_v<T, uint8_t>) return FieldType::Byte;
  if constexpr (std::is_same_v<T, int64_t>) return FieldType::Int64;
  // The bullet kinds read every link parameter as a float.
  if constexpr (std::is_same_v<T, LinkParam>) return FieldType::Float;
  // Only uint32_t gets this far, as the assertion admits nothing else.
  return FieldType::Uint32;
}

std::vector<FieldInfo> buildFields() {
  std::vector<FieldInfo> fields;
// The macro's name serves twice, as the text users type and as the member whose address is taken,
// so the two cannot drift apart.
#define VQR_REGISTER_SCALAR(type, name, init) \
  fields.push_back({#name, fieldTypeOf<type>(), static_cast<void*>(&g.name)});
  VQR_SCALAR_FIELDS(VQR_REGISTER_SCALAR)
#undef VQR_REGISTER_SCALAR
  // Word 0 of the system record goes by its own name in the game's code.
  fields.push_back({"maxStartStage", FieldType::Int, &g.systemRecord.maxStartStage});
  return fields;
}

// A plain table gives one column; a table of records one per member.
template <typename T, size_t N>
void addTableColumns(std::vector<TableColumn>& columns, const char* table, T (&rows)[N]) {
  // N comes from the array's own type, so row counts follow the declaration. The stride is the
  // size of the whole row even for a single member, because the same member of the next row lies
  // one full record further on.
  auto add = [&](const char* member, FieldType type, void* first, int elements, size_t size) {
    columns.push_back({table, member, type, first, static_cast<int>(N), sizeof(T), elements, size});
  };
#define VQR_REGISTER_MEMBER(type, member) \
  add(#member, fieldTypeOf<type>(), &rows[0].member, 0, sizeof(type));
#define VQR_REGISTER_ARRAY_MEMBER(type, member, count) \
  add(#member, fieldTypeOf<type>(), &rows[0].member[0], count, sizeof(type));
  // The choice is made at compile time: the record branches name members that a plain int or float
  // row does not have, so they must not be instantiated for one.
  if constexpr (std::is_same_v<T, RankingRow>) {
    VQR_RANKING_ROW_FIELDS(VQR_REGISTER_MEMBER, VQR_REGISTER_ARRAY_MEMBER)
  } else if constexpr (std::is_same_v<T, BulletLinkRecord>) {
    VQR_LINK_RECORD_FIELDS(VQR_REGISTER_MEMBER, VQR_REGISTER_ARRAY_MEMBER)
  } else {
    add("", fieldTypeOf<T>(), &rows[0], 0, sizeof(T));
  }
#undef VQR_REGISTER_MEMBER
#undef VQR_REGISTER_ARRAY_MEMBER
}

std::vector<TableColumn> buildTableColumns() {
  std::vector<TableColumn> columns;
#define VQR_REGISTER_TABLE(type, name, count) addTableColumns(columns, #name, g.name);
  VQR_TABLES(VQR_REGISTER_TABLE)
#undef VQR_REGISTER_TABLE
  return columns;
}

// The result has at least one part, so callers may read parts[0] even for an empty name.
// "enemyHp.0" gives "enemyHp" and "0"; a trailing dot gives an empty last part, which parseIndex
// then rejects as a bad index.
std::vector<std::string> splitName(const std::string& name) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t dot = name.find('.', start);
    parts.push_back(name.substr(start, dot == std::string::npos ? dot : dot - start));
    if (dot == std::string::npos) return parts;
    start = dot + 1;
  }
}

// An index from 0 to count - 1; otherwise false with the fault in `why`.
bool parseIndex(const std::string& text, int count, const std::string& name, int* index,
                std::string* why) {
  // A leading minus passes as numeric so that "-1" is reported as out of range and not as a bad
  // index. A lone "-", an empty text and "+1" are bad.
  const size_t sign = !text.empty() && text[0] == '-' ? 1 : 0;
  bool numeric = text.size() > sign;
  for (size_t i = sign; i < text.size(); ++i) {
    numeric = numeric && std::isdigit(static_cast<unsigned char>(text[i]));
  }
  if (!numeric) {
    *why = "bad index '" + text + "' in " + name;
    return false;
  }
  errno = 0;
  const long long value = std::strtoll(text.c_str(), nullptr, 10);
  if (errno == ERANGE || value < 0 || value >= count) {
    *why = "index " + text + " out of range in " + name + " (0 to " + std::to_string(count - 1) + ")";
    return false;
  }
  *index = static_cast<int>(value);
  return true;
}

// How an entry of the table is named, for the messages.
std::string entryForm(const std::vector<const TableColumn*>& columns) {
  const std::string table = columns.front()->table;
  std::string form = table + ".INDEX";
  std::string members;
  for (const TableColumn* column : columns) {
    if (column->member[0] == '\0') continue;
    members += members.empty() ? "" : ", ";
    members += column->member;
    if (column->elements > 0) {
      members += ".0 to " + std::string(column->member) + "." + std::to_string(column->elements - 1);
    }
  }
  if (!members.empty()) form += ".MEMBER";
  form += " (INDEX 0 to " + std::to_string(columns.front()->rows - 1);
  if (!members.empty()) form += "; MEMBER " + members;
  return form + ")";
}

bool parseSigned(const std::string& text, long long low, long long high, long long* out) {
  // strtoll would skip leading blanks, so they are refused first. Trailing text is caught below,
  // where end must have reached the terminator; that also covers text with no digits, for which
  // end stays at the start.
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  // strtoll sets errno on overflow but does not clear it on success, so an old error would
  // otherwise reject a good number.
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || value < low || value > high) return false;
  *out = value;
  return true;
}

bool parseUnsigned(const std::string& text, unsigned long long high, unsigned long long* out) {
  // strtoull accepts "-1" and wraps it; a sign has no place here.
  if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0]))) return false;
  errno = 0;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || value > high) return false;
  *out = value;
  return true;
}

}  // namespace

const std::vector<FieldInfo>& allFields() {
  // Built on the first call and not changed afterwards, so the pointers findField returns stay
  // valid while the program runs.
  static const std::vector<FieldInfo> fields = buildFields();
  return fields;
}

const FieldInfo* findField(const char* name) {
  if (name == nullptr) return nullptr;
  for (const FieldInfo& field : allFields()) {
    if (field.name == name) return &field;
  }
  return nullptr;
}

const std::vector<TableColumn>& allTableColumns() {
  static const std::vector<TableColumn> columns = buildTableColumns();
  return columns;
}

bool lookupField(const std::string& name, FieldInfo* field, std::string* why) {
  // Tables are tried first, and a scalar is considered only when no table has the name. The output
  // field is written only on success, while a failure needs a non-null why.
  const std::vector<std::string> parts = splitName(name);
  std::vector<const TableColumn*> columns;
  for (const TableColumn& column : allTableColumns()) {
    if (parts[0] == column.table) columns.push_back(&column);
  }
  if (columns.empty()) {
    const FieldInfo* scalar = findField(parts[0].c_str());
    if (scalar && parts.size() == 1) {
      *field = *scalar;
      return true;
    }
    *why = scalar ? parts[0] + " is not a table, so " + name + " takes no index"
                  : "unknown field " + name;
    return false;
  }
  const std::string form = entryForm(columns);
  if (parts.size() == 1) {
    *why = name + " is a table: write " + form;
    return false;
  }
  int row = 0;
  if (!parseIndex(parts[1], columns.front()->rows, name, &row, why)) return false;

  const TableColumn* column = nullptr;
  // Keeps count of the parts consumed, so that leftovers can be refused. For
  // bulletLinks.5.params.3 it goes 2, 3, 4 and matches the four parts; enemyHp.0.1 stops at 2 of 3
  // and fails.
  size_t used = 2;  // parts taken: table and row
  if (columns.front()->member[0] == '\0') {
    column = columns.front();
  } else if (parts.size() > 2) {
    for (const TableColumn* c : columns) {
      if (parts[2] == c->member) column = c;
    }
    if (!column) {
      *why = "unknown member '" + parts[2] + "' in " + name + ": write " + form;
      return false;
    }
    used = 3;
  } else {
    *why = name + " is a record: write " + form;
    return false;
  }
  int element = 0;
  if (column->elements > 0) {
    // Must come before parts[used] is read, which would be past the end when the element index is
    // missing.
    if (parts.size() == used) {
      *why = name + " is an array: write " + form;
      return false;
    }
    if (!parseIndex(parts[used], column->elements, name, &element, why)) return false;
    ++used;
  }
  if (parts.size() > used) {
    *why = "too many indices in " + name + ": write " + form;
    return false;
  }

  // The name is rebuilt from the parsed numbers, so bulletLinks.05.state comes back as
  // bulletLinks.5.state.
  field->name = std::string(column->table) + "." + std::to_string(row);
  if (column->member[0] != '\0') field->name += std::string(".") + column->member;
  if (column->elements > 0) field->name += "." + std::to_string(element);
  field->type = column->type;
  // The strides are in bytes, hence the char pointer. For bulletLinks.5.params.3 this is row 0's
  // params[0] plus five record sizes plus three element sizes.
  field->address = static_cast<char*>(column->first) + row * column->rowStride +
                   element * column->elementSize;
  return true;
}

namespace {

// The address must point to storage of the tagged type. Each case writes only after the whole text
// has parsed and fits, so a refused text leaves the old value in place: 256 fails for a Byte,
// 2147483648 for an Int.
bool parseInto(FieldType type, const std::string& text, void* address) {
  switch (type) {
    case FieldType::Int: {
      long long value;
      if (!parseSigned(text, INT32_MIN, INT32_MAX, &value)) return false;
      *static_cast<int*>(address) = static_cast<int>(value);
      return true;
    }
    case FieldType::Int64: {
      long long value;
      if (!parseSigned(text, INT64_MIN, INT64_MAX, &value)) return false;
      *static_cast<int64_t*>(address) = static_cast<int64_t>(value);
      return true;
    }
    case FieldType::Byte: {
      unsigned long long value;
      if (!parseUnsigned(text, UINT8_MAX, &value)) return false;
      *static_cast<uint8_t*>(address) = static_cast<uint8_t>(value);
      return true;
    }
    case FieldType::Uint32: {
      unsigned long long value;
      if (!parseUnsigned(text, UINT32_MAX, &value)) return false;
      *static_cast<uint32_t*>(address) = static_cast<uint32_t>(value);
      return true;
    }
    case FieldType::Float: {
      if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
      errno = 0;
      char* end = nullptr;
      // A typed "inf" passes because it raises no ERANGE, while 1e50 overflows to infinity with
      // ERANGE and is refused. 1e-40 is accepted.
      const float value = std::strtof(text.c_str(), &end);
      // ERANGE also flags underflow to a denormal, which is a fine value to set.
      if (*end != '\0' || (errno == ERANGE && std::isinf(value))) return false;
      *static_cast<float*>(address) = value;
      return true;
    }
  }
  return false;
}

}  // namespace

bool setFieldFromString(const FieldInfo& field, const std::string& text) {
  return parseInto(field.type, text, field.address);
}

bool fieldAccepts(const FieldInfo& field, const std::string& text) {
  // Large enough and aligned for each type parseInto can write. Running the same parser on it
  // keeps this answer in step with setFieldFromString.
  union {
    int32_t i;
    float f;
    uint8_t b;
    int64_t l;
    uint32_t u;
  } scratch;
  return parseInto(field.type, text, &scratch);
}

std::string fieldToJson(const FieldInfo& field) {
  // Ample for the longest output, the 20 characters of the lowest int64 value and a terminator.
  char buffer[48];
  switch (field.type) {
    case FieldType::Int:
      std::snprintf(buffer, sizeof buffer, "%d", *static_cast<const int*>(field.address));
      break;
    case FieldType::Int64:
      std::snprintf(buffer, sizeof buffer, "%" PRId64, *static_cast<const int64_t*>(field.address));
      break;
    case FieldType::Byte:
      std::snprintf(buffer, sizeof buffer, "%u",
                    static_cast<unsigned>(*static_cast<const uint8_t*>(field.address)));
      // Widened to unsigned so that the byte prints as a number and not as a character.
      break;
    case FieldType::Uint32:
      std::snprintf(buffer, sizeof buffer, "%" PRIu32, *static_cast<const uint32_t*>(field.address));
      break;
    case FieldType::Float: {
      const float value = *static_cast<const float*>(field.address);
      // JSON has no spelling for infinity or NaN.
      if (!std::isfinite(value)) return "null";
      std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
      break;
    }
  }
  return buffer;
}
