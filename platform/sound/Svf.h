#pragma once

// A state-variable filter (trapezoidal integration) giving low-, band- and high-pass outputs
// of one input at once. Its frequency may change between samples without blowing up, which
// is what sweeps and gurgles need.
class Svf {
  public:
    struct Outputs {
        float low;
        float band; // unity gain at the centre frequency
        float high;
    };

    Svf(double frequency, double q) { tune(frequency, q); }

    void tune(double frequency, double q);
    Outputs process(float input);

  private:
    float k_ = 1;
    float a1_ = 0;
    float a2_ = 0;
    float a3_ = 0;
    float ic1_ = 0;
    float ic2_ = 0;
};
