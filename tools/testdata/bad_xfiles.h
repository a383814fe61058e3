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

}  // namespace testdata::bad
