// The node values of the divided tubes during a pass, held as one array per
// quantity and tube, so that the node loops run over contiguous memory. The
// packed tube records stay the interface: a pass loads them at its start and
// writes them back at its end.
#pragma once

#include "Subcal.h"

namespace sirq {

struct TTubeNodes {
    static constexpr int kCapacity = 52;  // kSirqMaxNodes, rounded up to whole vectors
    alignas(32) double P_old[kCapacity];
    alignas(32) double P_new[kCapacity];
    alignas(32) double u_old[kCapacity];
    alignas(32) double u_new[kCapacity];
    alignas(32) double G_new[kCapacity];
    // Reynolds number, friction factor and velocity change in two sets: a
    // step writes the other set and takes it when no node divided by zero.
    // The nodes no step writes hold the same values in both.
    alignas(32) double friction[2][3][kCapacity];
    int current = 0;
    double *Re() { return friction[current][0]; }
    double *lambda() { return friction[current][1]; }
    double *dudt() { return friction[current][2]; }
    const double *Re() const { return friction[current][0]; }
    const double *lambda() const { return friction[current][1]; }
    const double *dudt() const { return friction[current][2]; }
};

class TTubeState {
public:
    // Takes the node values of every tube a step advances (simulated, at
    // least one inner node) from the records.
    void Load(TSirqTube *T, const TSirqRunInput *RUN);
    // Writes them back.
    void Store() const;

    // One step of every tube (as TubeCal on the records); 0 after a division
    // by zero, with the result code set.
    int Advance(TSirqManifold *MAN, const TSirqRunInput *RUN, TSirqResult *OUT);
    // New values become old values (the tube part of DataExchange), in the
    // arrays and in the records of the used tubes not held here.
    void Exchange();

    // Copies the node values of the advanced tubes out and back (a probe of
    // the step takes steps from a state and returns to it).
    void SaveNodes(TTubeNodes *to) const;
    void RestoreNodes(const TTubeNodes *from);
    // The state of `from` over another copy of its records, T.
    void CopyFrom(const TTubeState &from, TSirqTube *T);
    // The pressure at a cylinder's port: the first cell of tube k.
    double PortPressure(int k) const;

    // Per tube: its nodes are held here, in Nodes()[k]; the cylinder step
    // works on nodes 0 and 1 of its port tubes there.
    const bool *Held() const { return held_; }
    TTubeNodes *Nodes() { return tube_; }

private:
    bool AdvancePhased(double dt, TSirqManifold *MAN, const TSirqRunInput *RUN, const TSirqResult *OUT);
    double Boundary(int t, const TSirqManifold *MAN) const;
    bool AdvanceTube(int t, double dt, TSirqManifold *MAN, const TSirqRunInput *RUN, const TSirqResult *OUT);
    bool MomentumScalar(TTubeNodes &s, int n, double d, double dx, double reDiv, double temp);
    double NodeP_old(int k, int j) const;
    bool PassEndFlow(int next, double gEnd, double rt, TSirqManifold *MAN, bool guardZero);

    TSirqTube *T_ = nullptr;
    double mu_ = 0.0;
    int count_ = 0;
    int order_[kSirqMaxTubes] = {};       // advanced tubes in the order of the step
    bool held_[kSirqMaxTubes] = {};       // the tube's nodes are in the arrays
    int nodes_[kSirqMaxTubes] = {};
    int loose_[kSirqMaxTubes] = {};       // used tubes not held, in index order
    int looseCount_ = 0;
    bool feedersFirst_ = false;
    struct TEndFlows {  // the tubes' end nodes, in the order of the step
        alignas(32) double p1[kSirqMaxTubes], p2[kSirqMaxTubes], C[kSirqMaxTubes], b[kSirqMaxTubes];
        alignas(32) double A[kSirqMaxTubes], G[kSirqMaxTubes], u[kSirqMaxTubes];
        alignas(32) double charged[kSirqMaxTubes], bad[kSirqMaxTubes];  // 1 or 0
    } end_;           // every tube feeding a held tube is advanced before it
    // Per tube in the order of the step, for the step dt and rt the tubes'
    // constants were taken at (dt NaN: none yet): whether the step's divisors
    // by them are non-zero, and the continuity's factor rt * (dt / Vc).
    double constantsDt_ = 0.0, constantsRt_ = 0.0;
    bool constantsOk_[kSirqMaxTubes] = {};
    alignas(32) double continuity_[kSirqMaxTubes] = {};
    struct TShortNodes {  // the inner nodes of the tubes that have one
        alignas(32) double P[kSirqMaxTubes], u[kSirqMaxTubes], kRe[kSirqMaxTubes];
        alignas(32) double Re[kSirqMaxTubes], lambda[kSirqMaxTubes];
        int tube[kSirqMaxTubes];
    } short_;
    TTubeNodes tube_[kSirqMaxTubes];
};

} // namespace sirq
