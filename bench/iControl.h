#pragma once

#include "platform/gui/Clip.h"

#include <memory>
#include <string>

class iBase;
class InputField;
class TextField;

// A view that can be lit and put out from the overlay (the heaters).
class Ignitable {
  public:
    virtual ~Ignitable() = default;
    virtual bool burning() const = 0;
    virtual void iDoIgn(bool on) = 0;
    // The hottest its flame makes what it heats, °C.
    virtual double MaxCap() const = 0;
};

// The control overlay beside the bench's selected object: a page of buttons by the object's
// type (empty, attach a tube, store as a mixture, delete; light; the ring's readout), the
// Store dialog on the page "Save", and a fade in and out.
class iControl : public Clip {
  public:
    iControl();

    iBase* iDv = nullptr;  // the object served
    bool iVisible = false; // fading in (true) or out

    // Shows the page of an object, or fades out for none.
    void iSet(iBase* view);
    void iDelete();
    // The Store dialog goes back to the object's page, as its Cancel does; false when it is
    // not open.
    bool cancelSave();
    // The fade, and the steel ring's readout while its stand carries a heater.
    void iProg();
    void advance() override;

    // The page shown ("" for frame 1).
    std::string page() const { return currentFrame() == 1 ? std::string{} : currentLabel(); }
    // The page of an object's type.
    static std::string pageOf(const iBase& view);
    // What the readout of a ring at that height over a heater shows: "184℃".
    static std::string ringReadout(double maxCap, double ringY);

    InputField* txtName = nullptr;
    TextField* txtNum = nullptr;

  private:
    void buildPages();
    void press(const std::string& button);
    void showSaveDialog();
    void save();
    void refreshSaveButton();
    void placeRingReadout();

    bool stepping_ = false;
};
