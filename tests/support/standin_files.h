// Files of the game's own kinds, written by the stand-in data set's generator,
// for tests that need a model or a picture on disk.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/testdata/picture.h"
#include "tools/testdata/xfile.h"

namespace testsupport {

// Writes the stand-in model the data set keeps under dataPath (for example
// "Xfile/ziki1.X") to file, its folders made first, in the text or the binary
// .X form; returns what the file holds.
testdata::MeshBuilder writeStandInModel(const std::string& file, const std::string& dataPath,
                                        bool binary = false);
// The picture as an uncompressed A8R8G8B8 DDS file, its folders made first.
void writeDds(const std::string& file, const testdata::Canvas& picture);
// The picture as a one-level DDS file in block compression 1, 3 or 5 (DXT1,
// DXT3, DXT5), encoded by libsquish.
std::vector<uint8_t> encodeDxtDds(const testdata::Canvas& picture, int dxt);

}  // namespace testsupport
