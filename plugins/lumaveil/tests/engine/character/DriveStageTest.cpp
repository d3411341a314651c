/*
 * Checks DriveStage from three sides: against a short formula at amount zero, against itself run
 * in 32-sample pieces while the amount ramps, and against the plainly written
 * reference::DriveStage. The makeup table is checked separately by direct lookups. A stage is
 * given a start and an end amount before each block, then processes that block in place, and its
 * filter state has to run on from one block to the next.
 */
#include "DriveStageReference.h"
#include "PlainReferenceProgramme.h"
#include "dsp/character/DriveMakeupTable.h"
#include "dsp/character/DriveStage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <ostream>
#include <vector>

namespace
{
constexpr double twoPi = 6.283185307179586;

struct Stereo
{
    std::vector<double> left, right;
};

// Loud enough to clip on both sides, with a DC offset for the blocker to remove.
Stereo testSignal (int length)
{
    Stereo s { std::vector<double> ((size_t) length), std::vector<double> ((size_t) length) };
    for (int i = 0; i < length; ++i)
    {
        // Left swings between about -1.3 and 1.9 and right between -1.1 and 0.7, so both halves of
        // the clipper are driven to different depths.
        s.left[(size_t) i] = 1.6 * std::sin (twoPi * 220.0 * i / 48000.0) + 0.3;
        s.right[(size_t) i] = 0.9 * std::sin (twoPi * 3100.0 * i / 48000.0) - 0.2;
    }
    return s;
}
} // namespace

TEST (DriveStage, AtAmountZeroAppliesTheMakeupToTheDcBlockedLowPassedSoftClip)
{
    constexpr double fs = 48000.0;
    auto signal = testSignal (4000);
    const auto input = signal;

    DriveStage stage;
    stage.prepare (fs);
    stage.setAmount (0.0f, 0.0f);
    // Two uneven blocks force the filters to carry their state across sample 1500. The expected
    // values below run straight through, so state lost at the boundary would show up there.
    stage.process (signal.left.data(), signal.right.data(), 1500);
    stage.setAmount (0.0f, 0.0f);
    stage.process (signal.left.data() + 1500, signal.right.data() + 1500, 2500);

    // One-pole coefficients exp (-2 pi f / fs): about 0.073 for the 20 kHz low-pass and 0.996 for
    // the 30 Hz blocker.
    const double tone = std::exp (-twoPi * 20000.0 / fs), blocker = std::exp (-twoPi * 30.0 / fs);
    for (const auto& [in, out] : { std::pair { &input.left, &signal.left }, std::pair { &input.right, &signal.right } })
    {
        double lowPass = 0.0, previousInput = 0.0, previousOutput = 0.0;
        for (size_t i = 0; i < in->size(); ++i)
        {
            const double x = (*in)[i];
            // Dividing by 1.15 keeps the slope at zero the same on both sides, while the negative
            // half levels off at -1 / 1.15, about -0.87, instead of -1.
            const double clipped = x >= 0.0 ? std::tanh (x) : std::tanh (1.15 * x) / 1.15;
            lowPass = tone * lowPass + (1.0 - tone) * clipped;
            // The blocker takes the difference from the previous low-passed value and feeds back
            // its own last output, so a constant input decays to zero.
            const double y = lowPass - previousInput + blocker * previousOutput;
            previousInput = lowPass;
            previousOutput = y;
            // The stage's tanh is a rational approximation, within 2e-9 of the library's.
            ASSERT_NEAR ((*out)[i], 1.0257 * y, 1.0e-8) << "sample " << i;
        }
    }
}

TEST (DriveStage, MakeupGainInterpolatesItsTableAndClampsTheAmount)
{
    // Amounts 1.7 and -0.3 must give the gains of 1.0 and 0.0: outside the range the end values
    // hold and nothing is extrapolated.
    const std::pair<double, double> cases[] = { { 0.0, 1.0257 }, { 0.5, 1.2417 }, { 0.525, 1.2762 }, { 0.99, 2.53464 },
                                                { 1.0, 2.5734 }, { 1.7, 2.5734 }, { -0.3, 1.0257 } };
    for (const auto& [amount, gain] : cases)
        EXPECT_NEAR (driveMakeupGain (amount), gain, 1.0e-12) << amount;
}

struct RampCase
{
    float start, end;
    int numSamples;
    // Amount expected at the start of each sub-block, so the size must be numSamples / 32 rounded
    // up.
    std::vector<float> subBlockAmounts;

    // GoogleTest picks this up to print a failing parameter in readable form.
    friend std::ostream& operator<< (std::ostream& out, const RampCase& c)
    {
        return out << c.start << " to " << c.end << " over " << c.numSamples;
    }
};

class DriveStageRamp : public testing::TestWithParam<RampCase> {};

// A moving amount holds each 32-sample sub-block at the amount of its first sample; the end amount waits for
// the next block. The reference runs every sub-block as a block of its own at a steady amount.
TEST_P (DriveStageRamp, StepsTheCoefficientsEveryThirtyTwoSamples)
{
    const auto& c = GetParam();
    auto ramped = testSignal (c.numSamples);
    auto stepped = ramped;

    // Here reference is a second DriveStage, not the namespace of the plain version. Both sides
    // run the same code, which is why the outputs can be compared exactly.
    DriveStage stage, reference;
    for (auto* s : { &stage, &reference })
        s->prepare (44100.0);

    stage.setAmount (c.start, c.end);
    stage.process (ramped.left.data(), ramped.right.data(), c.numSamples);

    for (size_t b = 0; b < c.subBlockAmounts.size(); ++b)
    {
        // The last piece may be short: 80 samples split into 32, 32 and 16.
        const int start = 32 * (int) b, length = std::min (32, c.numSamples - start);
        reference.setAmount (c.subBlockAmounts[b], c.subBlockAmounts[b]);
        reference.process (stepped.left.data() + start, stepped.right.data() + start, length);
    }
    EXPECT_EQ (ramped.left, stepped.left);
    EXPECT_EQ (ramped.right, stepped.right);
}

// From 0.75 to 0.125 over 80 samples, sample 32 lies 0.4 of the way, giving 0.75 - 0.4 * 0.625 =
// 0.5. The case from 1.7 to -0.3 shows that the ends are clamped before interpolating: its middle
// is 0.5, where unclamped ends would give 0.7.
INSTANTIATE_TEST_SUITE_P (Cases, DriveStageRamp,
                          testing::Values (RampCase { 0.25f, 0.75f, 128, { 0.25f, 0.375f, 0.5f, 0.625f } },
                                           RampCase { 0.75f, 0.125f, 80, { 0.75f, 0.5f, 0.25f } },
                                           RampCase { 1.7f, -0.3f, 64, { 1.0f, 0.5f } },
                                           RampCase { 0.25f, 0.75f, 1, { 0.25f } }));

namespace
{
// Being a template, it sends the same automation and the same calls through the tested and the
// plain stage, so both must offer setAmount and process with matching arguments.
template <typename Stage>
StereoTestSignal renderDrive (const plain_reference::Automation& amount)
{
    return plain_reference::renderThrough<Stage> (amount, [] (Stage& stage, double* left, double* right, int length,
                                                              float from, float to) {
        stage.setAmount (from, to);
        stage.process (left, right, length);
    });
}
} // namespace

// The lane maths and the dispatched loops stay within single precision of the stage written plainly.
TEST (DriveStage, MatchesThePlainImplementation)
{
    using namespace plain_reference;
    const std::pair<const char*, Automation> cases[] = {
        { "drive 0", steady (0.0) }, { "drive 0.2", steady (0.2) }, { "drive 1", steady (1.0) },
        { "drive 0.1 to 0.9 and back", rampUpAndBack (0.1, 0.9) },
    };
    for (const auto& [name, amount] : cases)
        expectMatches (renderDrive<DriveStage> (amount), renderDrive<reference::DriveStage> (amount), name);
}
