#pragma once

#include <algorithm>

// Where the character chain sits on the wet path (the host parameter "char_pos" and the routing word).
enum class CharacterPosition : int
{
    first = 0,
    middle = 1,
    last = 2,
};

// The six running orders of the chain's three stages (the host parameter "char_order").
enum class CharacterOrder : int
{
    driveSomnarDerez = 0,
    driveDerezSomnar = 1,
    somnarDriveDerez = 2,
    somnarDerezDrive = 3,
    derezDriveSomnar = 4,
    derezSomnarDrive = 5,
};

enum class CharacterStage : int
{
    drive = 0,
    somnar = 1,
    derez = 2,
};

// Each order's stages in running order, one row per order.
inline constexpr CharacterStage characterOrderTable[6][3] = {
    { CharacterStage::drive, CharacterStage::somnar, CharacterStage::derez },
    { CharacterStage::drive, CharacterStage::derez, CharacterStage::somnar },
    { CharacterStage::somnar, CharacterStage::drive, CharacterStage::derez },
    { CharacterStage::somnar, CharacterStage::derez, CharacterStage::drive },
    { CharacterStage::derez, CharacterStage::drive, CharacterStage::somnar },
    { CharacterStage::derez, CharacterStage::somnar, CharacterStage::drive },
};

// The parameter block's plain numbers, clamped onto the enums.
inline CharacterPosition toCharacterPosition (int position) { return (CharacterPosition) std::clamp (position, 0, 2); }
inline CharacterOrder toCharacterOrder (int order) { return (CharacterOrder) std::clamp (order, 0, 5); }

inline const CharacterStage (&stagesOf (CharacterOrder order))[3]
{
    return characterOrderTable[(int) order];
}
