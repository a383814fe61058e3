#include "core/fields.h"

#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "core/game_state.h"

namespace {

template <typename T>
constexpr FieldType fieldTypeOf() {
  static_assert(std::is_same_v<T, int> || std::is_same_v<T, float> ||
                    std::is_same_v<T, uint8_t> || std::is_same_v<T, int64_t> ||
                    std::is_same_v<T, uint32_t>,
                "scalar of a type the registry cannot carry");
  if constexpr (std::is_same_v<T, int>) return FieldType::Int;
  if constexpr (std::is_same_v<T, float>) return FieldType::Float;
  if constexpr (std::is_same_v<T, uint8_t>) return FieldType::Byte;
  if constexpr (std::is_same_v<T, int64_t>) return FieldType::Int64;
  return FieldType::Uint32;
}

std::vector<FieldInfo> buildFields() {
  std::vector<FieldInfo> fields;
#define VQR_REGISTER_SCALAR(type, name, init) \
  fields.push_back({#name, fieldTypeOf<type>(), static_cast<void*>(&g.name)});
  VQR_SCALAR_FIELDS(VQR_REGISTER_SCALAR)
#undef VQR_REGISTER_SCALAR
  // Word 0 of the system record goes by its own name in the game's code.
  fields.push_back({"maxStartStage", FieldType::Int, &g.systemRecord.maxStartStage});
  return fields;
}

bool parseSigned(const std::string& text, long long low, long long high, long long* out) {
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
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
  static const std::vector<FieldInfo> fields = buildFields();
  return fields;
}

const FieldInfo* findField(const char* name) {
  if (name == nullptr) return nullptr;
  for (const FieldInfo& field : allFields()) {
    if (std::strcmp(field.name, name) == 0) return &field;
  }
  return nullptr;
}

bool setFieldFromString(const FieldInfo& field, const std::string& text) {
  switch (field.type) {
    case FieldType::Int: {
      long long value;
      if (!parseSigned(text, INT32_MIN, INT32_MAX, &value)) return false;
      *static_cast<int*>(field.address) = static_cast<int>(value);
      return true;
    }
    case FieldType::Int64: {
      long long value;
      if (!parseSigned(text, INT64_MIN, INT64_MAX, &value)) return false;
      *static_cast<int64_t*>(field.address) = static_cast<int64_t>(value);
      return true;
    }
    case FieldType::Byte: {
      unsigned long long value;
      if (!parseUnsigned(text, UINT8_MAX, &value)) return false;
      *static_cast<uint8_t*>(field.address) = static_cast<uint8_t>(value);
      return true;
    }
    case FieldType::Uint32: {
      unsigned long long value;
      if (!parseUnsigned(text, UINT32_MAX, &value)) return false;
      *static_cast<uint32_t*>(field.address) = static_cast<uint32_t>(value);
      return true;
    }
    case FieldType::Float: {
      if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
      errno = 0;
      char* end = nullptr;
      const float value = std::strtof(text.c_str(), &end);
      // ERANGE also flags underflow to a denormal, which is a fine value to set.
      if (*end != '\0' || (errno == ERANGE && std::isinf(value))) return false;
      *static_cast<float*>(field.address) = value;
      return true;
    }
  }
  return false;
}

std::string fieldToJson(const FieldInfo& field) {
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
      break;
    case FieldType::Uint32:
      std::snprintf(buffer, sizeof buffer, "%" PRIu32, *static_cast<const uint32_t*>(field.address));
      break;
    case FieldType::Float: {
      const float value = *static_cast<const float*>(field.address);
      if (!std::isfinite(value)) return "null";
      std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
      break;
    }
  }
  return buffer;
}
