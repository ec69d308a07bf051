#pragma once

// What the bench asks of the control panel.
class iPanLink {
  public:
    virtual ~iPanLink() = default;
    // The bench reset button is shown while something stands on the bench.
    virtual void setRefreshVisible(bool visible) = 0;
    // The page the chooser tray shows: 1 closed, 2 apparatus, 3 substances.
    virtual int trayPage() const = 0;
    virtual void doblack2() = 0;
    virtual void iRollingClear() = 0;
};
