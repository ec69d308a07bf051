#pragma once

#include <nlohmann/json.hpp>

#include <QPointF>
#include <cstddef>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

class Stage;

// Random input over the whole stage for a long headless run: taps, drags, keys, typing and
// tilts. Every 100 frames it checks the state: no number in it is NaN or infinite, no mass
// is below zero, and the heap has not grown past its bound since the run settled.
class Monkey {
  public:
    struct Hooks {
        std::function<void()> step;               // one frame
        std::function<void(double, double)> tilt; // an accelerometer reading in g
        std::function<nlohmann::json()> state;    // the state to check
    };

    static constexpr long kCheckEvery = 100;    // frames
    static constexpr long kSettleFrames = 2000; // frames before the heap is measured
    // Apparatus on the bench past which the monkey clears it through the reset card, as a
    // student would: the heap bound is for what leaks, not for a bench that fills up.
    static constexpr std::size_t kCrowdedBench = 12;

    Monkey(Stage& stage, Hooks hooks, unsigned seed, std::size_t heapBound);

    // Plays at least `frames` frames; empty when every check held, else the frame and what
    // was wrong.
    std::string run(long frames);

    // Bytes the program holds on the heap now (without a sanitizer: in the main thread's
    // arena and in mapped blocks).
    static std::size_t heapInUse();
    // What is wrong with a state: a number that is not finite or a negative mass; empty
    // when nothing is.
    static std::string problemIn(const nlohmann::json& state, const std::string& path = "");

  private:
    void act();
    void frame();
    QPointF anywhere();
    // A finger down at the path's first point, moved through the others a frame a move, up
    // at the last; a single point is a tap, down for one frame.
    void stroke(int finger, const std::vector<QPointF>& path);
    static std::vector<QPointF> line(QPointF from, QPointF to, int moves);
    // Where a view on the bench stands, when there is one.
    std::optional<QPointF> anyView();
    // Opens a strip of the tray and pulls a picture down from it onto the bench.
    void fromStrip();
    // Opens the reset card and confirms it.
    void clearBench();
    std::string check();

    Stage& stage_;
    Hooks hooks_;
    std::mt19937 random_;
    std::size_t heapBound_;     // bytes the heap may grow by after settling
    std::size_t heapStart_ = 0; // bytes in use once settled
    long frames_ = 0;
    bool crowded_ = false; // the last check found more than kCrowdedBench apparatus
    std::string failure_;
};
