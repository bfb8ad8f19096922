// Cost of the hot interval operations, each measured with the caller in
// round-to-nearest (every operation switches the mode itself) and inside one
// outer RoundUpward guard (the operations' own guards only read the register).
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>

#include "interval/interval.h"

namespace {

constexpr int kOperands = 64;

// Narrow intervals of mixed signs and magnitudes, as met in Taylor series.
std::array<INTERVAL, kOperands> MakeOperands(double scale) {
  std::array<INTERVAL, kOperands> v;
  for (int i = 0; i < kOperands; ++i) {
    const double c = scale * std::sin(1.7 * i + 0.3);
    const double w = 1e-9 * (1 + i % 5);
    v[i] = INTERVAL(c - w, c + w);
  }
  return v;
}

const std::array<INTERVAL, kOperands> kX = MakeOperands(2.0);
const std::array<INTERVAL, kOperands> kY = MakeOperands(3.5);

// Loop and operand loads alone: the floor under every other figure.
struct Load {
  static INTERVAL Run(int i) { return kX[i]; }
};
struct Add {
  static INTERVAL Run(int i) { return kX[i] + kY[i]; }
};
struct Mul {
  static INTERVAL Run(int i) { return kX[i] * kY[i]; }
};
struct MulAdd {
  static INTERVAL Run(int i) { return kX[i] * kY[i] + kX[(i + 1) % kOperands]; }
};
struct MulReal {
  static INTERVAL Run(int i) { return kX[i] * kY[i].sup; }
};
struct SinOp {
  static INTERVAL Run(int i) { return Sin(kY[i]); }
};
struct CosOp {
  static INTERVAL Run(int i) { return Cos(kY[i]); }
};

template <class Op>
void CallerNearest(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) {
    INTERVAL r = Op::Run(i);
    benchmark::DoNotOptimize(r);
    i = (i + 1) % kOperands;
  }
}

template <class Op>
void InsideOuterGuard(benchmark::State& state) {
  rounding::RoundUpward up;
  int i = 0;
  for (auto _ : state) {
    INTERVAL r = Op::Run(i);
    benchmark::DoNotOptimize(r);
    i = (i + 1) % kOperands;
  }
}

BENCHMARK_TEMPLATE(CallerNearest, Load);
BENCHMARK_TEMPLATE(CallerNearest, Add);
BENCHMARK_TEMPLATE(InsideOuterGuard, Add);
BENCHMARK_TEMPLATE(CallerNearest, Mul);
BENCHMARK_TEMPLATE(InsideOuterGuard, Mul);
BENCHMARK_TEMPLATE(CallerNearest, MulAdd);
BENCHMARK_TEMPLATE(InsideOuterGuard, MulAdd);
BENCHMARK_TEMPLATE(CallerNearest, MulReal);
BENCHMARK_TEMPLATE(InsideOuterGuard, MulReal);
BENCHMARK_TEMPLATE(CallerNearest, SinOp);
BENCHMARK_TEMPLATE(InsideOuterGuard, SinOp);
BENCHMARK_TEMPLATE(CallerNearest, CosOp);
BENCHMARK_TEMPLATE(InsideOuterGuard, CosOp);

}  // namespace
