// What the .X loader and its parse children share: the model as a parse
// gives it, the parse itself, and the report that carries it back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3dx.h"

namespace platform::detail {

constexpr size_t kMaxXFileBytes = 256u << 20;
constexpr size_t kMaxXMaterials = 1u << 16;

struct LoadedModel {
  Mesh mesh;
  std::vector<XMaterial> materials;
};

// Parses a whole .X file here, in this process: false, with why, when the
// file is refused or assimp cannot read it.
bool importInProcess(const void* data, size_t size, LoadedModel& out, std::string& error);

// The reports: a model, or the reason a file failed.
std::vector<uint8_t> modelReport(const LoadedModel& model);
std::vector<uint8_t> failureReport(const std::string& why);
// True, with the reason, when the report is a failure's.
bool failureReason(const std::vector<uint8_t>& report, std::string& why);
// The model of a complete report; false when any count, index or length in
// it does not hold.
bool readModelReport(const std::vector<uint8_t>& report, LoadedModel& out);
// What the report's head says the whole report takes; 0 until the head has
// come.
size_t announcedReportBytes(const std::vector<uint8_t>& report);
// What a report counts against the geometry budget: the model it becomes
// and the copy the game draws it from, or, while its head is on the way or
// when it is no model, the bytes it holds.
size_t reportBudgetCost(const std::vector<uint8_t>& report);

}  // namespace platform::detail
