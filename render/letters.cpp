/*
 * Fills or empties the letter texture slots in index order, so a slot's index is its letter code.
 */
#include "core/game_state.h"
#include "render/letter_table.h"
#include "render/render.h"

void loadLetterTextures(int op) {
  if (op == 0) {
    for (int i = 0; i < kLetterCount; ++i) loadScreenTexture(&g.texLetter[i], kLetterFiles[i]);
  } else if (op == 1) {
    for (int i = 0; i < kLetterCount; ++i) releaseTextureSlot(&g.texLetter[i]);
  }
}
