#pragma once

// How an apparatus view looks at its depth on the bench: smaller, darker, blurred and
// quieter toward the back edge (y 274), larger and blurred at the very front (y 768).
struct DepthLook {
    double scale = 1;
    double darken = 1;      // factor on each colour channel
    double blurOpacity = 0; // opacity of the blurred copy
    double opacity = 1;     // of the whole view and its contents
    double pan = 0;         // of the view's sounds, -1 left to 1 right
    double volume = 1;      // of the view's sounds

    static constexpr double kBackEdge = 274;
    static constexpr double kFrontEdge = 768;

    // The depth look of a view at (x, y); the front blur only where the view has one.
    static DepthLook at(double x, double y, bool frontBlur = true) {
        DepthLook look;
        const double s = (y - kBackEdge) / (kFrontEdge - kBackEdge) * 0.4 + 0.7;
        look.scale = s;
        if (s < 0.9) {
            look.darken = 1 - (0.9 - s);
            look.blurOpacity = (0.9 - s) * 4;
            look.opacity = s;
        } else if (s > 1 && frontBlur) {
            look.blurOpacity = (s - 1) * 5;
        }
        look.pan = (x - 512) / 512;
        look.volume = s;
        return look;
    }
};
