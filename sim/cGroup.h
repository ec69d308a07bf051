#pragma once

#include "sim/Box.h"

#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class cDevice;
class cDomain;
class cMatter;
class cReaction;
struct Substance;

// What was taken out of one matter by a volume removal.
struct RemovedPart {
    // The matter, and what it gave up: mL, °C, g.
    std::shared_ptr<cMatter> matter;
    double vol = 0;
    double temp = 0;
    double mass = 0;
};

// The contents of one container: the stack of matters from the top (index 0) down, kept
// physically sensible from step to step.
class cGroup : public Box {
  public:
    explicit cGroup(cDomain& domain);
    ~cGroup() override;

    using Stack = std::vector<std::shared_ptr<cMatter>>;

    // The stack being stepped, from the top (normally the air) down.
    Stack cStack;
    // The stack as published at the end of the last step; views and labels read this one.
    Stack cStackShow;
    cDomain* cFather;
    // The container model that owns these contents.
    cDevice* cDv = nullptr;
    // Tolerance of dissolving, g.
    double cAppx = 0.001;
    // Matters queued for insertion at the next step, with the stack index each goes in front of.
    std::vector<std::pair<int, std::shared_ptr<cMatter>>> cAddSubList;
    // Volumes, mL: all that fills the vessel (gases too, not dissolved liquids), all that is
    // no gas, and the liquids with what is dissolved in them.
    double cTotalVol = 0, cTotalMVol = 0, cTotalLVol = 0;
    // Being stirred.
    bool cIsMix = false;
    // One-shot signals for the container view: an explosion is due (a gas explosion), a
    // detonation effect or the other detonation effect is due.
    bool cIsExp = false, cIsGExp = false;
    bool cIsDet = false, cIsLDet = false;
    // Being poured out; dissolving waits meanwhile.
    bool cIsPour = false;
    // The highest temperature any matter has had here, °C, a vapour at its boiling point and
    // a trace under a milligram left out; never lowered.
    double cMaxTemp = 0;
    // Rate factor of reactions and heat exchange: 1.5 while stirred, else 1.
    double cMixSpeed = 1;
    // Steps taken.
    long cTime = 0;
    // The step at which each reaction identifier last ran here.
    std::map<std::string, long> cFmlBox;
    double cDropped = 0; // g of traces dropped from the stack, so that no mass goes unaccounted

    // Records below this mass (g) fold into a record of their kind or are dropped.
    static constexpr double kTraceMass = 1e-6;
    // Share (0 to 1) of the heat between a substance's touching solid and liquid that passes
    // in a step at speed 1, melting or freezing it.
    static constexpr double kContactRate = 0.05;

    void cExist() override;
    // The published stack.
    const Stack& cG() const { return cStackShow; }

    // Queues a matter to go in front of stack index position at the next step (a negative
    // position drops it); isNew lets the view grow the layer in. cAddSubAll inserts the queue.
    void cAddSub(std::shared_ptr<cMatter> matter, int position, bool isNew = false);
    void cAddSubAll();
    // Queues the parts of a mixture made beforehand (substance key, grams) at `temp` °C; what
    // the mixture's own water takes up comes already dissolved.
    void cAddMixture(const std::vector<std::pair<std::string, double>>& parts, double temp,
                     int position);
    // Empties the stack and the queue.
    void cClear();
    // Removes a dying matter's key from the world's matter registry.
    void Dispose(const std::string& registryKey);

    // A field of the published matter at index, as a label shows it (rounded, "<0.1", "-").
    nlohmann::json cShow(size_t index, const std::string& field) const;
    // pH of the solution, 7 when nothing dissolved counts.
    double cGetpH() const;
    // The matters of one layer (0 the top); the number of the bottom layer.
    std::vector<cMatter*> cGetSubAt(int depth) const;
    int cGetMaxDepth() const;
    double cGetTotalVol() const { return cTotalVol; }
    double cGetTotalMVol() const { return cTotalMVol; }
    double cGetTotalLVol() const { return cTotalLVol; }
    // The first liquid water that has mass; the solution volume in mL (dissolved matters
    // and water).
    cMatter* cGetWater() const;
    double cGetSolVol() const;

    // Stirring on or off.
    void cMix(bool on);
    void cStopMix() { cIsMix = false; }

    // Heat and volume.
    // Heats the first matter of layer depth toward target °C, for one step.
    void cHeat(double target, int depth);
    // What a heater under the vessel does for one step: cHeat of the bottom layer, and of the
    // liquid over it when the bottom is a settled solid (a powder does not shield the liquid
    // that soaks it) or a liquid.
    void cHeatFromBelow(double target);
    // How many layers from the top the vessel's walls cool: all but the bottom one, and but
    // the liquid that soaks a settled solid there or lies on a liquid there, as warm as the
    // bottom itself.
    int cCooledLayers() const;
    // cHeat of every layer above the given count (layers 0 to layers - 1), in layer order.
    void cHeatLayers(double target, int layers);
    // Mean temperature by mass, °C; 0 for an empty stack.
    double cGetTemp() const;
    // Takes fraction (0 to 1) of the volume of every matter of layer depth out, and says what.
    std::vector<RemovedPart> cPopSubAtPct(int depth, double fraction);
    // The same for the gases of the layer alone: what a tube carries.
    std::vector<RemovedPart> cPopGasAtPct(int depth, double fraction);

    // The first live matter of a substance in stack order, in one state or in any.
    static constexpr int kAnyState = -1;
    cMatter* firstLive(const std::string& name, int state = kAnyState) const;
    // The first live matter of a substance whose phase, dissolved or not, is the one it takes
    // at `temp` °C: what a reaction makes at that temperature joins it.
    cMatter* firstLiveInPhaseAt(const std::string& name, double temp) const;
    // The same for the substance of like, found through the pair walk's index while it holds.
    cMatter* firstLiveOfKind(const cMatter& like, int state) const;
    // Adds `amount` g at `temp` °C to that first live record of like's substance in `state`,
    // at their mass-weighted temperature; the record, or none when there is none to join.
    cMatter* joinKind(const cMatter& like, int state, double amount, double temp) const;
    // Adds `amount` g at `temp` °C to a record of its substance, at their mass-weighted
    // temperature; to a dissolved record with the heat of solution (J/g) that the amount has
    // set free already, none for what dissolves only now.
    static void mixIn(cMatter& kin, double amount, double temp,
                      std::optional<double> solutionHeat = 0.0);
    // Takes in `grams` of like's substance and state at `temp` °C, poured or dropped in: into
    // the live record of that kind, else as a new record under the top. A solute arrives still
    // dissolved, its heat of solution set free where it dissolved.
    void cReceive(const cMatter& like, double grams, double temp);

    // J a gram that the solution's heat of solution falls by as liquid water m leaves it by
    // evaporating or boiling, as the last step measured it; 0 for any other record. The water
    // pays it on top of its latent heat, and prepays it with prepaySolutionHeat.
    double waterBinding(const cMatter& m) const { return &m == bindingWater_ ? binding_ : 0; }
    void prepaySolutionHeat(double joules) { prepaid_ += joules; }

    // Where a reaction's formula note says it happened; empty for contents without a view.
    std::string viewId() const;

  private:
    // The steps of cExist, in this order (see cGroup.cpp).
    void cScan();
    void cScanSubList();
    void cCombine();
    // Whether some place of the stack holds another Place (as Place::of gives it) than `kept`
    // remembers; `kept` then holds the stack's places.
    template <class Place> bool placesChanged(std::vector<Place>& kept) const {
        bool changed = kept.size() != cStack.size();
        kept.resize(cStack.size());
        for (size_t i = 0; i < cStack.size(); ++i) {
            const Place place = Place::of(*cStack[i]);
            if (kept[i] == place) continue;
            kept[i] = place;
            changed = true;
        }
        return changed;
    }
    // The stack index below kept of the record of m's substance and state, if one is kept.
    std::optional<size_t> keptOfKind(const cMatter& m, size_t kept);
    // Where m's kind sits in firstOfKind_; none for a record without a row or state.
    static std::optional<size_t> kindSlot(const cMatter& m);
    void cSweep();
    void cSetDepth();
    // Sets free (or takes back) what the heat of solution of every dissolved record has
    // changed by since the last step, as it dissolved more or its water came or went.
    void settleSolutionHeat();
    void cQueue();
    void cProgMatter();
    // Whether m's temperature counts toward cMaxTemp.
    static bool bearsOnTheGlass(const cMatter& m);

    // The pair walk: dilution, one-substance reactions, dissolving, pair reactions, thawing;
    // then the heat exchange of all touching records.
    void cTryDil(cMatter& m);
    void cTryDic(cMatter& m);
    void cTryDis(cMatter& a, cMatter& b);
    void cTryReact(cMatter& a, cMatter& b);
    void cTryThaw(cMatter& a, cMatter& b);
    // Plans anew whom each record meets in the walk: indexes the stack by substance and
    // collects, for each stack index i in turn, the records it meets.
    void planMeetings();
    void indexBySubstance();
    void collectMeetings(size_t i);
    void cExchangeHeat();
    // Brings the water and what is dissolved in it to one temperature, keeping their heat.
    void cMixSolution();
    void cThaw(cMatter& solid, cMatter& liquid);
    // Warms (or cools) matters by one step's heat (J), shared by their heat capacities.
    static void shareHeat(double joules, const std::vector<cMatter*>& matters);
    double dissolvedMass(const cMatter& solute) const;
    // The pair walk's water: cGetWater, kept while it has mass.
    cMatter* scanWater();
    void cDis(cMatter& solute);
    // The heat (J) that `dissolved` millimoles of a solute giving `perMillimole` J to the water
    // and as much to the solution hold in `water` millimoles of water.
    static double solutionHeat(double perMillimole, double dissolved, double water);
    // Shares `joules` of heat of solution among the parts (records of the stack or new ones,
    // if any) and the solution.
    void shareInSolution(std::vector<cMatter*> parts, double joules);
    void cDil(cMatter& solute);
    void cReact(const cReaction& reaction);
    // Whether an exploding reaction bursts the vessel: two gases only as a mixture within
    // the explosive limits, each at least 4 % of the contents' gas by moles.
    bool explodes(const cReaction& reaction) const;
    // Whether reaction id ran here within the last 30 steps; records this step for it.
    bool cPreFml(const std::string& id) const;
    void cPreFmlAdd(const std::string& id);

    // cPopSubAtPct of every matter of the layer, or of its gases alone.
    std::vector<RemovedPart> popAtPct(int depth, double fraction, bool gasOnly);
    // The first matter of layer depth in stack order, if any.
    cMatter* cRunDepthAt(int depth) const;
    // The matter of layer depth that a heater under the vessel warms.
    cMatter* heatedFromBelowAt(int depth) const;
    // The bottom layer as a heater under the vessel meets it: its number, the matter warmed
    // there, and the liquid over it when that soaks a settled solid down to the glass or lies
    // on a liquid.
    struct HeatedBottom {
        int depth = 0;
        cMatter* lowest = nullptr;
        cMatter* soaking = nullptr;
    };
    HeatedBottom heatedBottom() const;
    // One step of heating toward target °C.
    static void warmToward(cMatter& m, double target);
    void kill(cMatter& m);
    // Two records of one kind become one: the survivor keeps the mass and the energy.
    void merge(cMatter& a, cMatter& b);
    // The heat of solution (J/g) of two parts of one solute taken together.
    static std::optional<double> weighSolutionHeat(std::optional<double> a, double massA,
                                                   std::optional<double> b, double massB);

    cMatter* scanWater_ = nullptr;
    // cCombine's index: by Substance::index times kStates plus state, the stack index of the
    // kept record of that kind (-1 none; every slot is -1 again between steps).
    static constexpr int kStates = 5;
    std::vector<int> firstOfKind_;
    // The substance and state of each place as the last merge left them.
    struct Kind {
        const Substance* row = nullptr;
        int state = 0;
        static Kind of(const cMatter& m);
        bool operator==(const Kind&) const = default;
    };
    std::vector<Kind> combinedKinds_;
    std::optional<double> solVol_; // the solution volume (mL) while the records step
    // What decides whom a record meets in the pair walk: its row, state, layer and whether
    // it may dissolve; one for each stack index as the last walk found them.
    struct ScanPlace {
        const Substance* row = nullptr;
        int state = 0;
        int layer = 0;
        bool soluble = false;
        static ScanPlace of(const cMatter& m);
        bool operator==(const ScanPlace&) const = default;
    };
    std::vector<ScanPlace> scanLayout_;
    // The pair walk's plan, kept while the places hold: by Substance::index the stack index
    // of the first record of that substance (-1 none), by stack index the next of the same
    // substance, the stack indexes of liquid water, and the stack indexes each record meets
    // (those of stack index i from meetingsFrom_[i] to meetingsFrom_[i + 1]).
    bool rowIndexLive_ = false; // the walk is on, and the index matches the stack
    std::vector<int> firstOfRow_;
    std::vector<int> nextOfRow_;
    std::vector<size_t> waters_;
    std::vector<size_t> meetings_;
    std::vector<size_t> meetingsFrom_;
    // The heat exchange's sums by layer (cH_R in J per °C and step, cH_R times °C, and the
    // lowest and highest °C), the same over each layer and the two beside it, and each
    // record's inflow, J.
    struct LayerHeat {
        double rate = 0;
        double rateTemp = 0;
        double coldest = std::numeric_limits<double>::infinity();
        double warmest = -std::numeric_limits<double>::infinity();
        void add(const cMatter& m);
        void add(const LayerHeat& other);
    };
    std::vector<LayerHeat> layerHeat_;
    std::vector<LayerHeat> touchingHeat_;
    std::vector<double> heatInflow_;
    // cHeatLayers' picks by layer: the first record that is not dissolved, and the first.
    std::vector<cMatter*> layerSolvent_;
    std::vector<cMatter*> layerFirst_;
    // The water that waterBinding holds for and its J a gram, and the heat of solution that
    // water leaving the solution has paid since the last settling, J.
    const cMatter* bindingWater_ = nullptr;
    double binding_ = 0;
    double prepaid_ = 0;
    // cQueue's least density (g/mL) below each stack index.
    std::vector<double> lightestBelow_;
};
