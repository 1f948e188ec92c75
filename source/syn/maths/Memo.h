#pragma once

#include <limits>

namespace lum::syn
{
// The last result of a costly function of one value (a power, a sine), kept while the value holds
// still: the same input always gives the same result, so the sound cannot tell.
struct Memo
{
    double input = std::numeric_limits<double>::quiet_NaN(); // equal to nothing: the first call works it out
    double result = 0.0;

    template <typename Function>
    double operator() (double x, Function&& function) noexcept
    {
        if (! (x == input))
        {
            input = x;
            result = function (x);
        }
        return result;
    }
};
} // namespace lum::syn
