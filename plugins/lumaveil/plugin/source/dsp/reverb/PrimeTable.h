#pragma once

#include <array>
#include <cstddef>

inline constexpr int primeTableSize = 2048;

constexpr std::array<int, primeTableSize> makePrimeTable()
{
    std::array<int, primeTableSize> primes {};
    int count = 0;

    for (int candidate = 2; count < primeTableSize; ++candidate)
    {
        bool isPrime = true;

        for (int i = 0; i < count && primes[(size_t) i] * primes[(size_t) i] <= candidate; ++i)
            if (candidate % primes[(size_t) i] == 0)
            {
                isPrime = false;
                break;
            }

        if (isPrime)
            primes[(size_t) count++] = candidate;
    }

    return primes;
}

// The first 2048 primes, shared by every reverb tank in the process. Built at compile time, so it is complete
// and immutable before any instance can read it.
inline constexpr std::array<int, primeTableSize> primeTable = makePrimeTable();

static_assert (primeTable[0] == 2 && primeTable[10] == 31 && primeTable[primeTableSize - 1] == 17863);
