#pragma once

#include "Biquad.h"
#include "TiltEq.h"

#include <limits>

// Wet-path filter section: high-pass, low-pass and tilt equaliser, in place.
class FilterSection
{
public:
    void prepare (double sampleRate);
    void reset();
    void setCorners (float highPassHz, float lowPassHz);
    void setTilt (float tiltDb);
    void process (double* left, double* right, int numSamples);

private:
    double sampleRate = 44100.0;
    // The corners the coefficients were designed for; NaN before the first design.
    float designedHighPass = std::numeric_limits<float>::quiet_NaN(), designedLowPass = designedHighPass;
    BiquadCoefficients hpfCoefficients, lpfCoefficients;
    BiquadHistory highPassHistory, lowPassHistory;
    TiltEq tilt;
};
