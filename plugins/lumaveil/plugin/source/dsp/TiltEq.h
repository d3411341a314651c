#pragma once

// Tilts the spectrum around 1 kHz: the highs and the lows move apart by the tilt, half of it each.
class TiltEq
{
public:
    void prepare (double sampleRate);
    void reset();
    void setTilt (float tiltDb);
    void process (double* left, double* right, int numSamples);

private:
    void processChannel (double* samples, double& low, int numSamples) const;

    double splitCoefficient = 0.0;
    double lowGain = 1.0, highGain = 1.0;
    bool flat = true; // both gains are exactly 1
    double lowLeft = 0.0, lowRight = 0.0;
};
