/*
 * Computes the expected reverb output with a feedback loop, one sample per pass. The previous
 * output pair runs through the D stages, the E lines, the G stages, H2 and M2, then through the
 * band filters and loop gain into the W and R taps, where the input joins; damping and the T
 * stages form the new output. Settings are read once per call, while line lengths glide per
 * sample. State carries over between calls, so one object serves one continuous signal.
 */
#pragma once

#include "dsp/reverb/BandReturnFilter.h"
#include "dsp/reverb/PrimeTable.h"
#include "dsp/reverb/ReverbCoreSettings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

// The reverb tank as a plain network run one sample, one line and one filter section at a time, in the order the
// tank defines: the reference the span kernels must reproduce. Followers read with their leaders' offsets and
// coefficients, as the network is defined, rather than with lengths of their own.
class ReferenceTank
{
public:
    explicit ReferenceTank (double sampleRate)
    {
        // The rate is cut to a whole number and held between 1 and 192000, so 384000 gives the
        // same constants as 192000.
        const float rate = std::fmax (std::fmin ((float) std::trunc (sampleRate), 192000.0f), 1.0f);
        twoPiOverRate = 6.2831855f / rate;
        piOverRate = 3.1415927f / rate;

        // The order is fixed: rotation stages take neighbouring pairs, and chain T picks its
        // leaders by index.
        const int factors[] = { 10, 110, 40, 140, 70, 170, 100, 200, 130, 230,  // D1..D10
                                125, 25, 155, 55, 185, 85, 215, 115, 245, 145,  // G1..G10
                                54, 204, 134, 34, 240, 190, 175 };              // E1, E2, H2, M2, T2, T6, T7
        for (int i = 0; i < 27; ++i)
            lines[(size_t) i].factor = factors[i];

        // E1, E2, H2 and M2 glide faster: about 37 percent of a jump in length is left after 200
        // samples, against 10000 samples for the other lines.
        for (int i = 20; i < 24; ++i)
        {
            lines[(size_t) i].keep = 0.995f;
            lines[(size_t) i].blend = 0.005f;
        }
    }

    void process (const ReverbCoreSettings& s, const float* inLeft, const float* inRight, float* outLeft,
                  float* outRight, int numSamples)
    {
        // A NaN comes out as hi, because fmin returns its other argument.
        const auto clamp = [] (float v, float lo, float hi) { return std::fmax (std::fmin (v, hi), lo); };
        const float diffusion = clamp (s.diffusion, 0.0f, 1.0f);
        const float cT = std::cos (diffusion), sT = std::sin (diffusion);
        const float cR = std::cos (s.innerRotation), sR = std::sin (s.innerRotation);
        const float d = clamp (s.damping, 0.0f, 1.0f);
        const float size = clamp (s.size, 0.5f, 5.0f);
        // A larger tank gets a lower gain for the same reverb time. Size 1 and reverbTime 2 give
        // an exponent of -0.51 * 1 / 2 = -0.255 and a gain of 0.556.
        const float g = std::pow (10.0f, -0.51f * (1.25f * size - 0.25f) / clamp (s.reverbTime, 0.1f, 60.0f));

        // The index runs from 5 (0.5 * 10) to 1225 (5 * 245), so the table must reach that far.
        // Only the target moves here; the length follows in glide.
        for (auto& line : lines)
            line.target = (float) primeTable[(size_t) (int) (size * (float) line.factor)];

        const float depth = clamp (s.modDepth, 0.0f, 1.0f) * s.modExcursion;
        const float tapDepth = clamp (s.tapRatio, 0.0f, 1.0f) * depth;
        const float increment = clamp (s.modRate, 0.0f, 10.0f) * twoPiOverRate;
        const float ratios[] = { 1.0f, 0.89f, 1.13f, 0.73f };

        for (int i = 0; i < 4; ++i)
        {
            auto& lfo = lfos[(size_t) i];
            // Before the first sample both components are zero, and the test below avoids dividing
            // zero by zero.
            const float squaredNorm = lfo.s * lfo.s + lfo.c * lfo.c;

            if (squaredNorm > 1.0e-12f)
            {
                lfo.s /= std::sqrt (squaredNorm);
                lfo.c /= std::sqrt (squaredNorm);
            }

            lfo.sinStep = std::sin (ratios[i] * increment);
            lfo.cosStep = std::cos (ratios[i] * increment);
        }

        BandReturnCoefficients k;
        k.high = CrossoverDesign::forFrequency (clamp (s.highCrossover, 1000.0f, 10000.0f), piOverRate);
        k.low = CrossoverDesign::forFrequency (clamp (s.lowCrossover, 100.0f, 6000.0f), piOverRate);
        k.lowGain = clamp (s.lowGain, 0.0f, 1.0f);
        k.midGain = clamp (s.midGain, 0.0f, 1.0f);
        k.highGain = clamp (s.highGain, 0.0f, 1.0f);

        for (int n = 0; n < numSamples; ++n)
        {
            for (auto& lfo : lfos)
            {
                // Held aside because the cosine update still needs the old sine. On the first
                // sample both are zero, and the added 1 starts the oscillator at phase zero.
                const float sine = lfo.sinStep * lfo.c + lfo.cosStep * lfo.s;
                lfo.c = lfo.cosStep * lfo.c - lfo.sinStep * lfo.s + (first ? 1.0f : 0.0f);
                lfo.s = sine;
            }

            const auto& [l1, l2, l3, l4] = lfos;
            const float delayWH = (1.0f + l1.s) * tapDepth, delayRA = (1.0f + l1.c) * tapDepth;
            // The blend weights sum to 1, so these two delays range from 0 to 2 * depth.
            const float delayC = (1.0f - (0.4f * l1.c + 0.3f * l2.c + 0.2f * l3.c + 0.1f * l4.c)) * depth;
            const float delayM = (1.0f - (0.4f * l1.s + 0.3f * l2.s + 0.2f * l3.s + 0.1f * l4.s)) * depth;

            float x = previousLeft, y = previousRight;
            for (int stage = 0; stage < 5; ++stage)
                rotate (cR, sR, x, y, lines[(size_t) (2 * stage)], lines[(size_t) (2 * stage + 1)]);

            // Taps are written before they are read, since a node clamped to offset 0 needs this
            // sample's value.
            tapA.write (w, x);
            glide (e1()).write (w, tapA.read (w, delayRA));
            tapC.write (w, y);
            glide (e2()).write (w, tapC.read (w, delayC));
            x = e1().run (w);
            y = e2().run (w);

            for (int stage = 0; stage < 5; ++stage)
                rotate (cR, sR, x, y, lines[(size_t) (10 + 2 * stage)], lines[(size_t) (11 + 2 * stage)]);

            tapH1.write (w, x);
            glide (h2()).write (w, tapH1.read (w, delayWH));
            // The input joins after the loop gain and band filters, so neither affects its first
            // pass.
            tapW.write (w, inLeft[n] + g * returnLeft.process (h2().run (w), k));
            dampedLeft = (1.0f - d) * tapW.read (w, delayWH) + d * dampedLeft;

            tapM1.write (w, y);
            glide (m2()).write (w, tapM1.read (w, delayM));
            tapR.write (w, inRight[n] + g * returnRight.process (m2().run (w), k));
            dampedRight = (1.0f - d) * tapR.read (w, delayRA) + d * dampedRight;

            // Chain T: (T1 after G4, T2), (T3 after G7, T4 after G6), (T5 after G8, T6), (T7, T8 after G10).
            x = dampedLeft;
            y = dampedRight;
            // The leaders have already glided in this sample, so the followers copy current
            // offsets rather than those of the sample before.
            rotate (cT, sT, x, y, followers[0].follow (lines[13]), lines[24]);
            rotate (cT, sT, x, y, followers[1].follow (lines[16]), followers[2].follow (lines[15]));
            rotate (cT, sT, x, y, followers[3].follow (lines[17]), lines[25]);
            rotate (cT, sT, x, y, lines[26], followers[4].follow (lines[19]));

            outLeft[n] = previousLeft = x;
            outRight[n] = previousRight = y;
            // Cleared only after the whole sample, because the oscillators and the glides both
            // depend on it. A call with no samples leaves it set.
            first = false;
            // The 1024-sample taps mask this index again, which works because 16384 is a multiple
            // of 1024.
            w = (w + 1) & 16383;
        }
    }

private:
    struct Line
    {
        Line& write (int at, float value)
        {
            ring[(size_t) (at & 16383)] = value;
            return *this;
        }

        // The line's read at the offset and coefficient of its own length, or of its leader's.
        float run (int at)
        {
            // First-order allpass interpolation, y[n] = x[n-1] + eta * (x[n] - y[n-1]), with x
            // read at the offset. The members still hold the last sample's values, so read is
            // replaced after output.
            const float value = ring[(size_t) ((at - offset) & 16383)];
            output = read - eta * (output - value);
            read = value;
            return output;
        }

        // Takes over just the offset and eta; the ring and the allpass state stay the follower's
        // own.
        Line& follow (const Line& leader)
        {
            offset = leader.offset;
            eta = leader.eta;
            return *this;
        }

        // Zero marks a follower, which rotate runs without gliding.
        int factor = 0;
        float keep = 0.9999f, blend = 0.0001f;
        std::vector<float> ring = std::vector<float> (16384);
        float target = 0.0f, length = 0.0f, read = 0.0f, output = 0.0f, eta = 0.0f;
        int offset = 0;
    };

    // The size must be a power of two for the mask to wrap indices. The limit is the farthest node
    // offset.
    template <int size, int limit>
    struct Tap
    {
        void write (int at, float value) { ring[(size_t) (at & (size - 1))] = value; }

        float read (int at, float delay) const
        {
            // Fourth-order Lagrange interpolation over five samples. Starting at this node keeps
            // fd near 2, the middle of the five. A delay of 0.25 gives node 3 and fd 2.25, so the
            // tap reads 5.25 samples back, five more than the delay.
            const float base = delay + 3.500005f;
            const int node = (int) base;
            const float fd = 5.0f - std::floor (base) + delay;
            const float h[] = { (fd - 1) * (fd - 2) * (fd - 3) * (fd - 4) * (1.0f / 24.0f),
                                -fd * (fd - 2) * (fd - 3) * (fd - 4) * (1.0f / 6.0f),
                                fd * (fd - 1) * (fd - 3) * (fd - 4) * 0.25f,
                                -fd * (fd - 1) * (fd - 2) * (fd - 4) * (1.0f / 6.0f),
                                fd * (fd - 1) * (fd - 2) * (fd - 3) * (1.0f / 24.0f) };
            float sum = 0.0f;
            for (int j = 0; j < 5; ++j)
                sum += h[j] * ring[(size_t) ((at - std::clamp (node + j, 0, limit)) & (size - 1))];
            return sum;
        }

        std::vector<float> ring = std::vector<float> (size);
    };

    // One channel's three-band return: sections by name, so the order of the network is plain to read.
    struct ReturnFilter
    {
        struct Section
        {
            float v1 = 0.0f, v2 = 0.0f;

            // The new state goes out through v and is stored later by shift, so the output
            // formulas still see v1 and v2 as the two earlier states.
            float next (float u, const SecondOrderCoefficients& k, float& v)
            {
                v = u - (k.a1 * v1 + k.a2 * v2);
                return v;
            }

            void shift (float v)
            {
                v2 = v1;
                v1 = v;
            }
        };

        // The first-order low-pass and high-pass of one crossover, on the same input.
        struct FirstOrderPair
        {
            float xPrevious = 0.0f, low = 0.0f, high = 0.0f;

            void process (float x, const FirstOrderCoefficients& k)
            {
                // On the right, high and low are the previous outputs. The old input is replaced
                // last because both lines use it.
                high = (k.g * (x - xPrevious) - k.feedback * high) * k.scale;
                low = (x + xPrevious - k.feedback * low) * k.scale;
                xPrevious = x;
            }
        };

        float process (float x, const BandReturnCoefficients& k)
        {
            auto& s = sections;
            highSplit.process (x, k.high.first);
            const float highOfHigh = highPass (s[1], highPass (s[0], highSplit.high, k.high.outer), k.high.inner);
            // The high band skips the low crossover's split, so an allpass with that crossover's
            // coefficients shifts its phase without changing its level.
            const float high = allpass (s[2], highOfHigh, k.low.outer);
            const float u = lowPass (s[4], lowPass (s[3], highSplit.low, k.high.outer), k.high.inner);
            lowSplit.process (u, k.low.first);
            const float mid = highPass (s[6], highPass (s[5], lowSplit.high, k.low.outer), k.low.inner);
            const float low = lowPass (s[8], lowPass (s[7], lowSplit.low, k.low.outer), k.low.inner);
            return k.highGain * high + k.midGain * mid + k.lowGain * low;
        }

        static float lowPass (Section& s, float u, const SecondOrderCoefficients& k)
        {
            float v;
            const float y = (s.next (u, k, v) + 2.0f * s.v1 + s.v2) * k.inverseA0;
            s.shift (v);
            return y;
        }

        static float highPass (Section& s, float u, const SecondOrderCoefficients& k)
        {
            float v;
            const float y = (s.next (u, k, v) - 2.0f * s.v1 + s.v2) * k.highPassGain;
            s.shift (v);
            return y;
        }

        static float allpass (Section& s, float u, const SecondOrderCoefficients& k)
        {
            float v;
            // The numerator holds the denominator's coefficients in reverse order, which gives a
            // gain of 1 at every frequency.
            const float y = k.a2 * s.next (u, k, v) + k.a1 * s.v1 + s.v2;
            s.shift (v);
            return y;
        }

        FirstOrderPair highSplit, lowSplit;
        std::array<Section, 9> sections;
    };

    struct Lfo
    {
        float s = 0.0f, c = 0.0f, sinStep = 0.0f, cosStep = 1.0f;
    };

    // Glides a line's length one sample and sets its whole offset and allpass coefficient from it.
    Line& glide (Line& line)
    {
        // On the first sample the length is zero and the added target brings it to its goal at
        // once; later it moves by blend times the gap.
        line.length = line.keep * (line.length + (first ? line.target : 0.0f)) + line.blend * line.target;
        // Splits the length so that eta stays roughly between -0.2 and 1/3. A length of 100.25
        // gives an offset of 98 and eta = -0.25 / 2.25 = -0.11: 98 samples from the ring, 1.25
        // from the allpass and one because rotate uses the previous output.
        const float z = line.length - 1.49999f;
        const float whole = std::floor (z);
        line.offset = std::clamp ((int) z, 0, 8192);
        line.eta = (2.0f - line.length + whole) / (line.length - whole);
        return line;
    }

    // A rotation stage: outputs from the lines' previous outputs; the rotated inputs go into their rings.
    void rotate (float c, float s, float& x, float& y, Line& p, Line& q)
    {
        // Saved first, because running the lines replaces their outputs. Both the c and s mix and
        // the 45-degree mix by r are rotations, so they keep the energy.
        const float pPrevious = p.output, qPrevious = q.output;
        const float ffx = c * x - s * pPrevious, ffy = c * y - s * qPrevious;
        constexpr float r = 0.70710677f;
        p.write (w, (ffx - ffy) * r);
        q.write (w, (ffx + ffy) * r);
        (p.factor != 0 ? glide (p) : p).run (w);
        (q.factor != 0 ? glide (q) : q).run (w);
        // Here the input passes straight through with gain s; with s at zero, only the delayed
        // signal comes out.
        x = s * x + c * pPrevious;
        y = s * y + c * qPrevious;
    }

    Line& e1() { return lines[20]; }
    Line& e2() { return lines[21]; }
    Line& h2() { return lines[22]; }
    Line& m2() { return lines[23]; }

    float twoPiOverRate = 0.0f, piOverRate = 0.0f;
    int w = 0;
    bool first = true;
    std::array<Line, 27> lines; // D1..D10, G1..G10, E1, E2, H2, M2, T2, T6, T7
    std::array<Line, 5> followers; // T1, T3, T4, T5, T8
    Tap<1024, 512> tapW, tapR, tapA, tapC;
    Tap<16384, 8192> tapH1, tapM1;
    ReturnFilter returnLeft, returnRight;
    std::array<Lfo, 4> lfos;
    float dampedLeft = 0.0f, dampedRight = 0.0f, previousLeft = 0.0f, previousRight = 0.0f;
};
