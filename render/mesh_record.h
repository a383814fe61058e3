// The operations of a loaded .X model's record: load, release and draw.
#pragma once

#include "core/mesh_record.h"
#include "platform/d3dx.h"
#include "platform/device.h"

// Loads a .X model into the record: 1 = loaded, 0 = not (record untouched).
// A record that held a model releases it first. Materials that name the same
// picture file share one texture.
int loadMesh(MeshRecord& record, const char* path);
// The same for a file that platform::loadMeshesFromX has loaded already: the
// record takes the mesh out of load. A refused file is reported on stderr.
int storeLoadedMesh(MeshRecord& record, const char* path, platform::XLoad& load);
// Releases textures, materials and both meshes; an empty record is left as is.
void releaseMesh(MeshRecord& record);
// Draws every subset of drawMesh with its material and texture, under the
// caller's world transform and lighting. An empty record draws nothing.
void renderMesh(const MeshRecord& record);
// The same with other materials (tinted copies, one per material) and/or from
// the mesh as loaded (keeps vertex colours). materials null = the record's;
// other materials are read for at most the 30 entries of the scratch block.
void renderMeshEx(const MeshRecord& record, const platform::Material* materials,
                  bool fromLoadedMesh);
