#pragma once

#include <QPointF>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Clip;
class DisplayObject;
class iBase;
class iElement;
class iPan;
class panNote;
struct TouchEvent;

// The substance chooser, page 3 of the tray: four kind tabs over a strip of substance tiles
// that slides and flings, with a scroll bar whose knob shows the letter headers. A tile pulled
// down starts the dragger; a tap opens the substance's note.
class SubstanceChooser {
  public:
    static constexpr double kStart = 1096;  // strip x at its start
    static constexpr double kWindow = 840;  // the width the strip shows, stage units
    static constexpr double kTileStep = 63; // between tiles
    static constexpr double kLeft = 124;    // stage x of the window's left edge

    SubstanceChooser(iPan& pan, DisplayObject& page);
    ~SubstanceChooser();

    int iRankTp = 3; // 1 mixtures, 2 solids, 3 liquids, 4 gases
    std::vector<std::shared_ptr<iElement>> iEle;
    double elex = kStart; // remembered strip x
    double movesp = 0;    // last drag speed, stage units a move
    double gomovesp = 0;  // fling speed, stage units a frame
    std::string prealphabet;
    std::string noteName, noteName2; // display name and key of the open note

    std::shared_ptr<DisplayObject> strip;
    std::shared_ptr<Clip> iTS; // the kind tabs, frame = iRankTp
    std::shared_ptr<DisplayObject> scroll, knob;
    std::shared_ptr<panNote> movNote;

    // Rebuilds the strip with the tiles of the chosen kind, at the remembered x.
    void pCD();
    // Chooses a kind tab (see iRankTp) and starts the strip again from its start.
    void rank(int tab);
    // The strip is pressed; let go with a speed in stage units a move, it flings on.
    void pDrag();
    void pRel(double speed);
    // Stops a fling.
    void stopMove();
    // The scroll knob: pressed (letter headers shown), moved to knobX (0 to kWindow stage
    // units), let go.
    void scmd();
    void scmm(double knobX);
    void scmu();
    // Opens or closes the note of a tile's substance.
    void showDetail(const iElement& tile);
    void closeNote();
    // Pours the dragged tile's substance into a container: amount in g.
    void AddChem(iBase& container, double amount, const iElement& tile);
    void ReportSub(const std::string& amount, const std::string& name, const std::string& state,
                   const std::string& container);
    double stripWidth() const;

  private:
    void buildPage(DisplayObject& page);
    void addTile(const std::string& key, const std::string& name, const QString& shown, int state,
                 int colour, int pattern, double opacity, bool isNew, bool enabled);
    void connectTile(iElement& tile);
    std::vector<int> componentColours(const std::string& key) const;
    void tileMove(const TouchEvent& e);
    void tileEnd();
    void iScroll();
    std::pair<double, double> range() const;
    void clampStrip();

    iPan& pan_;
    iElement* pressed_ = nullptr; // the tile under a press
    QPointF pressAt_;
    int moves_ = 0;
    bool stripDragged_ = false, knobDragged_ = false;
    double lastX_ = 0;
    int fling_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
