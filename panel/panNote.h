#pragma once

#include "platform/gui/Clip.h"

#include <string>

class TextField;
class cDb;

// The note card of a substance, opened from a tile: its data page (state, molar mass,
// density, melting and boiling points, solubility) and its reactions page; for a preset
// mixture its composition. Frame 1 is closed, 2 to 11 open it, 12 to 20 close it.
class panNote : public Clip {
  public:
    static constexpr int kOpened = 11, kClosing = 12;

    // reactionsOf gives the reactions page's lines for a key.
    panNote(const cDb& db, std::function<std::string(const std::string&)> reactionsOf);

    std::string noteName;  // display name, marked up
    std::string noteName2; // database key
    TextField *title, *txtMm, *txtDensity, *txtMp, *txtBp, *txtSolu, *txtBody;

    bool isOpen() const { return currentFrame() != 1; }
    void open(const std::string& name, const std::string& key);
    void close();
    void showData();
    void showReactions();
    // The page shown: "data", "reactions" or "composition".
    std::string page() const { return page_; }
    void paint(QPainter& p) const override;

  private:
    void fill();
    void layoutFor(int frame);

    const cDb& db_;
    std::function<std::string(const std::string&)> reactionsOf_;
    std::string page_ = "data";
    int state_ = 0;
    bool scrolling_ = false;
    double scrollFrom_ = 0; // stage y of the finger plus the scroll at the press
};
