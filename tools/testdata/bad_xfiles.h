// Crafted .X files that attack the model loader: each is small on disk and
// without the loader's limits would cost the game minutes of start-up or
// gigabytes of memory. The tests and benchmarks write them; the stand-in data
// set has none.
#pragma once

#include <string>
#include <vector>

#include "tools/testdata/xfile.h"

namespace testdata::bad {

inline const std::string kTextHeader = "xof 0302txt 0032\n";

inline std::string material(const std::string& name, const std::string& texture) {
  std::string m = "Material " + name + " { 1.0;1.0;1.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;;";
  if (!texture.empty()) m += " TextureFilename { \"" + texture + "\"; }";
  return m + " }\n";
}

// One triangle, all of it material 0, with the list entries given (inline
// materials or "{ Name }" references).
inline std::string triangle(const std::vector<std::string>& list) {
  std::string s = "Mesh {\n 3;\n 0.0;0.0;0.0;, 1.0;0.0;0.0;, 0.0;1.0;0.0;;\n 1;\n 3;0,1,2;;\n";
  s += " MeshMaterialList {\n  " + std::to_string(list.size()) + ";\n  1;\n  0;;\n";
  for (const std::string& entry : list) s += "  " + entry;
  return s + " }\n}\n";
}

inline std::vector<uint8_t> compressed(const std::string& text) {
  return compressX(std::vector<uint8_t>(text.begin(), text.end()));
}

// A texture file name of this many backslashes: assimp takes out doubled
// backslashes in time that grows with the square of the name.
inline std::vector<uint8_t> slowTextureName(size_t backslashes) {
  return compressed(kTextHeader + triangle({material("M", std::string(backslashes, '\\'))}));
}

// One material with a long texture name, named by reference `references`
// times: inlining the references copies the material that many times.
inline std::vector<uint8_t> multipliedReferences(size_t references, size_t nameLength) {
  const std::vector<std::string> list(references, "{ M }\n");
  return compressed(kTextHeader + material("M", std::string(nameLength, '\\')) + triangle(list));
}

// `count` materials that all name the same picture, written inline or as
// references to one top-level material.
inline std::string samePictureText(size_t count, const std::string& picture, bool byReference) {
  if (byReference) return kTextHeader + material("M", picture) + triangle(std::vector<std::string>(count, "{ M }\n"));
  return kTextHeader + triangle(std::vector<std::string>(count, material("", picture)));
}

// `count` opening braces and nothing else.
inline std::vector<uint8_t> openBraces(size_t count) { return compressed(kTextHeader + std::string(count, '{')); }

// A mesh of `faces` triangles over the same three vertices, each face the
// material given (none: no material list). Compressed, two million faces
// take 59 KB, and the model half of what the loader takes.
inline std::string facesOverThreeVertices(size_t faces, const std::string& faceMaterial = std::string()) {
  std::string s = "Mesh {\n 3;\n 0.0;0.0;0.0;, 1.0;0.0;0.0;, 0.0;1.0;0.0;;\n " + std::to_string(faces) + ";\n";
  s.reserve(s.size() + faces * 13 + faceMaterial.size() + 64);
  for (size_t f = 0; f < faces; ++f) s += f + 1 < faces ? "3;0,1,2;,\n" : "3;0,1,2;;\n";
  if (!faceMaterial.empty()) {
    s += " MeshMaterialList {\n  1;\n  " + std::to_string(faces) + ";\n";
    for (size_t f = 0; f < faces; ++f) s += f + 1 < faces ? "0," : "0;;\n";
    s += "  " + faceMaterial + " }\n";
  }
  return s + "}\n";
}

// A compressed file whose first block unpacks to 66 KB, past the format's
// 32 KB, and holds a triangle; `blocks` - 1 blocks of 32 KB of spaces follow.
// A reader that keeps the first 32 KB of each block reads a good model from
// it: 20,000 blocks are 1.1 MB on disk and 625 MiB so unpacked.
inline std::vector<uint8_t> oversizedFirstBlock(size_t blocks) {
  constexpr size_t kFirst = 66u << 10, kRest = 32u << 10;
  std::string first = kTextHeader + facesOverThreeVertices(1);
  first.resize(kTextHeader.size() + kFirst, ' ');
  std::vector<uint8_t> out = compressX(std::vector<uint8_t>(first.begin(), first.end()), kFirst);
  const std::vector<uint8_t> spaces(kRest, ' ');
  std::vector<uint8_t> block;
  putMszipBlock(block, spaces.data(), spaces.size());
  for (size_t i = 1; i < blocks; ++i) out.insert(out.end(), block.begin(), block.end());
  const uint32_t total = uint32_t(16 + kFirst + (blocks - 1) * kRest);
  for (int k = 0; k < 4; ++k) out[16 + size_t(k)] = uint8_t(total >> (8 * k));
  return out;
}

}  // namespace testdata::bad
