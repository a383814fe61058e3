// Effects and multiplier marks: the 60-slot effect table's spawners and
// passes are declared in combat/combat.h; this header adds what callers test
// the spawners' result against.
#pragma once

#include "core/game_state.h"

// The spawners return this when every slot is in use (nothing is written).
constexpr int kEffectTableFull = kEffectSlots;
