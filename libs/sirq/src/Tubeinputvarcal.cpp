/*
 * Lays out the tube network: which tubes are used, on which side they sit and where each one
 * leads. A pass over the active cylinders sets their tubes 2i and 2i + 1. Without a manifold, the
 * common tubes from index 20 up are then derived from the links that pass wrote, so it has to come
 * first. An unknown manifold valve kind turns the result to 0, but the remaining cylinders are
 * still laid out.
 */
#include "Tubeinputvarcal.h"

namespace sirq {

namespace {

// Links of a manifold station's tubes 2i and 2i+1, by stroke direction, port
// arrangement and valve kind.
bool ManifoldLinks(int dir, double portCode, int kind, int &evenNext, int &oddNext)
{
    struct Row { int dir; double port; int links[3][2]; };
    static const Row rows[] = {
        {+1, 1.0, {{-4, -3}, {-2, -3}, {-4, -1}}},
        {+1, 2.0, {{-5, -3}, {-2, -3}, {-5, -1}}},
        {-1, 1.0, {{-3, -5}, {-3, -2}, {-1, -5}}},
        {-1, 2.0, {{-3, -4}, {-3, -2}, {-1, -4}}},
    };
    // The kind picks a column of links by kind - 2, so kinds outside 2 to 4 must leave here before
    // the table is indexed.
    if (kind < 2 || kind > 4)
        return false;
    for (const Row &r : rows) {
        if (r.dir == dir && r.port == portCode) {
            evenNext = r.links[kind - 2][0];
            oddNext = r.links[kind - 2][1];
            break;
        }
    }
    // A direction or port code that matches no row also returns true, and both links then keep the
    // values the caller passed in.
    return true;
}

bool OpensInto(const TSirqTube *T, int k, int target)
{
    return IsTubeIndex(k) && T[k][0].next == target;
}

} // namespace

int TubeInputVarCal(const TSirqCylinder *C, TSirqTube *T, const TSirqValve *VLV, TSirqRunInput *RUN)
{
    int result = 1;
    const int cylCount = CylCount(RUN);
    RUN->tubeCount = 2 * cylCount;
    const bool manifold = RUN->manifoldFlag == 1;
    const int branchType = RUN->branchType;
    const bool branch = branchType > 0;

    for (int i = 0; i < cylCount; ++i) {
        const TSirqCylinder &c = C[i];
        if (!IsActive(c))
            continue;
        TSirqSegment &even = T[2 * i][0];
        TSirqSegment &odd = T[2 * i + 1][0];
        const int kind = c.kind;
        const int dir = c.dir;

        // Used flags.
        bool setFlags = false;
        bool evenUsed = true;
        bool oddUsed = true;
        // Retraction on a branch swaps the roles of the two tubes: kind 3 leaves the even tube
        // idle when dir is 1 and the odd one when dir is -1. On a manifold the direction plays no
        // part. With neither layout the records keep the used flags they came with.
        if (manifold || (branch && dir == 1)) {
            setFlags = true;
            evenUsed = kind != 3;
            oddUsed = kind != 4;
        } else if (branch && dir == -1) {
            setFlags = true;
            evenUsed = kind != 4;
            oddUsed = kind != 3;
        }
        if (setFlags) {
            even.used = evenUsed ? 1 : 0;
            odd.used = oddUsed ? 1 : 0;
            // A zero length keeps the idle tube out of the pair's length sum, which later picks
            // the segment length.
            if (!evenUsed)
                even.length = 0.0;
            if (!oddUsed)
                odd.length = 0.0;
        }

        // Port sides and stations.
        const bool swapped = branch && dir == -1;
        even.portSide = swapped ? 1 : -1;
        odd.portSide = swapped ? -1 : 1;
        even.station = manifold ? i : -1;
        odd.station = manifold ? i : -1;

        if (manifold) {
            int evenNext = even.next;
            int oddNext = odd.next;
            if (!ManifoldLinks(dir, VLV[i].portCode, VLV[i].kind, evenNext, oddNext))
                result = 0;
            even.next = evenNext;
            odd.next = oddNext;
        } else if (branch) {
            if (branchType == 1) {
                even.next = 20;
                odd.next = 21;
            } else {
                // The last two cylinders share one common pair. With four cylinders, i = 3 gives 2
                // * 4 + 16 = 24, the same tube that i = 2 reaches with 2 * 2 + 20.
                const bool last = i == cylCount - 1;
                even.next = last ? 2 * cylCount + 16 : 2 * i + 20;
                odd.next = last ? 2 * cylCount + 17 : 2 * i + 21;
            }
            // The idle tube of a single-acting cylinder.
            if ((kind == 3 && dir == 1) || (kind == 4 && dir == -1))
                even.next = kSirqLinkExhaustPort;
            if ((kind == 3 && dir == -1) || (kind == 4 && dir == 1))
                odd.next = kSirqLinkExhaustPort;
        }
    }

    const int tubeCount = 2 * cylCount;
    if (manifold)
        return result;
    if (branchType == 1) {
        for (int s = 0; s < 2; ++s) {
            const int m = 20 + s;
            bool used = false;
            for (int k = 0; k < tubeCount; ++k)
                used = used || OpensInto(T, k, m);
            TSirqSegment &t = T[m][0];
            t.used = used ? 1 : 0;
            t.portSide = s == 0 ? -1 : 1;
            t.station = 0;
            t.next = s == 0 ? kSirqLinkExhaustPort : kSirqLinkSupplyPort;
        }
    } else if (branchType == 2) {
        const int pairs = cylCount - 1;
        for (int j = 0; j < pairs; ++j) {
            for (int s = 0; s < 2; ++s) {
                TSirqSegment &t = T[20 + 2 * j + s][0];
                t.used = 0;
                t.portSide = s == 0 ? -1 : 1;
                if (j == 0) {
                    t.next = s == 0 ? kSirqLinkExhaustPort : kSirqLinkSupplyPort;
                    t.station = 0;
                } else {
                    // Each further pair opens into the pair before it on the same side: for j = 2
                    // and s = 1, tube 25 leads to tube 23.
                    t.next = 2 * j + 18 + s;
                    t.station = -1;
                }
            }
        }
        for (int j = pairs - 1; j >= 0; --j) {
            for (int s = 0; s < 2; ++s) {
                if (T[2 * j + s][0].next == kSirqLinkExhaustPort
                    && T[2 * (j + 1) + s][0].next == kSirqLinkExhaustPort)
                    T[20 + 2 * j + s][0].next = kSirqLinkExhaustPort;
            }
        }
        for (int j = 0; j < pairs; ++j) {
            for (int s = 0; s < 2; ++s) {
                const int m = 20 + 2 * j + s;
                bool used = OpensInto(T, 2 * j + s, m);
                // The last pair is fed by two cylinders, every other pair by its own cylinder and
                // the next common pair. The test looks at links and not at used flags; an idle
                // cylinder tube drops out because its link was set to the exhaust port above.
                if (j == pairs - 1)
                    used = used || OpensInto(T, 2 * (j + 1) + s, m);
                else
                    used = used || OpensInto(T, m + 2, m);
                T[m][0].used = used ? 1 : 0;
            }
        }
    }
    return result;
}

} // namespace sirq
