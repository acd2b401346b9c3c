// The vector and matrix operations that every walking step uses, each over a ring of 1024
// prepared inputs so that nothing folds into a constant.

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <random>

#include "geometry/tmVectMat.h"

namespace {

constexpr size_t InputCount = 1024;

// Entry i of the three arrays forms one input; operations on a single vector read A, and scaling
// takes its factor from Angles.
struct TInputs {
    std::array<TVector3, InputCount> A;
    std::array<TVector3, InputCount> B;
    std::array<float, InputCount> Angles;
};

// Filled by whichever benchmark asks first and kept until the program ends, so all of them share
// one set. Each benchmark calls this before its timing loop, which keeps the generation out of the
// measured time.
const TInputs& Inputs() {
    static const TInputs inputs = [] {
        TInputs made;
        // The fixed seed gives repeated runs of one build the same inputs. All draws share this
        // generator, so adding or reordering one changes the inputs after it.
        std::mt19937 generator(17);
        std::uniform_real_distribution<float> coordinate(-30.0f, 30.0f);
        std::uniform_real_distribution<float> angle(-0.1f, 0.1f);
        for (size_t i = 0; i < InputCount; ++i) {
            made.A[i] = MakeVector(coordinate(generator), coordinate(generator), 0.0f);
            made.B[i] = MakeVector(coordinate(generator), coordinate(generator), 0.0f);
            made.Angles[i] = angle(generator);
        }
        return made;
    }();
    return inputs;
}

/// Runs Operation(i) for i = 0, 1, ... around the ring of inputs.
template <class TOperation> void RunOverInputs(benchmark::State& state, TOperation operation) {
    size_t i = 0;
    for (auto _ : state) {
        // Handing over the result stops the compiler from dropping an operation whose value nobody
        // reads.
        benchmark::DoNotOptimize(operation(i));
        // After 1023 comes 0, so any iteration count stays inside the arrays; this step is part of
        // every measured time.
        i = (i + 1) % InputCount;
    }
}

void BM_VectorAdd(benchmark::State& state) {
    const TInputs& in = Inputs();
    RunOverInputs(state, [&](size_t i) { return VectorAdd(in.A[i], in.B[i]); });
}

void BM_VectorSub(benchmark::State& state) {
    const TInputs& in = Inputs();
    RunOverInputs(state, [&](size_t i) { return VectorSub(in.A[i], in.B[i]); });
}

void BM_VectorScale(benchmark::State& state) {
    const TInputs& in = Inputs();
    RunOverInputs(state, [&](size_t i) {
        // VectorScale changes its argument in place, so each call works on a copy. Scaling one
        // stored vector lap after lap, by factors of at most 0.1 in size, would drive it towards
        // zero.
        TVector3 v = in.A[i];
        VectorScale(v, in.Angles[i]);
        return v;
    });
}

void BM_VectorDot(benchmark::State& state) {
    const TInputs& in = Inputs();
    RunOverInputs(state, [&](size_t i) { return VectorDot(in.A[i], in.B[i]); });
}

void BM_VectorCross(benchmark::State& state) {
    const TInputs& in = Inputs();
    RunOverInputs(state, [&](size_t i) { return VectorCross(in.A[i], in.B[i]); });
}

void BM_VectorLength(benchmark::State& state) {
    const TInputs& in = Inputs();
    RunOverInputs(state, [&](size_t i) { return VectorLength(in.A[i]); });
}

void BM_VectorNormalize(benchmark::State& state) {
    const TInputs& in = Inputs();
    RunOverInputs(state, [&](size_t i) {
        // A fresh copy keeps the lengths varied; a vector normalised in place would already have
        // unit length on the next lap.
        TVector3 v = in.A[i];
        VectorNormalize(v);
        return v;
    });
}

void BM_VectorCosAngle(benchmark::State& state) {
    const TInputs& in = Inputs();
    RunOverInputs(state, [&](size_t i) { return VectorCosAngle(in.A[i], in.B[i]); });
}

void BM_VectorProject(benchmark::State& state) {
    const TInputs& in = Inputs();
    RunOverInputs(state, [&](size_t i) { return VectorProject(in.A[i], in.B[i]); });
}

void BM_AxisRotation(benchmark::State& state) {
    const TInputs& in = Inputs();
    const TVector3 axis = MakeVector(0.0f, 0.0f, 1.0f);
    RunOverInputs(state, [&](size_t i) { return AxisRotation(axis, in.Angles[i]); });
}

void BM_TransformPoint(benchmark::State& state) {
    const TInputs& in = Inputs();
    // Built once outside the loop, so that only its use on a point is timed.
    const TMatrix4 m = AxisRotation(MakeVector(0.0f, 0.0f, 1.0f), 0.05f);
    RunOverInputs(state, [&](size_t i) { return TransformPoint(m, in.A[i]); });
}

BENCHMARK(BM_VectorAdd);
BENCHMARK(BM_VectorSub);
BENCHMARK(BM_VectorScale);
BENCHMARK(BM_VectorDot);
BENCHMARK(BM_VectorCross);
BENCHMARK(BM_VectorLength);
BENCHMARK(BM_VectorNormalize);
BENCHMARK(BM_VectorCosAngle);
BENCHMARK(BM_VectorProject);
BENCHMARK(BM_AxisRotation);
BENCHMARK(BM_TransformPoint);

} // namespace
