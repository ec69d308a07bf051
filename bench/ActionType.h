/*
 * Names the report's actions as constant strings, which any number of sources can include because
 * the constants are inline. They are plain character pointers, so == between two of them compares
 * addresses; compare the text through a string type. The wording does not follow from the name:
 * REACTION holds "Reaction Start", so use the constant, not a spelling of it.
 */
#pragma once

// The codes of the report's actions.
namespace ActionType {
inline constexpr const char* ADDEQUIP = "Add equipment";
inline constexpr const char* ADDSUB = "Add substances";
inline constexpr const char* ADDLID = "Add lid";
inline constexpr const char* LINKTUBE = "Link tube";
inline constexpr const char* SETLAB = "Set lab";
inline constexpr const char* PUT = "Put";
inline constexpr const char* POUR = "Pour";
inline constexpr const char* DELETE = "Delete";
inline constexpr const char* CLEARSUB = "Clear sub";
inline constexpr const char* IGNITE = "Ignite";
inline constexpr const char* DISIGNITE = "Disignite";
inline constexpr const char* REACTION = "Reaction Start";
inline constexpr const char* STIR = "Stir";
inline constexpr const char* TESTPH = "TestPh";
inline constexpr const char* TESTDT = "TestDt";
inline constexpr const char* BURN = "Burn";
inline constexpr const char* FREEZE = "Freeze";
inline constexpr const char* EXPLODE = "Explode";
inline constexpr const char* CLEAN = "Clean";
inline constexpr const char* SUCK = "Suck";
inline constexpr const char* LEAK = "Leak";
} // namespace ActionType
