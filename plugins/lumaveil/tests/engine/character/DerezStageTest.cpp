#include "DerezStageReference.h"
#include "PlainReferenceProgramme.h"
#include "dsp/character/DerezStage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double twoPi = 6.283185307179586;
constexpr double fs = 44100.0;

std::vector<double> sine (double frequency, int length, double amplitude, double sampleRate = fs)
{
    std::vector<double> s ((size_t) length);
    for (int i = 0; i < length; ++i)
        s[(size_t) i] = amplitude * std::sin (twoPi * frequency * i / sampleRate + frequency);
    return s;
}

// Samples on which a path holding every `period` samples takes a new value, counting from a reset.
std::vector<bool> holdInstants (double period, int length)
{
    std::vector<bool> holds ((size_t) length);
    for (int i = 0; i < length; ++i)
        holds[(size_t) i] = std::floor ((i + 1) / period) > std::floor (i / period);
    return holds;
}

double rms (const std::vector<double>& s, size_t from)
{
    double sum = 0.0;
    for (size_t i = from; i < s.size(); ++i)
        sum += s[i] * s[i];
    return std::sqrt (sum / (double) (s.size() - from));
}
} // namespace

TEST (DerezStage, PassesAudioUntouchedAtAmountZero)
{
    auto left = sine (1000.0, 2000, 0.7), right = sine (90.0, 2000, 0.2);
    const auto inLeft = left, inRight = right;
    DerezStage stage;
    stage.prepare (fs);
    for (int start = 0; start < 2000; start += 500)
        stage.process (left.data() + start, right.data() + start, 500, 0.0f, 0.00009f);
    EXPECT_EQ (left, inLeft);
    EXPECT_EQ (right, inRight);
}

// At 0.25 half the dry is replaced by path A's held value; at 1.0 only path B's is heard. Both channels hold
// on the same samples, counted from the reset that activation brings. At 36 kHz both periods (2.25 and 4
// samples) are exact in binary, so the hold samples follow from the period alone.
TEST (DerezStage, HoldsEachPathAtItsRateOnBothChannelsAlike)
{
    constexpr double rate = 36000.0;
    struct Case
    {
        float amount;
        double period;
        double dryShare;
    };
    for (const auto& c : { Case { 0.25f, rate / 16000.0, 0.5 }, Case { 1.0f, rate / 9000.0, 0.0 } })
    {
        const int length = 3000;
        const auto inLeft = sine (300.0, length, 0.6, rate), inRight = sine (470.0, length, 0.3, rate);
        auto left = inLeft, right = inRight;
        DerezStage stage;
        stage.prepare (rate);
        stage.process (left.data(), right.data(), length, c.amount, c.amount);

        const auto holds = holdInstants (c.period, length);
        for (const auto& [input, output] : { std::pair { &inLeft, &left }, std::pair { &inRight, &right } })
        {
            double held = 0.0;
            for (size_t i = 0; i < (size_t) length; ++i)
            {
                const double reduced = ((*output)[i] - c.dryShare * (*input)[i]) / (1.0 - c.dryShare);
                if (! holds[i])
                {
                    ASSERT_NEAR (reduced, held, 1.0e-12) << "amount " << c.amount << ", sample " << i;
                }
                held = reduced;
                ASSERT_LE (std::abs (held), 0.61);
            }
            // A low sine comes through the held path at about its level.
            EXPECT_NEAR (rms (*output, 500) / rms (*input, 500), 1.0, 0.05) << c.amount;
        }
    }
}

TEST (DerezStage, PathBLowPassesWellBelowItsHoldRate)
{
    auto left = sine (12000.0, 4000, 0.5), right = sine (12000.0, 4000, 0.5);
    DerezStage stage;
    stage.prepare (fs);
    stage.process (left.data(), right.data(), 4000, 1.0f, 1.0f);
    EXPECT_LT (rms (left, 1000), 0.05 * 0.5 / std::sqrt (2.0));
}

// A ramp reaches its end on the last sample: 0.25, 0.5, 0.75 and 1 over four samples. Before the first holds
// (third sample for A, fifth for B at 44.1 kHz) the held values are 0.
TEST (DerezStage, RampsTheAmountFromTheFirstSampleToTheEndOnTheLast)
{
    std::vector<double> left { 0.4, 0.3, 0.2, 0.1 }, right { -0.2, 0.5, 0.1, 0.3 };
    DerezStage stage;
    stage.prepare (fs);
    stage.process (left.data(), right.data(), 4, 0.0f, 1.0f);

    EXPECT_EQ (left[0], 0.2);
    EXPECT_EQ (right[0], -0.1);
    for (const auto* channel : { &left, &right })
    {
        EXPECT_EQ ((*channel)[1], 0.0);
        EXPECT_NE ((*channel)[2], 0.0);
        EXPECT_EQ ((*channel)[3], 0.0);
    }
}

TEST (DerezStage, AnEmptyBlockChangesNothing)
{
    for (float emptyAmount : { 0.0f, 0.6f })
    {
        auto left = sine (700.0, 1024, 0.5), right = sine (200.0, 1024, 0.4);
        auto otherLeft = left, otherRight = right;
        DerezStage stage, interrupted;
        for (auto* s : { &stage, &interrupted })
            s->prepare (48000.0);

        stage.process (left.data(), right.data(), 1024, 0.6f, 0.6f);
        interrupted.process (otherLeft.data(), otherRight.data(), 512, 0.6f, 0.6f);
        interrupted.process (otherLeft.data() + 512, otherRight.data() + 512, 0, emptyAmount, emptyAmount);
        interrupted.process (otherLeft.data() + 512, otherRight.data() + 512, 512, 0.6f, 0.6f);

        EXPECT_EQ (left, otherLeft) << emptyAmount;
        EXPECT_EQ (right, otherRight) << emptyAmount;
    }
}

namespace
{
template <typename Stage>
StereoTestSignal renderDerez (const plain_reference::Automation& amount)
{
    return plain_reference::renderThrough<Stage> (amount, [] (Stage& stage, double* left, double* right, int length,
                                                              float from, float to) {
        stage.process (left, right, length, from, to);
    });
}
} // namespace

// The stage's hold and quantiser loops stay within single precision of the stage written plainly.
TEST (DerezStage, MatchesThePlainImplementation)
{
    using namespace plain_reference;
    const std::pair<const char*, Automation> cases[] = {
        { "derez 0.25", steady (0.25) }, { "derez 0.75", steady (0.75) },
        { "derez 0 to 1 and back", rampUpAndBack (0.0, 1.0) },
    };
    for (const auto& [name, amount] : cases)
        expectMatches (renderDerez<DerezStage> (amount), renderDerez<reference::DerezStage> (amount), name);
}
