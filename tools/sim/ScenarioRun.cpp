/*
 * Plays a checked Scenario on a cDomain and gathers the outcome as JSON. Run applies the settings,
 * builds the containers, then for each step performs the actions that are due and lets the domain
 * advance once. Formula notes arrive through a listener on the domain while this goes on and are
 * stored with the current step. The domain is changed in place, and the code relies on
 * parseScenario() for valid names, keys and action fields.
 */
#include "tools/sim/ScenarioRun.h"

#include "db/Atmospheres.h"
#include "db/cDb.h"
#include "sim/ContainerView.h"
#include "sim/cDevice.h"
#include "sim/cDeviceFigures.h"
#include "sim/cDomain.h"
#include "sim/cGroup.h"
#include "sim/cMatter.h"

#include <algorithm>
#include <map>
#include <memory>

namespace {

// Stands in for a container's view: it names the container in formula notes.
class NamedContainer : public ContainerView {
  public:
    NamedContainer(std::string name, std::shared_ptr<cDevice> device)
        : name_(std::move(name)), device_(std::move(device)) {
        // The device points back at this object, so it must stay at one address; Run holds it by
        // unique_ptr for that. The parameter has been moved from by now, hence device_.
        device_->iDv = this;
    }
    cDevice* cDv() const override { return device_.get(); }
    std::string reportName() const override { return name_; }
    const std::shared_ptr<cDevice>& device() const { return device_; }
    const std::string& name() const { return name_; }

  private:
    std::string name_;
    std::shared_ptr<cDevice> device_;
};

// Used for the opening settings and for each "set" action. Keys that are not given keep their
// present value in the domain.
void applySettings(cDomain& domain, const nlohmann::json& settings) {
    for (const auto& [key, value] : settings.items()) {
        // Booleans become 1 or 0 so that one number serves every setting; the on/off ones read any
        // value but 0 as on.
        const double v = value.is_boolean() ? value.get<bool>() : value.get<double>();
        if (key == "sTemp") domain.sTemp = v;
        else if (key == "cSpeed")
            domain.cSpeed = v;
        else if (key == "sExp")
            domain.sExp = v != 0;
        else if (key == "sIgn")
            domain.sIgn = v != 0;
        else if (key == "sFml")
            domain.sFml = v != 0;
        else if (key == "sSound")
            domain.sSound = v != 0;
        else if (key == "sFilter")
            domain.sFilter = v;
        else if (key == "sIgnTemp")
            domain.sIgnTemp = v;
        else if (key == "sFrzTemp")
            domain.sFrzTemp = v;
        else if (key == "sAtmN") {
            // The number, gases and fractions are set together so they describe the same
            // atmosphere. A number without a preset leaves all three as they were.
            if (auto preset = atmospherePreset(static_cast<int>(v))) {
                domain.sAtmN = preset->number;
                domain.sAtm = preset->gases;
                domain.sAtmPct = preset->fractions;
            }
        }
    }
}

// Queues a matter, or each component of a preset mixture, just under the top.
void addMatter(cDomain& domain, cGroup& contents, const ScenarioMatter& m) {
    // Reads the room temperature at the moment of adding, so a "set" of sTemp earlier in the run
    // affects later matters given without one.
    const double temp = m.temp.value_or(domain.sTemp);
    const Substance& row = domain.cDbs->SDb.at(m.key);
    if (!row.isMixture) {
        contents.cAddSub(domain.cCreatMatter(m.key, m.grams, temp), 1);
        return;
    }
    // The given mass is that of the whole mixture; mixtureParts() divides it, and the parts share
    // one temperature.
    contents.cAddMixture(row.mixtureParts(m.grams), temp, 1);
}

// Removes one direction only, so act() calls it both ways. A link whose device is gone locks to
// null and cannot match; when nothing matches, nothing happens.
void unlink(cDevice& from, const cDevice& to) {
    for (size_t i = 0; i < from.cLinkTo.size(); ++i)
        if (from.cLinkTo[i].lock().get() == &to) {
            from.cDisLink(i);
            // Leaves at once, so the loop does not go on over a list that cDisLink() may have
            // changed.
            return;
        }
}

// Holds the scenario and the domain by reference, so both must outlive it. It is meant for a
// single call: build() adds to views_ and order_, which are not emptied.
class Run {
  public:
    Run(const Scenario& scenario, cDomain& domain) : scenario_(scenario), domain_(domain) {}

    nlohmann::json operator()() {
        // Comes before the containers are built, because contents without a temperature take sTemp
        // from the domain.
        applySettings(domain_, scenario_.settings);
        for (const auto& c : scenario_.containers) build(c);
        // step_ is read when a note arrives, so a note raised by an action carries the step about
        // to run.
        domain_.cNoteListener = [this](const std::string& id, const std::string& viewId) {
            reactions_.push_back({{"step", step_}, {"id", id}, {"container", viewId}});
        };
        nlohmann::json snapshots = nlohmann::json::array();
        for (step_ = 1; step_ <= scenario_.steps; ++step_) {
            // Due actions run in the order the scenario lists them, all before the domain
            // advances. One with an until is performed again before each step of its span.
            for (const auto& action : scenario_.actions)
                if (action.actsBefore(step_)) act(action);
            domain_.cExist();
            // The test for 0 comes first and guards the remainder. With 10 steps and every 4,
            // snapshots follow steps 4 and 8, and the final state is reported separately.
            if (scenario_.every > 0 && step_ % scenario_.every == 0)
                snapshots.push_back({{"step", step_}, {"containers", containers()}});
        }
        // The listener holds this object's address, and the object is a temporary in runScenario()
        // while the domain lives on.
        domain_.cNoteListener = nullptr;
        nlohmann::json out = {{"steps", scenario_.steps},
                              {"containers", containers()},
                              {"reactions", reactions_}};
        if (scenario_.every > 0) out["snapshots"] = snapshots;
        return out;
    }

  private:
    void build(const ScenarioContainer& c) {
        auto contents = domain_.cCreateGroup("g" + c.name);
        auto device = domain_.cCreateDevice("d" + c.name, contents, c.type);
        device->cLid = c.lid;
        for (const auto& m : c.add) addMatter(domain_, *contents, m);
        views_.emplace(c.name, std::make_unique<NamedContainer>(c.name, device));
        // views_ sorts by name, so this list keeps the scenario's own order for the output.
        order_.push_back(c.name);
    }

    // at() would throw for an unknown name; the parser has already refused those.
    cDevice& device(const std::string& name) { return *views_.at(name)->device(); }

    void act(const ScenarioAction& a) {
        if (a.what == "add") addMatter(domain_, *device(a.container).cMt, *a.matter);
        else if (a.what == "heat")
            device(a.container).cHeat(a.temp);
        else if (a.what == "ignite")
            heatEveryLayer(device(a.container), domain_.sIgnTemp, false);
        else if (a.what == "freeze")
            heatEveryLayer(device(a.container), domain_.sFrzTemp, true);
        else if (a.what == "stir")
            device(a.container).cMix(a.on);
        else if (a.what == "lid")
            device(a.container).cLid = a.on;
        else if (a.what == "clear")
            device(a.container).cClear();
        else if (a.what == "link") {
            // A link is made from both sides, and unlink below undoes both.
            device(a.a).cLink(views_.at(a.b)->device());
            device(a.b).cLink(views_.at(a.a)->device());
        } else if (a.what == "unlink") {
            unlink(device(a.a), device(a.b));
            unlink(device(a.b), device(a.a));
        } else if (a.what == "set")
            applySettings(domain_, a.settings);
    }

    // What the flame and the freeze spray do: the flame drives layers 0 to the bottom, the
    // spray layers 0 to one less than the number of matters.
    static void heatEveryLayer(cDevice& d, double target, bool byMatterCount) {
        // The size is made an int before 1 is taken off, so an empty stack gives -1 and the loop
        // does nothing, where the unsigned size would wrap round.
        const int last =
            byMatterCount ? static_cast<int>(d.cMt->cStack.size()) - 1 : d.cMt->cGetMaxDepth();
        for (int depth = 0; depth <= last; ++depth) d.cMt->cHeat(target, depth);
    }

    nlohmann::json containers() const {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& name : order_) list.push_back(describe(*views_.at(name)));
        return list;
    }

    static nlohmann::json describe(const NamedContainer& view) {
        nlohmann::json figures = cDeviceFigures(*view.device());
        figures["name"] = view.name();
        return figures;
    }

    const Scenario& scenario_;
    cDomain& domain_;
    std::map<std::string, std::unique_ptr<NamedContainer>> views_;
    std::vector<std::string> order_;
    // Starts as an array so that a run without notes reports [] and not null.
    nlohmann::json reactions_ = nlohmann::json::array();
    long step_ = 0;
};

} // namespace

nlohmann::json runScenario(const Scenario& scenario, cDomain& domain) {
    return Run(scenario, domain)();
}
