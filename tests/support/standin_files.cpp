#include "tests/support/standin_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "tools/testdata/generate.h"
#include "tools/testdata/models.h"

namespace testsupport {
namespace {

void write(const std::string& file, const std::vector<uint8_t>& bytes) {
  ASSERT_TRUE(testdata::writeFile(std::filesystem::u8path(file), bytes.data(), bytes.size())) << file;
}

}  // namespace

testdata::MeshBuilder writeStandInModel(const std::string& file, const std::string& dataPath, bool binary) {
  const testdata::MeshBuilder model = testdata::modelFor(dataPath);
  const std::string name = "standin";
  if (binary) {
    write(file, testdata::encodeBinaryX(model, name));
  } else {
    const std::string text = testdata::encodeTextX(model, name);
    write(file, std::vector<uint8_t>(text.begin(), text.end()));
  }
  return model;
}

void writeDds(const std::string& file, const testdata::Canvas& picture) { write(file, testdata::encodeDds(picture)); }

}  // namespace testsupport
