#pragma once

#include "db/Substance.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

class cDb;
class cDomain;
class cGroup;

// What cFlow moves into or out of a matter.
enum class FlowField {
    cMass,      // millimoles of substance
    cVol,       // a volume taken out
    cVoltoMass, // the mass set from a volume
    cEng,       // energy
};

// One quantity of one substance in one state inside one container.
class cMatter {
  public:
    // A matter of substance key name, mass in g, temp in °C, made in domain (use cCreatMatter).
    cMatter(const std::string& name, double mass, double temp, cDomain& domain);

    // False once dead (mass used up); a dead matter is swept from its stack.
    bool cLife = true;
    // Just added by the user: the layer view plays its growing-in animation and clears it.
    bool cNew = false;
    cGroup* cG = nullptr; // the contents that stepped this matter last
    // Burning effect kind from the reaction: 0 plain glow, 1 and 2 the special effects.
    double cEff = 0;
    // This record draws the liquid surface (set by the contents' depth pass).
    bool cIsSurf = false;
    // The world that made it.
    cDomain* cFather = nullptr;
    // Concentration, mol/L (dissolved matters).
    double cMol = 0;
    // Acid and base constants for the pH, at most one non-zero: weak acid and weak base
    // constants, and hydrogens or hydroxide groups per unit of a strong acid or base.
    double cKH = 0, cKOH = 0, cMH = 0, cMOH = 0;
    // Amount, moles (cMass / cMm).
    double cMolar = 0;
    // The last energy inflow, J; the layer view shows steam while it is positive and clears it.
    double cEva = 0;
    // Pattern frame numbers of the solid and of the liquid picture.
    double cPtn1 = 1, cPtn2 = 1;
    // Opacity of the liquid picture, 0 to 1.
    double cAlp2 = 1;
    // Death threshold, g: a non-gas at or below it dies (the world's sFilter, every step).
    double cAppx = 1e-7;
    // One-shot signals for the layer view, with their 24-bit RGB colours: a precipitate has
    // formed in this solution, a mist of solid particles has formed, gas bubbles through it.
    bool cPrec = false;
    int cPrecColor = 0;
    bool cMist = false;
    int cMistColor = 0;
    bool cBubbleD = false;
    // The container is being stirred (copied from the contents every step).
    bool cIsMix = false;
    // This solid burns, with flame opacity (0 to 1, above 1 fully opaque) and RGB colour.
    bool cIsIgn = false;
    double cIgnAlp = 0;
    int cIgnCol = 0;
    // Stirring signal for the view, set every step while stirred; the view clears it.
    bool cMix = false;
    // Display name, with markup (htmlnm of the row).
    std::string cRName;
    // Substance key, such as "H2O".
    std::string cName;
    // Index in its stack, from the top; rewritten every step.
    int cNumber = 0;
    // Serial given by the world, as text.
    std::string cSign;
    // Molar mass, g/mol.
    double cMm = 0;
    // Energy of the last energy inflow, J (signed).
    double cPower = 0;
    // J of this step's inflows that a record under 1 g took in beyond what its mass shows as
    // warmth (signed); a phase change this step still spends it.
    double cUnheldHeat = 0;
    // Mass, g.
    double cMass = 0;
    // Volume, mL (cMass / cDensity, after every flow and step).
    double cVol = 0;
    // Boiling and melting point, °C.
    double cBp = 0, cMp = 0;
    // Density of the current state, g/mL.
    double cDensity = 0;
    // Solubility, g per 100 g of water; 0 insoluble.
    double cSolu = 0;
    // Dissolved (state 4).
    bool cIsSolu = false;
    // Temperature, °C.
    double cTemp = 0;
    // Energy released into the water and the solution on each dissolving step, J.
    double cDisHeat = 0;
    // J a gram that dissolving this record has set free so far, which it holds as long as it
    // stays dissolved; none for a record that came dissolved from a saved lab, which takes
    // what the solution it finds holds.
    std::optional<double> cSolHeat;
    // Heat exchange rate, J per °C of difference per step.
    double cH_R = 0.001;
    // Specific heat, J per kg and °C: E joules warm m grams by 1000 E / (m cH_C) °C.
    double cH_C = 0;
    // State code: 0 undecided, 1 solid, 2 liquid, 3 gas, 4 dissolved in water.
    int cState = 0;
    // The state (1 to 3) the temperature gave when the state was last derived; equals
    // cState except for dissolved matters.
    int cStateInit = 0;
    // Colours, 24-bit RGB: of the current state, and of the solution (soluble substances).
    int cColor = 0xFFFFFF;
    int cSoluColor = 0;
    // Opacity, 0 to 1, and of the solution (soluble substances).
    double cAlp = 1;
    double cAlp4 = 0;
    // Layer number from the contents' depth pass, 0 the top.
    int cDepth = 0;

    const Substance* cRow = nullptr; // the substance row this matter was loaded from

    std::string cAllReturn() const;               // substance and state: what merges
    bool sameKindAs(const cMatter& other) const { // cAllReturn equality without the text
        return cState == other.cState && cName == other.cName;
    }
    const std::string& cSignReturn() const { return cSign; }
    std::string registryKey() const; // name, "_", serial
    double millimoles() const { return cMass * 1000 / cMm; }
    bool isWater() const { // liquid water
        return cState == 2 && cRow && cRow->isWater;
    }

    // Raise or clear the precipitate and mist signals, with their RGB colours.
    void cDoPrec(bool on, int color);
    void cDoMist(bool on, int color);
    void cDoBubble(bool on) { cBubbleD = on; }
    // Mass 0 and dead.
    void cDie();

    // Moves an amount into the matter: cMass adds millimoles, cVol takes out mL, cVoltoMass
    // sets the mass of that many mL, cEng adds J (and evaporates a strongly heated liquid).
    void cFlow(double amount, FlowField field);
    // Moves the matter into solution (state 4) or out of it (the state its temperature gives).
    void cFlowSolu(bool dissolved);
    // Both take J per step at speed 1 and scale it by the world's speed; target in °C.
    // Energy exchanged with another matter, held back from overshooting the balance.
    void cPreFlow(double amount, const cMatter& other);
    // Energy that heats toward a target temperature, stopping exactly on it.
    void cPreFlow(double amount, double target);

    // One step in its contents: life check, phase change, evaporation, the state's density.
    void cExist(cGroup& contents);
    // The state from the temperature at creation; cSetState moves mass to a matter of the
    // state a changed temperature gives (phase change).
    void cInitState();
    void cSetState();
    // Re-reads density and colour for the current state, and the volume.
    void cReAtt();
    // Concentration (mol/L) of a dissolved matter in a solution volume (mL).
    void cSetMol(double solutionVol);
    // Puts a matter made at a transition point into the state it changed into.
    void cEnterState(int state);
    // Heat in J/g that turns a gram from one state (1 to 3) into another.
    double latentHeat(int from, int to) const;

    // Share (0 to 1) of an inflow that a liquid at its boiling point spends on evaporating;
    // it falls with the square of the distance from the boiling point.
    static constexpr double kEvaporationShare = 0.3;

    // A numeric or text field by name, for labels; null for an unknown name.
    nlohmann::json field(std::string_view name) const;

  private:
    void cInit(const std::string& name, double mass, double temp);
    // Turns what the heat beyond a transition point (°C) pays for into the target state.
    void cTransform(bool aboveSelf, int targetState, double transition);
    // Moves grams at a temperature (°C) into the first live record of this substance in a
    // state, or into a new one queued at a position.
    void joinSibling(int state, double amount, double temp, int position);
    // Evaporates what a share of an inflow (J) pays for; returns the energy spent.
    double cEvp(double energy);
    void cScanLife();
    double speed() const;
};
