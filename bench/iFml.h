#pragma once

#include "platform/gui/DisplayObject.h"

#include <memory>
#include <string>
#include <vector>

class Clip;
class FormulaFrame;
class FormulaLines;
class cDb;
class iReport;

// The formula board: a board that hangs from the top of the bench and lists the equation of
// every reaction found since the lab was cleared, newest at the bottom. A new equation
// slides it in with its last line showing; after 360 idle frames it slides up until only
// its lower edge shows. Its text can be pulled down, and glides on when let go.
class iFml : public DisplayObject {
  public:
    static constexpr int kIdleFrames = 12 * 30;

    iFml(cDb& db, iReport& report);

    std::vector<std::string> iList; // reaction identifiers, in order of appearance
    std::string iText;              // their equations, one a line
    int iFmlN = 0;                  // equations shown since the lab was cleared or loaded
    bool iHide = false;             // the board has slid in since it was cleared
    int iTime = kIdleFrames + 1;    // frames since the last new equation or touch

    // Adds a reaction's equation and records it in the report.
    void iShowFml(const std::string& reactionId, const std::string& container);
    // Shows the equations of a loaded lab, the board up.
    void iLoad(const std::vector<std::string>& ids, int count);
    void iClear();
    const std::vector<std::string>& iGetFml() const { return iList; }
    int iGetFmlN() const { return iFmlN; }

    // Where the board's lower edge and the text's top are, in the board's space.
    double boardY() const;
    double textY() const;
    bool arrowShown() const;
    bool arrowPointsUp() const;

    void advance() override;
    void pointerMoved(QPointF stagePos);
    void pointerReleased(QPointF stagePos);

  private:
    void press(QPointF stagePos);
    void append(const std::string& reactionId, const std::string& equation);
    void showLines();
    void showArrowBar();
    void slideIn();
    void finishSlideIn();
    void slideOut();
    void glide();
    void placeArrow();
    double shownEdge() const;
    double hiddenEdge() const;
    double restTextY() const;
    double lowestTextY() const;

    cDb& db_;
    iReport& report_;
    std::shared_ptr<FormulaLines> text_;
    std::shared_ptr<FormulaFrame> board_;
    std::shared_ptr<Clip> arrow_;
    bool sliding_ = false, dragging_ = false, gliding_ = false, listening_ = false;
    double grabY_ = 0, textAtGrab_ = 0, pointerY_ = 0, sampledY_ = 0, speed_ = 0;
};
