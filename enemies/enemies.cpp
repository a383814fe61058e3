/*
 * Runs the enemy table once per call, updating and drawing in the same pass. The shared render
 * state is prepared first, then each slot is handed to the routine its enemyType selects. That
 * routine moves, fires and draws for its own slot, and bodies and parts reach each other through
 * slot links held in g. Slots run in ascending order, so a routine sees this frame's values from
 * lower slots and last frame's from higher ones.
 */
#include "enemies/enemies.h"

#include "core/game_state.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_types.h"

namespace {

// The type is read once per visit. A routine that frees or changes its own slot still finishes,
// and the new type counts from the next pass. A type needs a case here to move or appear at all.
void runEnemy(int slot) {
  switch (g.enemyType[slot]) {
    case EnemyType::Fighter:
      runFighter(slot);
      break;
    case EnemyType::HoverTurretShip:
      runHoverTurretShip(slot);
      break;
    case EnemyType::PanelGunship:
      runPanelGunship(slot);
      break;
    case EnemyType::PanelGunshipPanels:
      runPanelGunshipPanels(slot);
      break;
    case EnemyType::SpinDart:
      runSpinDart(slot);
      break;
    case EnemyType::SprayGunner:
      runSprayGunner(slot);
      break;
    case EnemyType::EscortGunship:
      runEscortGunship(slot);
      break;
    case EnemyType::RearGunner:
      runRearGunner(slot);
      break;
    case EnemyType::RingSpinner:
      runRingSpinner(slot);
      break;
    case EnemyType::TurretFlyer:
      runTurretFlyer(slot);
      break;
    case EnemyType::DashShooter:
      runDashShooter(slot);
      break;
    case EnemyType::LineShooter:
      runLineShooter(slot);
      break;
    case EnemyType::HeavyGunship:
      runHeavyGunship(slot);
      break;
    case EnemyType::TurretFlyerTurret:
      runTurretFlyerTurret(slot);
      break;
    case EnemyType::HeavyGunshipArm:
      runHeavyGunshipArm(slot);
      break;
    case EnemyType::FanCruiser:
      runFanCruiser(slot);
      break;
    case EnemyType::TurretCarrier:
      runTurretCarrier(slot);
      break;
    case EnemyType::Chaser:
      runChaser(slot);
      break;
    case EnemyType::FlowerCruiser:
      runFlowerCruiser(slot);
      break;
    case EnemyType::TurretCarrierTurret:
      runTurretCarrierTurret(slot);
      break;
    // The wings have a slot of their own and copy the chaser's position when they run. If their
    // slot is below the chaser's, they are drawn where it stood before this frame's move.
    case EnemyType::ChaserWings:
      runChaserWings(slot);
      break;
    case EnemyType::HomingGunship:
      runHomingGunship(slot);
      break;
    case EnemyType::BankingFighter:
      runBankingFighter(slot);
      break;
    case EnemyType::FanPlatform:
      runFanPlatform(slot);
      break;
    case EnemyType::DoorCarrier:
      runDoorCarrier(slot);
      break;
    // The carrier's open and close commands wait in this slot's move mode. Doors in a higher slot
    // obey in the same pass, doors in a lower one a frame later.
    case EnemyType::DoorCarrierDoors:
      runDoorCarrierDoors(slot);
      break;
    case EnemyType::ItemCarrier:
      runItemCarrier(slot);
      break;
    case EnemyType::ItemCapsule:
      runItemCapsule(slot);
      break;
    // startMidBossDeath leaves the type in place, so this case keeps being chosen during the
    // explosion, and the routine tells that stage by its attack mode.
    case EnemyType::TwinGunMidBoss:
      runTwinGunMidBoss(slot);
      break;
    case EnemyType::RoamingMidBoss:
      runRoamingMidBoss(slot);
      break;
    case EnemyType::PodMidBoss:
      runPodMidBoss(slot);
      break;
    case EnemyType::PodMidBossPod:
      runPodMidBossPod(slot);
      break;
    case EnemyType::PodMidBossCore:
      runPodMidBossCore(slot);
      break;
    case EnemyType::RisingMidBoss:
      runRisingMidBoss(slot);
      break;
    case EnemyType::Boss1Body:
      runBoss1Body(slot);
      break;
    case EnemyType::Boss1ArmBase:
      runBoss1ArmBase(slot);
      break;
    case EnemyType::Boss1Arm:
      runBoss1Arm(slot);
      break;
    case EnemyType::Boss1Hatch:
      runBoss1Hatch(slot);
      break;
    case EnemyType::Boss1HatchDoor:
      runBoss1HatchDoor(slot);
      break;
    case EnemyType::Boss1HatchPlate:
      runBoss1HatchPlate(slot);
      break;
    case EnemyType::Boss1ArmTurret:
      runBoss1ArmTurret(slot);
      break;
    case EnemyType::Boss1BigTurret:
      runBoss1BigTurret(slot);
      break;
    case EnemyType::Boss1TurretCover:
      runBoss1TurretCover(slot);
      break;
    case EnemyType::Boss1HomingMissile:
      runBoss1HomingMissile(slot);
      break;
    case EnemyType::Boss2Body:
      runBoss2Body(slot);
      break;
    case EnemyType::Boss2TurretA:
      runBoss2TurretA(slot);
      break;
    case EnemyType::Boss2TurretB:
      runBoss2TurretB(slot);
      break;
    case EnemyType::Boss2CenterGun:
      runBoss2CenterGun(slot);
      break;
    case EnemyType::Boss2Arm:
      runBoss2Arm(slot);
      break;
    case EnemyType::Boss2Hand:
      runBoss2Hand(slot);
      break;
    case EnemyType::Boss2Fin:
      runBoss2Fin(slot);
      break;
    case EnemyType::Boss2Orb:
      runBoss2Orb(slot);
      break;
    case EnemyType::Boss3Body:
      runBoss3Body(slot);
      break;
    case EnemyType::Boss3WingGun:
      runBoss3WingGun(slot);
      break;
    case EnemyType::Boss3Rotor:
      runBoss3Rotor(slot);
      break;
    case EnemyType::Boss3SideGun:
      runBoss3SideGun(slot);
      break;
    case EnemyType::Boss4Body:
      runBoss4Body(slot);
      break;
    case EnemyType::Boss4SideGun:
      runBoss4SideGun(slot);
      break;
    case EnemyType::Boss4Turret:
      runBoss4Turret(slot);
      break;
    case EnemyType::Boss5Body:
      runBoss5Body(slot);
      break;
    case EnemyType::Boss5UpperArm:
      runBoss5UpperArm(slot);
      break;
    case EnemyType::Boss5ArmRod:
      runBoss5ArmRod(slot);
      break;
    case EnemyType::Boss5Hand:
      runBoss5Hand(slot);
      break;
    case EnemyType::Boss5Claw:
      runBoss5Claw(slot);
      break;
    case EnemyType::Boss5SideCannon:
      runBoss5SideCannon(slot);
      break;
    case EnemyType::Boss5Pod:
      runBoss5Pod(slot);
      break;
    case EnemyType::Boss5ChargeGlow:
      runBoss5ChargeGlow(slot);
      break;
    default:
      break;  // no routine: the slot stays as it is
  }
}

}  // namespace

void updateDrawEnemies() {
  // Lighting has to be on before the first draw, because the fixed-function pipeline ignores the
  // diffuse, ambient and emissive material colours without it, and the hit-flash tint is made of
  // those.
  g.d3dDevice->setRenderState(platform::D3DRS_LIGHTING, 1);
  // Wing and door transforms start from uprightMatrix, so this stays ahead of the loop.
  buildUprightMatrix();
  // An enemy spawned during the loop into a higher slot gets its first frame in this same pass;
  // one placed in a lower slot waits for the next call.
  for (int slot = 0; slot < kEnemySlots; ++slot) runEnemy(slot);
}
