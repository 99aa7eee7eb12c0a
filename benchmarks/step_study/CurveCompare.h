#pragma once
// Comparison of a run's results with a reference run, shared by the step
// studies: relative deviations of single values, and trends compared as
// curves.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace stepstudy {

inline double Relative(double ref, double v)
{
    if (ref == 0.0 && v == 0.0)
        return 0.0;
    return std::fabs(v - ref) / std::fabs(ref);
}

// Distance of (x, y) to the segment (x0, y0)-(x1, y1).
inline double SegmentDistance(double x, double y, double x0, double y0, double x1, double y1)
{
    const double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    const double f = len2 > 0 ? std::clamp(((x - x0) * dx + (y - y0) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(x - (x0 + f * dx), y - (y0 + f * dy));
}

// How far the points of curve a lie from curve b, in normalised coordinates
// (time over timeScale, value over range), over the time both curves cover:
// for each point, its distance to curve b, the largest over the points. A
// moved edge costs its shift in time, a moved level its shift in value.
// Between two records curve b is its chord, or the trend of the records
// before or after carried into the interval: a record interval hides where
// in it a switching edge falls (a speed rising up to the stroke end and
// dropping to zero within one interval has its peak in neither record).
// With worstAt, also the time of curve a's point that lies farthest.
inline double CurveDistance(const std::vector<double> &ta, const std::vector<double> &va, const std::vector<double> &tb,
                            const std::vector<double> &vb, double timeScale, double range, double *worstAt = nullptr)
{
    const size_t nb = tb.size();
    if (nb < 2 || ta.empty())
        return 0.0;
    auto X = [&](size_t i) { return tb[i] / timeScale; };
    auto Y = [&](size_t i) { return vb[i] / range; };
    // Distance of (x, y) to curve b in the interval i..i+1.
    auto interval = [&](size_t i, double x, double y) {
        const double x0 = X(i), y0 = Y(i), x1 = X(i + 1), y1 = Y(i + 1);
        double best = SegmentDistance(x, y, x0, y0, x1, y1);
        if (i > 0 && x0 > X(i - 1))
            best = std::min(best, SegmentDistance(x, y, x0, y0, x1, y0 + (y0 - Y(i - 1)) / (x0 - X(i - 1)) * (x1 - x0)));
        if (i + 2 < nb && X(i + 2) > x1)
            best = std::min(best, SegmentDistance(x, y, x0, y1 - (Y(i + 2) - y1) / (X(i + 2) - x1) * (x1 - x0), x1, y1));
        return best;
    };
    const double end = std::min(ta.back(), tb.back());
    double worst = 0;
    for (size_t k = 0; k < ta.size() && ta[k] <= end; ++k) {
        const double x = ta[k] / timeScale, y = va[k] / range;
        const size_t mid = static_cast<size_t>(std::lower_bound(tb.begin(), tb.end(), ta[k]) - tb.begin());
        const size_t start = std::min(mid > 0 ? mid - 1 : 0, nb - 2);
        double best = interval(start, x, y);
        // Outwards while the intervals are closer in time than the best
        // distance, and only while this point may still be the farthest: on
        // dense curves (steps of 1e-7 s) the intervals within the best
        // distance run to tens of thousands per point.
        for (size_t i = start + 1; i + 1 < nb && X(i) - x < best && best > worst; ++i)
            best = std::min(best, interval(i, x, y));
        for (size_t i = start; i-- > 0 && x - X(i + 1) < best && best > worst;)
            best = std::min(best, interval(i, x, y));
        if (best > worst) {
            worst = best;
            if (worstAt)
                *worstAt = ta[k];
        }
    }
    return worst;
}

} // namespace stepstudy
