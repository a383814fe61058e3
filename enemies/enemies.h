// The enemy layer of a stage frame: every occupied enemy slot moves, fights,
// scores and draws in one pass.
#pragma once

void updateDrawEnemies();
