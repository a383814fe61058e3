// Material references in .X files, for the model loader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::detail {

enum class MaterialLists {
  Unchanged,  // nothing to change: the file goes to assimp as it is (never a compressed one)
  Rewritten,  // out holds the file to hand to assimp instead
  Refused,    // the file must not load; why says what is wrong
};

// assimp gives a MeshMaterialList's "{ Name }" the scene material at the
// reference's list position, keeps every top-level material as a material of
// the model, and cannot read a GUID in an object's header. This writes the
// file out again with each such reference replaced by a copy of the material
// it names (matched by name, case-sensitively, wherever it is defined, or
// else by GUID), the top-level materials taken out and the header GUIDs
// dropped, so that assimp sees every mesh's list written out in full.
// Text, binary and MSZIP-compressed files; a compressed file always comes
// back uncompressed (Rewritten), so that assimp never unpacks one itself.
// Any other file whose tokens this cannot read is left to assimp.
// Refused: a reference that names no material, copies that would make the
// file more than four times its size (plus 64 KiB) or more than maxOut,
// nesting deeper than 256 levels, a compressed file unpacking past maxOut or
// one that cannot be unpacked (a block past 64 KiB, a broken block).
MaterialLists inlineMaterialReferences(const uint8_t* data, size_t size, size_t maxOut,
                                       std::vector<uint8_t>& out, std::string& why);

}  // namespace platform::detail
