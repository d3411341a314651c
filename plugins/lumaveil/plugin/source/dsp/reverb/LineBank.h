#pragma once

#include "TapRing.h"
#include "TankLanes.h"

#include <algorithm>
#include <utility>

namespace tank
{
inline constexpr int longRingSize = 16384;
inline constexpr int shortRingSize = 1024;
inline constexpr int longestLineOffset = 8192;

// The tank's 32 gliding lines in lane order, so that lines side by side share vectors: chains D, G and T stage by
// stage (each stage's first and second line together), then the return lines E1, E2, H2 and M2.
enum Line : int
{
    D1, D2, D3, D4, D5, D6, D7, D8, D9, D10,
    G1, G2, G3, G4, G5, G6, G7, G8, G9, G10,
    T1, T2, T3, T4, T5, T6, T7, T8,
    E1, E2, H2, M2,
    lineCount
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi" // always inlined: the vector calling convention never applies

// Every line's ring is written at the tank's write index, then read through a first-order allpass at the line's
// length L, which realises a delay of L - 1 samples. L glides exponentially towards a prime-number target; a
// length that has reached its fixed point stays there, so while every line has settled its offset and allpass
// coefficient hold for the block. A group of lines whose whole offsets hold over a span is read as one window
// per line; otherwise sample by sample. The five lines of chain T that follow a line of chain G share its length
// factor and glide, so their lengths equal their leaders' at every sample.
class LineBank
{
public:
    LineBank();

    void clear();

    // Per block: the targets for this size. On the first sample after a clear every length starts at its target.
    void beginBlock (float size, bool firstSample);

    // Reads and filters count samples (1 up to the span's width) of every line; call before the span's writes.
    template <typename V>
    [[gnu::always_inline]] void read (int writeIndex, int count)
    {
        if (settled)
            readAll<V, false> (writeIndex, count);
        else
            readAll<V, true> (writeIndex, count);
    }

    // Chain lines: lane n holds the line's output of sample n - 1, the one its rotation stage uses at sample n.
    template <typename V>
    [[gnu::always_inline]] V previousOutputs (int line) const
    {
        return load<V> (spanOutputs[line]);
    }

    // Return lines E1, E2, H2 and M2: lane n holds the output of sample n.
    template <typename V>
    [[gnu::always_inline]] V outputs (int line) const
    {
        return load<V> (spanOutputs[line]);
    }

    template <typename V>
    [[gnu::always_inline]] void write (int line, int writeIndex, const V& values)
    {
        store (rings[line] + (writeIndex & mask), values);
    }

    // After the span's writes to every line.
    void finishSpan (int writeIndex);

private:
    static constexpr int mask = longRingSize - 1;

    template <typename V>
    struct ReadDelays
    {
        IntsOf<V> offset; // whole samples, 0..longestLineOffset
        V eta;            // allpass coefficient of the fraction
    };

    template <typename V>
    [[gnu::always_inline]] static ReadDelays<V> delaysFor (const V& length)
    {
        const V z = length - 1.49999f;
        const V whole = floorLanes (z);
        return { truncateToInt (clampLanes (z, 0.0f, (float) longestLineOffset)),
                 (2.0f - length + whole) / (length - whole) };
    }

    template <typename V, bool gliding>
    [[gnu::always_inline]] void readAll (int writeIndex, int count)
    {
        [&]<int... group> (std::integer_sequence<int, group...>)
        {
            (readGroup<V, gliding, group * widthOf<V>> (writeIndex, count), ...);
        }(std::make_integer_sequence<int, lineCount / widthOf<V>>());
    }

    // Reads one group of lines side by side and runs their allpasses over the span.
    template <typename V, bool gliding, int firstLine>
    [[gnu::always_inline]] void readGroup (int writeIndex, int count)
    {
        constexpr int width = widthOf<V>;
        V values[(size_t) width], etas[(size_t) width]; // row n: the group's lines at sample n

        if constexpr (gliding)
        {
            // Samples past count repeat the last one's delays and are never used.
            IntsOf<V> offsets[(size_t) width], offsetChanges {};

            for (int n = 0; n < width; ++n)
            {
                if (n == 0 || n < count)
                {
                    const V length = load<V> (lengths + firstLine) * load<V> (keeps + firstLine)
                                     + load<V> (blendedTargets + firstLine);
                    store (lengths + firstLine, length);
                    const ReadDelays<V> delays = delaysFor (length);
                    offsets[n] = delays.offset;
                    etas[n] = delays.eta;
                }
                else
                {
                    offsets[n] = offsets[n - 1];
                    etas[n] = etas[n - 1];
                }

                offsetChanges |= offsets[n] ^ offsets[0];
            }

            // Most gliding spans keep every whole offset and glide only the fraction.
            if (! anyLaneSet (offsetChanges))
            {
                readWindows<V, firstLine> (writeIndex, offsets[0], values);
            }
            else
            {
                for (int n = 0; n < width; ++n)
                {
                    const IntsOf<V> index = (writeIndex + n - offsets[n]) & mask;

                    for (int j = 0; j < width; ++j)
                        values[n][j] = rings[firstLine + j][index[j]];
                }
            }
        }
        else
        {
            readWindows<V, firstLine> (writeIndex, loadInts<V> (settledOffsets + firstLine), values);

            for (int n = 0; n < width; ++n)
                etas[n] = load<V> (settledEtas + firstLine);
        }

        // outputs[n + 1] is the output of sample n; samples past count run on and are never used.
        V outputs[(size_t) width + 1];
        outputs[0] = load<V> (lastOutputs + firstLine);
        V previousValue = load<V> (lastValues + firstLine);

        for (int n = 0; n < width; ++n)
        {
            outputs[n + 1] = previousValue - etas[n] * (outputs[n] - values[n]);
            previousValue = values[n];
        }

        store (lastValues + firstLine, count == width ? values[width - 1] : values[count - 1]);
        store (lastOutputs + firstLine, count == width ? outputs[width] : outputs[count]);

        // Back to one vector per line: the chain lines need their outputs one sample late, the return lines at once.
        if constexpr (firstLine < E1)
            storeLineOutputs<V, firstLine, firstLine, std::min (firstLine + width, (int) E1)> (outputs);

        if constexpr (firstLine + width > E1)
            storeLineOutputs<V, firstLine, std::max (firstLine, (int) E1), firstLine + width> (outputs + 1);
    }

    // Each line of the group read at one whole offset over the span, as rows of consecutive samples.
    template <typename V, int firstLine>
    [[gnu::always_inline]] void readWindows (int writeIndex, const IntsOf<V>& offsets, V (&values)[widthOf<V>])
    {
        for (int j = 0; j < widthOf<V>; ++j)
            values[j] = load<V> (rings[firstLine + j] + ((writeIndex - offsets[j]) & mask));

        transpose (values);
    }

    // Lines first..end of the group that starts at groupLine, from the group's rows of consecutive samples.
    template <typename V, int groupLine, int first, int end>
    [[gnu::always_inline]] void storeLineOutputs (const V* sampleRows)
    {
        V rows[widthOf<V>];

        for (int n = 0; n < widthOf<V>; ++n)
            rows[n] = sampleRows[n];

        transpose (rows);

        for (int line = first; line < end; ++line)
            store (spanOutputs[line], rows[line - groupLine]);
    }

    alignas (64) float rings[lineCount][longRingSize + ringGuard];

    alignas (32) float keeps[lineCount], blends[lineCount];
    alignas (32) float lengths[lineCount] {}, blendedTargets[lineCount] {};
    alignas (32) float settledEtas[lineCount] {};
    alignas (32) int settledOffsets[lineCount] {};
    bool settled = false;
    float settledSize = 0.0f; // the size the lines settled at

    // Each line's last ring value and output, from the sample before the span.
    alignas (32) float lastValues[lineCount] {}, lastOutputs[lineCount] {};
    alignas (32) float spanOutputs[lineCount][widestSpan] {};
};

#pragma GCC diagnostic pop
} // namespace tank
