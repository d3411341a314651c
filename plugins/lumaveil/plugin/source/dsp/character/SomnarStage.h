#pragma once

#include "dsp/simd/Double2.h"
#include "TapeDamage.h"
#include "TapeModel.h"

#include <array>
#include <vector>

// The tape circuit of the somnar control: tape model, tape damage, DC blocker, tone and fade to dry.
class SomnarStage
{
public:
    void prepare (double sampleRate, int maximumBlockSize);
    void reset();
    void setBlockSettings (double somnarStart, double somnarEnd, double hissStart, double hissEnd,
                           double saturationStart, double saturationEnd);
    void process (double* left, double* right, int numSamples);

private:
    using Double2 = simd::Double2;

    struct Ramp
    {
        double start = 0.0, end = 0.0;
        double at (double fraction) const { return start + (end - start) * fraction; }
    };

    // Per channel pair: the three low-passes, the high-pass and presence references of the tone.
    struct ToneState
    {
        Double2 lowPass1 {}, lowPass2 {}, lowPass3 {}, highPassReference {}, presenceReference {};
    };

    struct DcBlockerState
    {
        Double2 previousInput {}, previousOutput {};
    };

    void configureUnits (double fraction);
    void setToneAmount (double amount);
    template <bool withTone, bool withFade>
    void finish (double* left, double* right, int numSamples, double fadeStart, double fadeEnd);

    double sampleRate = 44100.0;
    int maximumBlockSize = 0;
    Ramp somnar, hiss, saturation;
    TapeModel tape;
    TapeDamage damage;
    std::array<std::vector<double>, 2> dry;
    ToneState tone;
    double toneAmount = -1.0, toneLowPass = 0.0, toneHighPass = 0.0, presenceCoefficient = 0.0;
    double dcCoefficient = 0.0;
    DcBlockerState dcBlocker;
};
