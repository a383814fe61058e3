// The operations of a MeshRecord (declared with the record) and the rule every
// family draws one by.
#pragma once

#include "render/mesh_record.h"
