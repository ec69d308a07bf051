#pragma once

#include <string>

class iBase;

// What the bench asks of the control panel.
class iPanLink {
  public:
    virtual ~iPanLink() = default;
    // The bench reset button is shown while something stands on the bench.
    virtual void setRefreshVisible(bool visible) = 0;
    // The page the chooser tray shows: 1 closed, 2 apparatus, 3 substances.
    virtual int trayPage() const = 0;
    // Close the apparatus chooser (page 2) or the substance chooser (page 3).
    virtual void doblack1() = 0;
    virtual void doblack2() = 0;
    // A new object's first drag has ended: the apparatus strip shows its picture again.
    virtual void iReset() = 0;
    // A tube image was released over a container: creates the tube if the press was armed.
    virtual void cCreateTube() = 0;
    virtual void iRollingClear() = 0;
    // A new object's display name: its type's name followed by the type's next number
    // ("Beaker(250mL)1"); both heaters count as the type "Heater". The type itself without
    // a panel.
    virtual std::string GetUID(const std::string& type, const std::string& /*viewKind*/) {
        return type;
    }
    // The control overlay's tube button: a tube without the chooser's gesture; none when
    // the bench has no tube view.
    virtual iBase* cCreateTubeSuper() { return nullptr; }
    // A pour or the dropper changed a container: the amount read-out shows its volume for a
    // while, unless it shows the chooser's amount.
    virtual void showVolumeReadout(const iBase& /*container*/) {}
    // A container is moved, put down, deleted or bursts: the amount read-out closes.
    virtual void closeAmountReadout() {}
    // The Store dialog: the name it offers for a container's contents, and storing them.
    virtual std::string iGetName(const iBase& /*container*/) const { return {}; }
    virtual void cAddM(const iBase& /*container*/, const std::string& /*name*/) {}
    // Counts one more apparatus of a type; the report's counters then hold its number.
    virtual void iRollingAdd(const std::string& /*type*/) {}
    // Whether the label columns are shown, and which quantity they show (0 none, 1 mass,
    // 2 volume, 3 amount, 4 temperature, 5 concentration).
    virtual bool labelsShown() const { return false; }
    virtual int labelType() const { return 0; }
    // A container exploded: the dropper tool ends and the clean-up broom is offered.
    virtual void iStopByExp() {}
    virtual void doExp(iBase& /*exploded*/) {}
    // The hand flame over a container: it blasts over hydrogen, burns stronger over pure
    // oxygen, or goes out without oxygen, and burns again when oxygen comes.
    virtual void iBlastIgn() {}
    virtual void iMoreIgn() {}
    virtual void iStopIgn() {}
    virtual void iRelightIgn() {}
    // A view leaves the bench for good: the panel lets go of every pointer it keeps to it.
    virtual void iForget(iBase& /*gone*/) {}
};
