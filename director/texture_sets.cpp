/*
 * Holds the picture tables as data and wraps each in a pointer and a count for the loaders. Rows
 * name the address of a handle in g, so loading a row fills that handle and drawing code reads it
 * by slot number. The screens and the stages share the low texScreen slots, so a slot's picture
 * depends on which set was loaded last. Changing a slot here means changing every draw that uses
 * its number.
 */
#include "director/texture_sets.h"

#include "core/game_state.h"

namespace {

// The arrow picture sits in slot 3 here, but in slot 8 on the options screen and slot 13 in a
// stage.
const TextureFile kTitleList[] = {
    {&g.texScreen[0], "Bmp/title.bmp"},
    {&g.texScreen[1], "Bmp/start.bmp"},
    {&g.texScreen[2], "Bmp/option.bmp"},
    {&g.texScreen[3], "Bmp/矢印.bmp"},
};

// Slots 0..4 match kOptionsList row for row. From 5 on they part: slot 5 is STAGE here and PLAYER
// there, so drawing code cannot share those numbers.
const TextureFile kRankingList[] = {
    {&g.texScreen[0], "Bmp/option_GAME.bmp"},
    {&g.texScreen[1], "Bmp/option_LEVEL.bmp"},
    {&g.texScreen[2], "Bmp/option_EASY.bmp"},
    {&g.texScreen[3], "Bmp/option_NOMAL.bmp"},
    {&g.texScreen[4], "Bmp/option_HARD.bmp"},
    {&g.texScreen[5], "Bmp/mozi_STAGE.bmp"},
    {&g.texScreen[6], "Bmp/mozi_ALL.bmp"},
    {&g.texScreen[7], "Bmp/mozi_ONLYBOSS.bmp"},
    {&g.texScreen[8], "Bmp/mozi_hidann.bmp"},
    {&g.texScreen[9], "Bmp/mozi_SCORE.bmp"},
};

// Fills slots 0..16 without a gap. The names, spellings such as NOMAL included, are file paths and
// must match the files exactly.
const TextureFile kOptionsList[] = {
    {&g.texScreen[0], "Bmp/option_GAME.bmp"},
    {&g.texScreen[1], "Bmp/option_LEVEL.bmp"},
    {&g.texScreen[2], "Bmp/option_EASY.bmp"},
    {&g.texScreen[3], "Bmp/option_NOMAL.bmp"},
    {&g.texScreen[4], "Bmp/option_HARD.bmp"},
    {&g.texScreen[5], "Bmp/option_PLAYER.bmp"},
    {&g.texScreen[6], "Bmp/option_STOCK.bmp"},
    {&g.texScreen[7], "Bmp/option_BOMB.bmp"},
    {&g.texScreen[8], "Bmp/矢印.bmp"},
    {&g.texScreen[9], "Bmp/mozi_SHOT.bmp"},
    {&g.texScreen[10], "Bmp/mozi_POWERSHOT.bmp"},
    {&g.texScreen[11], "Bmp/mozi_BUTTON.bmp"},
    {&g.texScreen[12], "Bmp/mozi_EXIT.bmp"},
    {&g.texScreen[13], "Bmp/mozi_STAGE.bmp"},
    {&g.texScreen[14], "Bmp/option_SELECT.bmp"},
    {&g.texScreen[15], "Bmp/mozi_ONLYBOSS.bmp"},
    {&g.texScreen[16], "Bmp/mozi_hidann.bmp"},
};

// Two rows only, so texScreen 2 and up are not touched by this set.
const TextureFile kShipSelectList[] = {
    {&g.texScreen[0], "Bmp/option_PLAYER.bmp"},
    {&g.texScreen[1], "Bmp/option_SELECT.bmp"},
};

// The index equals the digit shown, so a number can be drawn by using each digit as the subscript.
// kStageList repeats the same ten rows, and a changed digit file must be changed in both.
const TextureFile kDigitList[] = {
    {&g.texDigit[0], "Dds/suzi0.dds"},
    {&g.texDigit[1], "Dds/suzi1.dds"},
    {&g.texDigit[2], "Dds/suzi2.dds"},
    {&g.texDigit[3], "Dds/suzi3.dds"},
    {&g.texDigit[4], "Dds/suzi4.dds"},
    {&g.texDigit[5], "Dds/suzi5.dds"},
    {&g.texDigit[6], "Dds/suzi6.dds"},
    {&g.texDigit[7], "Dds/suzi7.dds"},
    {&g.texDigit[8], "Dds/suzi8.dds"},
    {&g.texDigit[9], "Dds/suzi9.dds"},
};

// File numbers do not always follow the index. Explosion frames count from 1, so texExplosion1[19]
// is 1.20. Enemy bullets 0..9 match their file number, but 10 is 200.1 and 11..14 are 201..204.
// The rings 0..4 take files 2, 6, 1, 7 and 8. The texScreen rows stop at 8 because slot 9 depends
// on the scoring mode and is loaded separately.
const TextureFile kStageList[] = {
    {&g.texLaser, "Xファイルテクスチャー/ﾚｰｻﾞｰ.bmp"},
    {&g.texLaserTip, "Dds/ﾚｰｻﾞｰ先端.dds"},
    {&g.texBackground, "Bmp/haikei_uchiu.bmp"},
    {&g.texDigit[0], "Dds/suzi0.dds"},
    {&g.texDigit[1], "Dds/suzi1.dds"},
    {&g.texDigit[2], "Dds/suzi2.dds"},
    {&g.texDigit[3], "Dds/suzi3.dds"},
    {&g.texDigit[4], "Dds/suzi4.dds"},
    {&g.texDigit[5], "Dds/suzi5.dds"},
    {&g.texDigit[6], "Dds/suzi6.dds"},
    {&g.texDigit[7], "Dds/suzi7.dds"},
    {&g.texDigit[8], "Dds/suzi8.dds"},
    {&g.texDigit[9], "Dds/suzi9.dds"},
    {&g.texExplosion1[0], "爆発/爆発1.1.bmp"},
    {&g.texExplosion1[1], "爆発/爆発1.2.bmp"},
    {&g.texExplosion1[2], "爆発/爆発1.3.bmp"},
    {&g.texExplosion1[3], "爆発/爆発1.4.bmp"},
    {&g.texExplosion1[4], "爆発/爆発1.5.bmp"},
    {&g.texExplosion1[5], "爆発/爆発1.6.bmp"},
    {&g.texExplosion1[6], "爆発/爆発1.7.bmp"},
    {&g.texExplosion1[7], "爆発/爆発1.8.bmp"},
    {&g.texExplosion1[8], "爆発/爆発1.9.bmp"},
    {&g.texExplosion1[9], "爆発/爆発1.10.bmp"},
    {&g.texExplosion1[10], "爆発/爆発1.11.bmp"},
    {&g.texExplosion1[11], "爆発/爆発1.12.bmp"},
    {&g.texExplosion1[12], "爆発/爆発1.13.bmp"},
    {&g.texExplosion1[13], "爆発/爆発1.14.bmp"},
    {&g.texExplosion1[14], "爆発/爆発1.15.bmp"},
    {&g.texExplosion1[15], "爆発/爆発1.16.bmp"},
    {&g.texExplosion1[16], "爆発/爆発1.17.bmp"},
    {&g.texExplosion1[17], "爆発/爆発1.18.bmp"},
    {&g.texExplosion1[18], "爆発/爆発1.19.bmp"},
    {&g.texExplosion1[19], "爆発/爆発1.20.bmp"},
    {&g.texExplosion2[0], "爆発/爆発2.1.bmp"},
    {&g.texExplosion2[1], "爆発/爆発2.2.bmp"},
    {&g.texExplosion2[2], "爆発/爆発2.3.bmp"},
    {&g.texExplosion2[3], "爆発/爆発2.4.bmp"},
    {&g.texExplosion2[4], "爆発/爆発2.5.bmp"},
    {&g.texExplosion2[5], "爆発/爆発2.6.bmp"},
    {&g.texExplosion2[6], "爆発/爆発2.7.bmp"},
    {&g.texExplosion2[7], "爆発/爆発2.8.bmp"},
    {&g.texExplosion2[8], "爆発/爆発2.9.bmp"},
    {&g.texExplosion2[9], "爆発/爆発2.10.bmp"},
    {&g.texExplosion2[10], "爆発/爆発2.11.bmp"},
    {&g.texExplosion2[11], "爆発/爆発2.12.bmp"},
    {&g.texExplosion2[12], "爆発/爆発2.13.bmp"},
    {&g.texExplosion2[13], "爆発/爆発2.14.bmp"},
    {&g.texExplosion2[14], "爆発/爆発2.15.bmp"},
    {&g.texExplosion2[15], "爆発/爆発2.16.bmp"},
    {&g.texEnemyBullet[0], "Dds/teki_tama0.dds"},
    {&g.texEnemyBullet[1], "Dds/teki_tama1.dds"},
    {&g.texEnemyBullet[2], "Dds/teki_tama2.dds"},
    {&g.texEnemyBullet[3], "Dds/teki_tama3.dds"},
    {&g.texEnemyBullet[4], "Dds/teki_tama4.dds"},
    {&g.texEnemyBullet[5], "Dds/teki_tama5.dds"},
    {&g.texEnemyBullet[6], "Dds/teki_tama6.dds"},
    {&g.texEnemyBullet[7], "Dds/teki_tama7.dds"},
    {&g.texEnemyBullet[8], "Dds/teki_tama8.dds"},
    {&g.texEnemyBullet[9], "Dds/teki_tama9.dds"},
    {&g.texEnemyBullet[10], "Dds/teki_tama200.1.dds"},
    {&g.texEnemyBullet[11], "Dds/teki_tama201.dds"},
    {&g.texEnemyBullet[12], "Dds/teki_tama202.dds"},
    {&g.texEnemyBullet[13], "Dds/teki_tama203.dds"},
    {&g.texEnemyBullet[14], "Dds/teki_tama204.dds"},
    {&g.texScreen[0], "Bmp/Bアイコン.bmp"},
    {&g.texRing[0], "Bmp/ring2.bmp"},
    {&g.texRing[1], "Bmp/ring6.bmp"},
    {&g.texRing[2], "Bmp/ring1.bmp"},
    {&g.texRing[3], "Bmp/ring7.bmp"},
    {&g.texRing[4], "Bmp/ring8.bmp"},
    {&g.texScreen[1], "Bmp/枠.bmp"},
    {&g.texScreen[2], "Bmp/メーター１.bmp"},
    {&g.texScreen[3], "Bmp/メーター2.bmp"},
    {&g.texScreen[4], "Bmp/メーター3.bmp"},
    {&g.texScreen[5], "dds/mozi_kakeru2.dds"},
    {&g.texScreen[6], "dds/mozi_kakeru3.dds"},
    {&g.texScreen[7], "dds/mozi_kakeru4.dds"},
    {&g.texScreen[8], "dds/mozi_kakeru6.dds"},
};

// Continues at slot 10, after the label in slot 9. Slot 15 is drawn by stageBanner, slots 15 and
// 16 together by the stage clear banner, and slot 16 alone at the end of the boss rush.
const TextureFile kStageTailList[] = {
    {&g.texScreen[10], "Bmp/mozi_CONTINUE.bmp"},
    {&g.texScreen[11], "Bmp/mozi_YES.bmp"},
    {&g.texScreen[12], "Bmp/mozi_NO.bmp"},
    {&g.texScreen[13], "Bmp/矢印.bmp"},
    {&g.texScreen[14], "Bmp/枠2.bmp"},
    {&g.texScreen[15], "Bmp/mozi_STAGE.bmp"},
    {&g.texScreen[16], "Bmp/mozi_CLEAR.bmp"},
};

// The only ship list that fills all of slots 0..9; a slot number means a different picture for
// each ship.
const TextureFile kShip1ShotList[] = {
    {&g.texPlayerShot[0], "Dds/ziki1_tama1.dds"},
    {&g.texPlayerShot[1], "Dds/ziki1_tama2.dds"},
    {&g.texPlayerShot[2], "Bmp/ziki1_tama3.bmp"},
    {&g.texPlayerShot[3], "Bmp/lazer3.1.bmp"},
    {&g.texPlayerShot[4], "Bmp/lazer3.2.bmp"},
    {&g.texPlayerShot[5], "Bmp/lazer3.3.bmp"},
    {&g.texPlayerShot[6], "Bmp/lazer3.4.bmp"},
    {&g.texPlayerShot[7], "Bmp/ﾚｰｻﾞｰオーラ2.bmp"},
    {&g.texPlayerShot[8], "Bmp/ﾚｰｻﾞｰオーラ3.bmp"},
    {&g.texPlayerShot[9], "Bmp/ziki1_lazer2.bmp"},
};

// Slots 2 and 9 are not loaded for ship 2.
const TextureFile kShip2ShotList[] = {
    {&g.texPlayerShot[0], "Dds/ziki2_tama2.dds"},
    {&g.texPlayerShot[1], "Dds/ziki2_tama1.dds"},
    {&g.texPlayerShot[3], "Dds/ﾚｰｻﾞｰ先端2.dds"},
    {&g.texPlayerShot[4], "Bmp/ziki2_tama3.bmp"},
    {&g.texPlayerShot[5], "Dds/ziki2_tama5.dds"},
    {&g.texPlayerShot[6], "Bmp/ziki2_tama6.1.bmp"},
    {&g.texPlayerShot[7], "Bmp/ziki2_tama6.2.bmp"},
    {&g.texPlayerShot[8], "Bmp/ziki2_tama6.3.bmp"},
};

// Fills slots 0..5 only, so ship 3's drawing must not count on 6..9. The file numbers are out of
// step with the slots: slot 0 is tama3, slot 1 is tama1.
const TextureFile kShip3ShotList[] = {
    {&g.texPlayerShot[0], "Dds/ziki3_tama3.dds"},
    {&g.texPlayerShot[1], "Dds/ziki3_tama1.dds"},
    {&g.texPlayerShot[2], "Dds/ziki3_tama2.dds"},
    {&g.texPlayerShot[3], "Dds/ziki3_tama4.dds"},
    {&g.texPlayerShot[4], "Bmp/s133.bmp"},
    {&g.texPlayerShot[5], "Bmp/s95.bmp"},
};

// N is deduced from the array, so a count cannot drift from its rows when one is added or removed.
// The set keeps a pointer, not a copy, which is why the rows must be namespace-scope arrays that
// live as long as the program.
template <int N>
constexpr TextureSet set(const TextureFile (&rows)[N]) {
  return {rows, N};
}

}  // namespace

// A const at namespace scope would be private to this file by default; the extern declarations in
// the header make these visible to the loaders, so that include has to stay.
const TextureSet kTitleTextures = set(kTitleList);
const TextureSet kRankingTextures = set(kRankingList);
const TextureSet kOptionsTextures = set(kOptionsList);
const TextureSet kShipSelectTextures = set(kShipSelectList);
const TextureSet kDigitTextures = set(kDigitList);
const TextureSet kStageTextures = set(kStageList);
const TextureSet kStageTexturesTail = set(kStageTailList);

// Shares slot 9 with the hit count label below, and loadStagePictures loads one of the two by
// hitCountMode.
const TextureFile kStageScoreLabel = {&g.texScreen[9], "Bmp/mozi_SCORE.bmp"};
const TextureFile kStageHitCountLabel = {&g.texScreen[9], "Bmp/mozi_hidann.bmp"};
// Takes slot 17, just past the tail set, so it replaces nothing that a stage has loaded before it.
const TextureFile kStage5Label = {&g.texScreen[17], "Bmp/mozi_ONLYBOSS.bmp"};

// Indexed by selectedShip - 1. Another ship needs a longer array here and in the header, and a
// wider range test in loadStagePictures.
const TextureSet kPlayerShotTextures[3] = {set(kShip1ShotList), set(kShip2ShotList), set(kShip3ShotList)};
