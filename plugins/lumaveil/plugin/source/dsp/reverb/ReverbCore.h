#pragma once

#include "BandReturnFilter.h"
#include "HvdspBase.h"
#include "ReverbCoreSettings.h"
#include "ReverbModulation.h"
#include "LineBank.h"
#include "TapRing.h"

// The reverb tank: a stereo, fully wet feedback network of 38 delay rings in single precision. Input enters the
// W and R taps with the band-filtered loop return; their damped reads pass the output rotation chain T, whose
// outputs feed the return chains D and G, the long taps and back through the loop gain. One heap object holds it.
//
// The network runs in spans of four or eight samples, each stage over the whole span at once: every line is read
// at least a span back and every tap is read after its span is written, so within a span only the line allpasses,
// the band filters, the damping poles and the LFOs depend on the sample before, and those run sample by sample.
// Eight-sample spans run where the CPU has AVX2; the result is the same at either width.
struct _ReverbCore : hvdsp::dsp
{
    _ReverbCore();
    _ReverbCore (const _ReverbCore&) = delete;
    _ReverbCore& operator= (const _ReverbCore&) = delete;

    // The settings a freshly prepared core starts from, before the engine writes its own.
    static ReverbCoreSettings initialSettings();

    // Core rate: the host rate truncated to whole hertz and clamped to 1..192000.
    void setSampleRate (double sampleRate);

    void clear();

    // Channel 0 is left, 1 right; the outputs are reverb only.
    void process (int numSamples, const float* const* inputs, float* const* outputs);

    ReverbCoreSettings settings = initialSettings();

private:
    struct RotationAngle
    {
        float c = 1.0f, s = 0.0f;
    };

    struct BlockValues
    {
        RotationAngle diffusion, inner;
        float damping = 0.0f, loopGain = 0.0f;
    };

    struct Span
    {
        int start, count;
    };

    template <typename V>
    struct SpanPair
    {
        V left, right;
    };

    void prepareBlock();
    void takeSettings();

    // The block's spans at the widest float lanes this CPU's build runs.
    void processSpans (int numSamples, const float* const* inputs, float* const* outputs, const BlockValues& block);

    template <typename V>
    [[gnu::always_inline]] void processSpansOf (int numSamples, const float* const* inputs, float* const* outputs,
                                                const BlockValues& block);

    template <typename V>
    [[gnu::always_inline]] void processSpan (Span span, const float* const* inputs, float* const* outputs,
                                             const BlockValues& block);

    template <typename V>
    [[gnu::always_inline]] static SpanPair<V> readSpan (const float* const* channels, Span span);

    template <typename V>
    [[gnu::always_inline]] static void writeSpan (float* const* channels, Span span, const SpanPair<V>& pair);

    template <typename V>
    [[gnu::always_inline]] void runChain (RotationAngle angle, int firstLine, int stages, V& x, V& y);

    float coreRate = 48000.0f, twoPiOverRate = 0.0f, piOverRate = 0.0f;

    // The settings the block values, the LFOs' rates and the band filters' coefficients were made from.
    ReverbCoreSettings settingsInForce;
    bool settingsTaken = false;
    BlockValues blockValues;
    int writeIndex = 0;
    bool firstSample = true;

    tank::LineBank lines;
    tank::TapRing<tank::shortRingSize, 512> tapW, tapR, tapA, tapC;
    tank::TapRing<tank::longRingSize, tank::longestLineOffset> tapH1, tapM1;
    BandReturnFilter returnFilter;
    ReverbModulation modulation;
    float dampedLeft = 0.0f, dampedRight = 0.0f;
    float previousLeft = 0.0f, previousRight = 0.0f;
};
