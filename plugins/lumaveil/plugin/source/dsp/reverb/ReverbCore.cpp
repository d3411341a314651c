/*
 * Runs a stereo recirculating delay network in spans of one vector width. process refreshes the
 * block values if the settings or rate changed, then a dispatched kernel takes the buffer span by
 * span. Within a span the input joins the band-filtered loop return, passes damping and chain T to
 * the output, and goes on through chains D and G into the return lines that close the loop. All
 * stages work at one shared write index, which moves on only when the span is finished, so their
 * order within processSpan matters.
 */
#include "ReverbCore.h"

#include "dsp/simd/CpuDispatch.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// The span kernels below are always inlined into both dispatched builds, so no vector crosses a call and
// the vector calling-convention notes GCC raises for the eight-lane helpers never apply.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace
{
// Clamps with the upper bound first; a NaN setting lands on a bound instead of reaching the network.
float clampSetting (float value, float lowest, float highest)
{
    // fmin returns its other operand for a NaN, so a NaN setting becomes the upper bound.
    return std::fmax (std::fmin (value, highest), lowest);
}
} // namespace

_ReverbCore::_ReverbCore()
{
    setSampleRate (48000.0);
}

ReverbCoreSettings _ReverbCore::initialSettings()
{
    ReverbCoreSettings initial;
    initial.reverbTime = 4.2f;
    initial.size = 3.5f;
    initial.damping = 0.5f;
    initial.diffusion = 0.707f;
    initial.innerRotation = 0.70710677f;
    initial.modDepth = 0.1f;
    initial.modExcursion = 75.0f;
    initial.modRate = 0.1f;
    initial.tapRatio = 0.3f;
    initial.lowGain = 1.0f;
    initial.midGain = 1.0f;
    initial.highGain = 1.0f;
    initial.lowCrossover = 600.0f;
    initial.highCrossover = 5000.0f;
    return initial;
}

void _ReverbCore::setSampleRate (double sampleRate)
{
    coreRate = clampSetting ((float) std::trunc (sampleRate), 1.0f, 192000.0f);
    twoPiOverRate = 6.2831855f / coreRate;
    piOverRate = 3.1415927f / coreRate;
    // Filter and LFO coefficients depend on the rate, so the next block must derive them again
    // even if no setting has changed.
    settingsTaken = false;
}

void _ReverbCore::clear()
{
    lines.clear();

    for (auto* tap : { &tapW, &tapR, &tapA, &tapC })
        tap->clear();

    tapH1.clear();
    tapM1.clear();
    returnFilter.clear();
    modulation.clear();
    dampedLeft = dampedRight = previousLeft = previousRight = 0.0f;
    writeIndex = 0;
    // Makes the next block start every line at its target length instead of gliding there from
    // zero.
    firstSample = true;
}

// Per block: the settings' consequences where the settings have changed, the line targets and the LFOs' phasors.
void _ReverbCore::prepareBlock()
{
    // Bitwise, so that a setting that is not a number counts as unchanged only while it stays the same.
    if (! settingsTaken || std::memcmp (&settings, &settingsInForce, sizeof settings) != 0)
        takeSettings();
    // Runs every block because lengths may still be gliding. The bounds also keep the prime table
    // lookup in range: factors 10 to 245 give indices 5 to 1225 of 2048.
    lines.beginBlock (clampSetting (settingsInForce.size, 0.5f, 5.0f), firstSample);
    modulation.renormalise();
}

void _ReverbCore::takeSettings()
{
    settingsInForce = settings;
    settingsTaken = true;
    const auto rotationFor = [] (float radians) { return RotationAngle { std::cos (radians), std::sin (radians) }; };
    const auto& s = settings;
    BlockValues& block = blockValues;
    block.diffusion = rotationFor (clampSetting (s.diffusion, 0.0f, 1.0f));
    block.inner = rotationFor (s.innerRotation);
    block.damping = clampSetting (s.damping, 0.0f, 1.0f);

    const float size = clampSetting (s.size, 0.5f, 5.0f);
    const float reverbTime = clampSetting (s.reverbTime, 0.1f, 60.0f);
    // The smallest size makes the bracket 0.375, so the exponent stays negative and the gain below
    // one, which the loop needs to decay. Size 3.5 and time 4.2 give 10^(-0.51 * 4.125 / 4.2),
    // about 0.316.
    block.loopGain = std::pow (10.0f, -0.51f * (1.25f * size - 0.25f) / reverbTime);

    const float depth = clampSetting (s.modDepth, 0.0f, 1.0f) * s.modExcursion;
    // A share of the main depth, so it follows that setting too: the initial settings give 7.5 and
    // 2.25.
    const float tapDepth = clampSetting (s.tapRatio, 0.0f, 1.0f) * depth;
    modulation.setRates (clampSetting (s.modRate, 0.0f, 10.0f), depth, tapDepth, twoPiOverRate);

    BandReturnCoefficients band;
    band.high = CrossoverDesign::forFrequency (clampSetting (s.highCrossover, 1000.0f, 10000.0f), piOverRate);
    band.low = CrossoverDesign::forFrequency (clampSetting (s.lowCrossover, 100.0f, 6000.0f), piOverRate);
    band.lowGain = clampSetting (s.lowGain, 0.0f, 1.0f);
    band.midGain = clampSetting (s.midGain, 0.0f, 1.0f);
    band.highGain = clampSetting (s.highGain, 0.0f, 1.0f);
    returnFilter.setCoefficients (band);
}

void _ReverbCore::process (int numSamples, const float* const* inputs, float* const* outputs)
{
    prepareBlock();
    processSpans (numSamples, inputs, outputs, blockValues);
}

template <typename V>
[[gnu::always_inline]] inline void _ReverbCore::processSpansOf (int numSamples, const float* const* inputs,
                                                                float* const* outputs, const BlockValues& block)
{
    constexpr int width = tank::widthOf<V>;

    // The last span may be short: with eight lanes, 100 samples make twelve full spans and one of
    // 4.
    for (int start = 0; start < numSamples; start += width)
        processSpan<V> ({ start, std::min (width, numSamples - start) }, inputs, outputs, block);
}

void _ReverbCore::processSpans (int numSamples, const float* const* inputs, float* const* outputs,
                                const BlockValues& block)
{
    simd::dispatch ([&]<typename Isa>
    {
        processSpansOf<typename tank::LaneTypes<Isa::floatLanes>::Floats> (numSamples, inputs, outputs, block);
    });
}

// A partial span reads and writes only its own samples; the lanes past them stay zero.
template <typename V>
[[gnu::always_inline]] inline _ReverbCore::SpanPair<V> _ReverbCore::readSpan (const float* const* channels, Span span)
{
    if (span.count == tank::widthOf<V>)
        return { tank::load<V> (channels[0] + span.start), tank::load<V> (channels[1] + span.start) };

    SpanPair<V> pair {};

    for (int n = 0; n < span.count; ++n)
    {
        pair.left[n] = channels[0][span.start + n];
        pair.right[n] = channels[1][span.start + n];
    }

    return pair;
}

template <typename V>
[[gnu::always_inline]] inline void _ReverbCore::writeSpan (float* const* channels, Span span, const SpanPair<V>& pair)
{
    if (span.count == tank::widthOf<V>)
    {
        tank::store (channels[0] + span.start, pair.left);
        tank::store (channels[1] + span.start, pair.right);
        return;
    }

    // A whole-vector store would write past the end of the caller's buffers here.
    for (int n = 0; n < span.count; ++n)
    {
        channels[0][span.start + n] = pair.left[n];
        channels[1][span.start + n] = pair.right[n];
    }
}

// One rotation stage per line pair over the span: the outputs use the lines' previous outputs; the rotated inputs
// are written into the lines' rings.
template <typename V>
[[gnu::always_inline]] inline void _ReverbCore::runChain (RotationAngle angle, int firstLine, int stages, V& x, V& y)
{
    constexpr float r = 0.70710677f;

    // Each stage is two rotations, so it keeps the energy of its inputs and line outputs. With c =
    // 0.76, s = 0.65, x = 1, y = 0 and silent lines, both lines receive about 0.54 and x leaves as
    // 0.65. The line inputs must be computed before x and y are overwritten.
    for (int p = firstLine; p < firstLine + 2 * stages; p += 2)
    {
        const V pPrevious = lines.previousOutputs<V> (p), qPrevious = lines.previousOutputs<V> (p + 1);
        const V ffx = angle.c * x - angle.s * pPrevious;
        const V ffy = angle.c * y - angle.s * qPrevious;
        lines.write (p, writeIndex, (ffx - ffy) * r);
        lines.write (p + 1, writeIndex, (ffx + ffy) * r);
        x = angle.s * x + angle.c * pPrevious;
        y = angle.s * y + angle.c * qPrevious;
    }
}

template <typename V>
[[gnu::always_inline]] inline void _ReverbCore::processSpan (Span span, const float* const* inputs,
                                                             float* const* outputs, const BlockValues& block)
{
    const int w = writeIndex;
    const TapDelays<V> delays = modulation.advance<V> (span.count, firstSample ? 1.0f : 0.0f);
    // Fills the outputs of all lines for the whole span, which the chains and return lines below
    // rely on. This works because even the shortest line reaches back past the span.
    lines.read<V> (w, span.count);

    // The loop returns through the band filters into W and R, together with the input.
    const V returnH2 = lines.outputs<V> (tank::H2), returnM2 = lines.outputs<V> (tank::M2);
    V returnLeft {}, returnRight {};

    // The filters are recursive in time, so they step sample by sample, and only over real
    // samples: padding lanes would disturb their state.
    for (int n = 0; n < span.count; ++n)
    {
        const StereoSample filtered = returnFilter.process ({ returnH2[n], returnM2[n] });
        returnLeft[n] = filtered.left;
        returnRight[n] = filtered.right;
    }

    // Both channels are read before any output is written, so a buffer may serve as input and
    // output.
    const SpanPair<V> in = readSpan<V> (inputs, span);
    tapW.write (w, in.left + block.loopGain * returnLeft);
    tapR.write (w, in.right + block.loopGain * returnRight);

    const tank::TapWeights<V> leftAndH1 (delays.leftAndH1), rightAndA (delays.rightAndA);
    const V tappedLeft = (1.0f - block.damping) * tapW.read (w, leftAndH1);
    const V tappedRight = (1.0f - block.damping) * tapR.read (w, rightAndA);
    V x {}, y {};

    // One-pole low-pass with unity gain at DC: at damping 0.5 a unit step gives 0.5, 0.75, 0.875.
    // Each sample needs the one before it, hence the scalar loop.
    for (int n = 0; n < span.count; ++n)
    {
        x[n] = dampedLeft = tappedLeft[n] + block.damping * dampedLeft;
        y[n] = dampedRight = tappedRight[n] + block.damping * dampedRight;
    }

    runChain (block.diffusion, tank::T1, 4, x, y);

    writeSpan<V> (outputs, span, { x, y });

    // Chain D takes the outputs one sample late.
    V dx = tank::shiftIn (x, previousLeft), dy = tank::shiftIn (y, previousRight);
    // The last real sample, not the last lane: a span of 3 carries over lane 2.
    previousLeft = x[span.count - 1];
    previousRight = y[span.count - 1];
    runChain (block.inner, tank::D1, 5, dx, dy);
    tapA.write (w, dx);
    tapC.write (w, dy);

    // These outputs were read at the start of the span, so chain G hears what chain D sent through
    // the taps in earlier spans.
    V gx = lines.outputs<V> (tank::E1), gy = lines.outputs<V> (tank::E2);
    runChain (block.inner, tank::G1, 5, gx, gy);
    tapH1.write (w, gx);
    tapM1.write (w, gy);

    lines.write (tank::E1, w, tapA.read (w, rightAndA));
    lines.write (tank::E2, w, tapC.read (w, tank::TapWeights<V> (delays.c)));
    lines.write (tank::H2, w, tapH1.read (w, leftAndH1));
    lines.write (tank::M2, w, tapM1.read (w, tank::TapWeights<V> (delays.m1)));
    // Must follow the last line write, since the next span's vector loads can run past a ring's
    // end into its guard samples.
    lines.finishSpan (w);

    firstSample = false;
    // Advances by the real count, so padding lanes written after a short span are overwritten by
    // the next one.
    writeIndex = (w + span.count) & (tank::longRingSize - 1);
}
