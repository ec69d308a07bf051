#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

class cDb;
class cDomain;
class cGroup;
struct Substance;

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
    cMatter(const std::string& name, double mass, double temp, cDomain& domain);

    bool cLife = true;
    bool cNew = false;
    cGroup* cG = nullptr; // the contents that stepped this matter last
    double cEff = 0;
    bool cIsSurf = false;
    cDomain* cFather = nullptr;
    double cMol = 0;
    double cKH = 0, cKOH = 0, cMH = 0, cMOH = 0;
    double cMolar = 0;
    double cEva = 0;
    double cPtn1 = 1, cPtn2 = 1;
    double cAlp2 = 1;
    double cAppx = 1e-7;
    bool cPrec = false;
    int cPrecColor = 0;
    bool cMist = false;
    int cMistColor = 0;
    bool cBubbleD = false;
    bool cIsMix = false;
    bool cIsIgn = false;
    double cIgnAlp = 0;
    int cIgnCol = 0;
    bool cMix = false;
    std::string cRName;
    std::string cName;
    int cNumber = 0;
    std::string cSign;
    double cMm = 0;
    double cPower = 0;
    double cMass = 0;
    double cVol = 0;
    double cBp = 0, cMp = 0;
    double cDensity = 0;
    double cSolu = 0;
    bool cIsSolu = false;
    double cTemp = 0;
    double cDisHeat = 0;
    double cH_R = 0.001;
    double cH_C = 0;
    int cState = 0;
    int cStateInit = 0;
    int cColor = 0xFFFFFF;
    int cSoluColor = 0;
    double cAlp = 1;
    double cAlp4 = 0;
    int cDepth = 0;

    const Substance* cRow = nullptr; // the substance row this matter was loaded from

    std::string cAllReturn() const;          // substance and state: what merges
    bool sameKindAs(const cMatter& other) const { // cAllReturn equality without the text
        return cState == other.cState && cName == other.cName;
    }
    const std::string& cSignReturn() const { return cSign; }
    std::string registryKey() const;         // name, "_", serial
    bool isWater() const; // liquid water

    void cDoPrec(bool on, int color);
    void cDoMist(bool on, int color);
    void cDoBubble(bool on) { cBubbleD = on; }
    void cDie();

    void cFlow(double amount, FlowField field);
    // Moves the matter into solution (state 4) or out of it (the state its temperature gives).
    void cFlowSolu(bool dissolved);
    // Energy exchanged with another matter, held back from overshooting the balance.
    void cPreFlow(double amount, const cMatter& other);
    // Energy that heats toward a target temperature, stopping exactly on it.
    void cPreFlow(double amount, double target);

    void cExist(cGroup& contents);
    void cInitState();
    void cSetState();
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
