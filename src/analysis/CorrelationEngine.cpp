// SPDX-License-Identifier: GPL-3.0-or-later
// Eigen only holds the matrices: the products are the kernels below, whose summation
// order is fixed, so that neither the thread count nor the instruction set changes a
// result. Nor may Eigen thread anything itself: the pixel blocks are already spread.
#define EIGEN_DONT_PARALLELIZE
#include "analysis/CorrelationEngine.h"

#include <Eigen/Core>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>

#include "core/CpuFeatures.h"
#include "tiles/Derivatives.h"

namespace pelora {

namespace {

constexpr int kBlockPixels = kCorrelationBlockPixels;
// A block's bands lie a record apart, too far for the processor to see the pattern:
// the values a few bands ahead are asked for while this band is summed (18 % of the
// correlation's time on four threads).
constexpr int kPrefetchBands = 8;

struct Job {
  int Slot = 0;
  int Range = 0;
  int Order = 0;
  PointSet Points;
  int Count = 0;
  double XMean = 0;
  double Sxx = 0;
  bool Usable = false;        // points exist and the reference is not flat over them
  std::array<int, 4> Snap{};  // snapshot index of Parts[0].Begin, .End, Parts[1].Begin, .End
  int Column = 0;             // column in the reference matrix of its order
};

const SpectralCube& CubeOfOrder(const LoadedTile& loaded, int d) {
  return d == 0 ? loaded.CubeSPE : d == 1 ? loaded.CubeSP1 : loaded.CubeSP2;
}

void ReferenceStats(const RefSpecType& ref, Job& job) {
  double sx = 0, sxx = 0;
  for (const BandInterval& part : job.Points.Parts)
    for (int q = part.Begin; q < part.End; ++q) {
      const double x = ref.w[q][job.Order];
      sx += x;
      sxx += x * x;
    }
  job.Count = job.Points.Count();
  if (job.Count == 0) return;
  job.XMean = sx / job.Count;
  // About the mean in a second pass: no cancellation for references with a large offset.
  double centred = 0;
  for (const BandInterval& part : job.Points.Parts)
    for (int q = part.Begin; q < part.End; ++q) {
      const double dx = ref.w[q][job.Order] - job.XMean;
      centred += dx * dx;
    }
  job.Sxx = centred;
  job.Usable = job.Sxx > kFlatRelative * sxx;
}

// The work of one order for a tile: its jobs, the band bounds whose prefix sums they
// need, and the reference matrix.
struct ColumnGroup {
  int FirstColumn = 0, Columns = 0, BandBegin = 0, BandEnd = 0;
};

struct OrderWork {
  int Order = 0;
  std::vector<Job> Jobs;
  std::vector<int> Bounds;
  int BandLo = 0, BandHi = 0;
  int Columns = 0;
  std::vector<ColumnGroup> Groups;
  Eigen::MatrixXd X;
};

// Fills `w` in place: the same plan gives every tile the same sizes, so the reference
// matrix keeps its memory from tile to tile (a new one per tile faulted in and zeroed
// over a megabyte of pages at 40 references).
void PrepareOrder(const ReferenceLibrary& library, const AnalysisPlan& plan, int d, OrderWork& w) {
  w.Order = d;
  w.Jobs.clear();
  w.Bounds.clear();
  w.Groups.clear();
  w.BandLo = w.BandHi = 0;
  w.Columns = 0;
  for (std::size_t s = 0; s < plan.Refs.size(); ++s)
    for (int m = 0; m < 2; ++m) {
      if (!plan.Refs[s].On[m]) continue;
      Job job;
      job.Slot = static_cast<int>(s);
      job.Range = m;
      job.Order = d;
      job.Points = plan.Refs[s].Points[m];
      ReferenceStats(library.RefSpec[plan.Refs[s].Ref], job);
      if (job.Usable)
        for (const BandInterval& part : job.Points.Parts)
          if (part.Count() > 0) {
            w.Bounds.push_back(part.Begin);
            w.Bounds.push_back(part.End);
          }
      w.Jobs.push_back(job);
    }
  std::sort(w.Bounds.begin(), w.Bounds.end());
  w.Bounds.erase(std::unique(w.Bounds.begin(), w.Bounds.end()), w.Bounds.end());
  if (w.Bounds.empty()) return;  // every entry of this order stays 0
  w.BandLo = w.Bounds.front();
  w.BandHi = w.Bounds.back();

  // Reference matrix: one column per usable job, the reference less its mean over its
  // points, 0 elsewhere. Its product with the pixel spectra is then Sxy itself. The
  // columns of each range index form one group that is multiplied over only the
  // bands its ranges span, which skips the zeros of narrow ranges.
  for (int m = 0; m < 2; ++m) {
    ColumnGroup g;
    g.FirstColumn = w.Columns;
    g.BandBegin = w.BandHi;
    g.BandEnd = w.BandLo;
    for (Job& job : w.Jobs) {
      if (!job.Usable || job.Range != m) continue;
      job.Column = w.Columns++;
      for (int k = 0; k < 2; ++k) {
        const BandInterval& part = job.Points.Parts[k];
        if (part.Count() == 0) continue;
        g.BandBegin = std::min(g.BandBegin, part.Begin);
        g.BandEnd = std::max(g.BandEnd, part.End);
        job.Snap[2 * k] = static_cast<int>(
            std::lower_bound(w.Bounds.begin(), w.Bounds.end(), part.Begin) - w.Bounds.begin());
        job.Snap[2 * k + 1] = static_cast<int>(
            std::lower_bound(w.Bounds.begin(), w.Bounds.end(), part.End) - w.Bounds.begin());
      }
    }
    g.Columns = w.Columns - g.FirstColumn;
    if (g.Columns > 0) w.Groups.push_back(g);
  }
  w.X.setZero(w.BandHi - w.BandLo, w.Columns);
  for (const Job& job : w.Jobs) {
    if (!job.Usable) continue;
    const RefSpecType& ref = library.RefSpec[plan.Refs[job.Slot].Ref];
    for (const BandInterval& part : job.Points.Parts)
      for (int q = part.Begin; q < part.End; ++q)
        w.X(q - w.BandLo, job.Column) = ref.w[q][d] - job.XMean;
  }
}

// Per-thread buffers: nothing is allocated per pixel or block, and each thread keeps
// its set from tile to tile (a new set per tile faulted in 11 MB of pages each time).
struct BlockBuffers {
  Eigen::MatrixXd Y, Cross;
  std::vector<double> Run1, Run2, Shift, Snap1, Snap2;
  std::vector<float> Slope, R2;
  std::vector<float> Deriv1, Deriv2;  // a block's derivatives, band-major, kBlockPixels a band
  void Fit(int width, int columns, int snaps, int derivedBands) {
    Deriv1.resize(static_cast<std::size_t>(derivedBands) * kBlockPixels);
    Deriv2.resize(static_cast<std::size_t>(derivedBands) * kBlockPixels);
    Y.resize(kBlockPixels, std::max(width, 1));
    Cross.resize(kBlockPixels, std::max(columns, 1));
    for (std::vector<double>* v : {&Run1, &Run2, &Shift}) v->resize(kBlockPixels);
    Snap1.resize(static_cast<std::size_t>(snaps) * kBlockPixels);
    Snap2.resize(static_cast<std::size_t>(snaps) * kBlockPixels);
    Slope.resize(kBlockPixels);
    R2.resize(kBlockPixels);
  }
};

BlockBuffers& BuffersOfThisThread(int width, int columns, int snaps, int derivedBands) {
  thread_local BlockBuffers buf;
  buf.Fit(width, columns, snaps, derivedBands);
  return buf;
}

// One band of a block: the values less each pixel's shift into the block's column, and
// the running sums of the shifted values and their squares. Pixels are independent,
// so the vector forms below give each pixel the plain loop's arithmetic (no fused
// multiply-add: it would round differently on processors that have it).
inline __attribute__((always_inline)) void ShiftedBandSums(const float* src, int np,
                                                           const double* shift, double* col,
                                                           double* run1, double* run2) {
#pragma omp simd
  for (int p = 0; p < np; ++p) {
    const double v = static_cast<double>(src[p]) - shift[p];
    col[p] = v;
    run1[p] += v;
    run2[p] += v * v;
  }
}

// Four doubles as one value: two SSE2 registers on the baseline, one AVX2 register in
// the wider build, the same element-wise arithmetic in both. Eight doubles, one AVX-512
// register, are eight pixels side by side: each lane's arithmetic is the four-lane one.
typedef double Double2 __attribute__((vector_size(16)));
typedef double Double4 __attribute__((vector_size(32)));
typedef double Double8 __attribute__((vector_size(64)));

// By reference: a vector passed by value would change the baseline's calling convention.
template <class V>
inline __attribute__((always_inline)) void Load4(V& v, const double* p) {
  std::memcpy(&v, p, sizeof v);
}
template <class V>
inline __attribute__((always_inline)) void Store4(double* p, const V& v) {
  std::memcpy(p, &v, sizeof v);
}

// The cross sums of a block: cross[c * kBlockPixels + p] = sum over k of
// y[k * kBlockPixels + p] * x[c * ldx + k], each summed in k order from 0, whatever the
// instruction set. Four columns by two vectors of pixels (four pixels in Double2, eight in
// Double4, sixteen in Double8) are kept in registers across the bands.
template <class V>
inline __attribute__((always_inline)) void CrossSums(const double* y, int depth, const double* x,
                                                     int ldx, int columns, double* cross) {
  constexpr int kRows = kBlockPixels;
  constexpr int kLanes = static_cast<int>(sizeof(V) / sizeof(double));
  int c = 0;
  for (; c + 4 <= columns; c += 4) {
    const double* x0 = x + static_cast<std::size_t>(c) * ldx;
    const double* x1 = x0 + ldx;
    const double* x2 = x1 + ldx;
    const double* x3 = x2 + ldx;
    for (int p = 0; p < kRows; p += 2 * kLanes) {
      V a0{}, b0{}, a1{}, b1{}, a2{}, b2{}, a3{}, b3{};
      for (int k = 0; k < depth; ++k) {
        const double* yk = y + static_cast<std::size_t>(k) * kRows + p;
        V lo, hi;
        Load4(lo, yk);
        Load4(hi, yk + kLanes);
        const double w0 = x0[k], w1 = x1[k], w2 = x2[k], w3 = x3[k];
        a0 += lo * w0;
        b0 += hi * w0;
        a1 += lo * w1;
        b1 += hi * w1;
        a2 += lo * w2;
        b2 += hi * w2;
        a3 += lo * w3;
        b3 += hi * w3;
      }
      double* out = cross + static_cast<std::size_t>(c) * kRows + p;
      Store4(out, a0);
      Store4(out + kLanes, b0);
      Store4(out + kRows, a1);
      Store4(out + kRows + kLanes, b1);
      Store4(out + 2 * kRows, a2);
      Store4(out + 2 * kRows + kLanes, b2);
      Store4(out + 3 * kRows, a3);
      Store4(out + 3 * kRows + kLanes, b3);
    }
  }
  for (; c < columns; ++c) {
    const double* xc = x + static_cast<std::size_t>(c) * ldx;
    for (int p = 0; p < kRows; p += 2 * kLanes) {
      V a{}, b{};
      for (int k = 0; k < depth; ++k) {
        const double* yk = y + static_cast<std::size_t>(k) * kRows + p;
        V lo, hi;
        Load4(lo, yk);
        Load4(hi, yk + kLanes);
        a += lo * xc[k];
        b += hi * xc[k];
      }
      double* out = cross + static_cast<std::size_t>(c) * kRows + p;
      Store4(out, a);
      Store4(out + kLanes, b);
    }
  }
}

// What one job's scores over a block are made of: for each of its parts with points, in
// order, the snapshots of the running sums at its first and past its last band (shifted
// values in Sum, their squares in Sq, pixel p at [p]), and the job's cross sums.
struct ScoreInputs {
  std::array<std::array<const double*, 2>, 2> Sum{}, Sq{};
  int Parts = 0;
  const double* Cross = nullptr;
  double N = 0, Sxx = 0;
  bool Suppress = false;
};

typedef float Float4 __attribute__((vector_size(16)));
typedef std::int32_t Int4 __attribute__((vector_size(16)));
typedef float Float8 __attribute__((vector_size(32)));
typedef std::int32_t Int8 __attribute__((vector_size(32)));

// A pixel vector's doubles, its Singles and its 32-bit masks, four or eight lanes.
struct Lanes4 {
  using D = Double4;
  using F = Float4;
  using I = Int4;
};
struct Lanes8 {
  using D = Double8;
  using F = Float8;
  using I = Int8;
};

// Slope and r^2 of pixels 0 .. np - 1 of the block (and on to the next multiple of the
// lanes, which the block's buffers hold), 0 for a flat pixel. Each pixel gets the plain loop's
// operations in its order, and the divisions are correctly rounded in any vector width.
// Written in vectors rather than left to the vectoriser: a plain loop has its divisions
// sunk under the flat test, which then keeps it scalar.
template <class L, int Parts>
inline __attribute__((always_inline)) void ScoresOf(const ScoreInputs& in, int np, float* slope,
                                                    float* r2) {
  using D = typename L::D;
  using F = typename L::F;
  using I = typename L::I;
  constexpr int kLanes = static_cast<int>(sizeof(I) / sizeof(std::int32_t));
  const double n = in.N, sxx = in.Sxx;
  const I suppress = in.Suppress ? I{} - 1 : I{};
  for (int p = 0; p < np; p += kLanes) {
    D sy{}, syy{}, a, e;
    for (int k = 0; k < Parts; ++k) {
      Load4(e, in.Sum[k][1] + p);
      Load4(a, in.Sum[k][0] + p);
      sy += e - a;
      Load4(e, in.Sq[k][1] + p);
      Load4(a, in.Sq[k][0] + p);
      syy += e - a;
    }
    const D yMean = sy / n;  // of the shifted values
    const D sYY = syy - n * yMean * yMean;
    D sXY;
    Load4(sXY, in.Cross + p);
    const F s = __builtin_convertvector(sXY / sxx, F);
    const F r = __builtin_convertvector(sXY * sXY / (sxx * sYY), F);
    const I kept = __builtin_convertvector(sYY > kFlatRelative * syy, I);
    const I scored = kept & ~(suppress & (s < 0.f));
    const F zero{};
    const F slopes = kept ? s : zero;
    const F scores = scored ? r : zero;
    std::memcpy(slope + p, &slopes, sizeof slopes);
    std::memcpy(r2 + p, &scores, sizeof scores);
  }
}

template <class L = Lanes4>
inline __attribute__((always_inline)) void Scores(const ScoreInputs& in, int np, float* slope,
                                                  float* r2) {
  if (in.Parts == 2)
    ScoresOf<L, 2>(in, np, slope, r2);
  else
    ScoresOf<L, 1>(in, np, slope, r2);
}

void ScoresBaseline(const ScoreInputs& in, int np, float* slope, float* r2) {
  Scores(in, np, slope, r2);
}

void ShiftedBandSumsBaseline(const float* src, int np, const double* shift, double* col,
                             double* run1, double* run2) {
  ShiftedBandSums(src, np, shift, col, run1, run2);
}
// In SSE2 registers of two: four-lane values there kept the sums on the stack (11 times
// the AVX2 kernel's time, where two lanes take about twice).
void CrossSumsBaseline(const double* y, int depth, const double* x, int ldx, int columns,
                       double* cross) {
  CrossSums<Double2>(y, depth, x, ldx, columns, cross);
}

// The wider builds: the same templates, compiled for the wider registers. Contraction
// into fused multiply-adds stays off inside them as everywhere (-ffp-contract=off, the
// default of ISO C++ in GCC), which the tests' byte comparison with the baseline checks.
#if defined(__x86_64__) || defined(__i386__)
#define PELORA_KERNEL_TARGET(isa) __attribute__((target(isa)))
#else
#define PELORA_KERNEL_TARGET(isa)
#endif
#define PELORA_AVX512 "avx512f,avx512dq,avx512vl,avx512bw"

PELORA_KERNEL_TARGET("avx2")
void ShiftedBandSumsAvx2(const float* src, int np, const double* shift, double* col, double* run1,
                         double* run2) {
  ShiftedBandSums(src, np, shift, col, run1, run2);
}
PELORA_KERNEL_TARGET("avx2")
void CrossSumsAvx2(const double* y, int depth, const double* x, int ldx, int columns,
                   double* cross) {
  CrossSums<Double4>(y, depth, x, ldx, columns, cross);
}
PELORA_KERNEL_TARGET("avx2")
void ScoresAvx2(const ScoreInputs& in, int np, float* slope, float* r2) {
  Scores(in, np, slope, r2);
}

PELORA_KERNEL_TARGET(PELORA_AVX512)
void ShiftedBandSumsAvx512(const float* src, int np, const double* shift, double* col, double* run1,
                           double* run2) {
  ShiftedBandSums(src, np, shift, col, run1, run2);
}
PELORA_KERNEL_TARGET(PELORA_AVX512)
void CrossSumsAvx512(const double* y, int depth, const double* x, int ldx, int columns,
                     double* cross) {
  CrossSums<Double8>(y, depth, x, ldx, columns, cross);
}
PELORA_KERNEL_TARGET(PELORA_AVX512)
void ScoresAvx512(const ScoreInputs& in, int np, float* slope, float* r2) {
  Scores<Lanes8>(in, np, slope, r2);
}
#undef PELORA_AVX512
#undef PELORA_KERNEL_TARGET

struct Kernels {
  void (*BandSums)(const float*, int, const double*, double*, double*, double*);
  void (*Cross)(const double*, int, const double*, int, int, double*);
  void (*Scores)(const ScoreInputs&, int, float*, float*);
};

InstructionSet SetOf(CorrelationKernel kernel) {
  switch (kernel) {
    case CorrelationKernel::Avx2:
      return CorrelationKernelSupported(kernel) ? InstructionSet::Avx2 : InstructionSet::Baseline;
    case CorrelationKernel::Avx512:
      return CorrelationKernelSupported(kernel) ? InstructionSet::Avx512 : InstructionSet::Baseline;
    case CorrelationKernel::Baseline:
      return InstructionSet::Baseline;
    case CorrelationKernel::Best:
      break;
  }
  return BestInstructionSet();
}

Kernels KernelsFor(CorrelationKernel kernel) {
  switch (SetOf(kernel)) {
    case InstructionSet::Avx512:
      return {ShiftedBandSumsAvx512, CrossSumsAvx512, ScoresAvx512};
    case InstructionSet::Avx2:
      return {ShiftedBandSumsAvx2, CrossSumsAvx2, ScoresAvx2};
    case InstructionSet::Baseline:
      break;
  }
  return {ShiftedBandSumsBaseline, CrossSumsBaseline, ScoresBaseline};
}

// The derivatives computed inside the correlation take the same instruction set.
DerivativeKernel DerivativeKernelFor(CorrelationKernel kernel) {
  switch (SetOf(kernel)) {
    case InstructionSet::Avx512:
      return DerivativeKernel::Avx512;
    case InstructionSet::Avx2:
      return DerivativeKernel::Avx2;
    case InstructionSet::Baseline:
      break;
  }
  return DerivativeKernel::Baseline;
}

// The entries of order w.Order of pixels p0 .. p0 + np - 1 (of `pixels` in the cube).
// data is pixel p0 of the order's first band, its bands `stride` values apart.
void CorrelateBlock(const OrderWork& w, const float* data, std::size_t stride, int pixels, int p0,
                    int np, const std::vector<std::uint8_t>& active, bool suppress,
                    const Kernels& kernels, BlockBuffers& buf, TileScores& out) {
  if (w.Columns == 0) return;
  const int d = w.Order;
  const int snaps = static_cast<int>(w.Bounds.size());
  std::fill(buf.Run1.begin(), buf.Run1.end(), 0.0);
  std::fill(buf.Run2.begin(), buf.Run2.end(), 0.0);
  int next = 0;
  auto takeSnapshots = [&](int band) {
    while (next < snaps && w.Bounds[next] == band) {
      std::copy(buf.Run1.begin(), buf.Run1.end(),
                buf.Snap1.begin() + static_cast<std::ptrdiff_t>(next) * kBlockPixels);
      std::copy(buf.Run2.begin(), buf.Run2.end(),
                buf.Snap2.begin() + static_cast<std::ptrdiff_t>(next) * kBlockPixels);
      ++next;
    }
  };
  // Each pixel's values are taken less its value at the first band used: the sums of
  // squares then carry the spread of the spectrum, not its offset.
  const float* first = data + static_cast<std::size_t>(w.BandLo) * stride;
  for (int p = 0; p < np; ++p) buf.Shift[p] = first[p];
  takeSnapshots(w.BandLo);
  for (int b = w.BandLo; b < w.BandHi; ++b) {
    const float* src = data + static_cast<std::size_t>(b) * stride;
    if (b + kPrefetchBands < w.BandHi)
      for (int p = 0; p < np; p += 16)
        __builtin_prefetch(src + static_cast<std::size_t>(kPrefetchBands) * stride + p);
    double* col = buf.Y.col(b - w.BandLo).data();
    kernels.BandSums(src, np, buf.Shift.data(), col, buf.Run1.data(), buf.Run2.data());
    for (int p = np; p < kBlockPixels; ++p) col[p] = 0.0;
    takeSnapshots(b + 1);
  }
  for (const ColumnGroup& g : w.Groups)
    kernels.Cross(buf.Y.col(g.BandBegin - w.BandLo).data(), g.BandEnd - g.BandBegin,
                  w.X.col(g.FirstColumn).data() + (g.BandBegin - w.BandLo),
                  static_cast<int>(w.X.rows()), g.Columns, buf.Cross.col(g.FirstColumn).data());

  for (const Job& job : w.Jobs) {
    if (!job.Usable) continue;
    ScoreInputs in;
    for (int k = 0; k < 2; ++k) {
      if (job.Points.Parts[k].Count() == 0) continue;
      for (int e = 0; e < 2; ++e) {
        const std::size_t at = static_cast<std::size_t>(job.Snap[2 * k + e]) * kBlockPixels;
        in.Sum[in.Parts][e] = buf.Snap1.data() + at;
        in.Sq[in.Parts][e] = buf.Snap2.data() + at;
      }
      ++in.Parts;
    }
    in.Cross = buf.Cross.col(job.Column).data();
    in.N = job.Count;
    in.Sxx = job.Sxx;
    in.Suppress = suppress;
    kernels.Scores(in, np, buf.Slope.data(), buf.R2.data());
    // Entries were cleared for this block: the flat pixels' zeros may be stored again.
    ProbabilityType* entries = out.data() + static_cast<std::size_t>(job.Slot) * pixels + p0;
    for (int p = 0; p < np; ++p) {
      if (!active[p0 + p]) continue;
      entries[p].Slope[job.Range][d] = buf.Slope[p];
      entries[p].rPearson[job.Range][d] = buf.R2[p];
    }
  }
}

// One block of pixels through every order, its entries cleared first and its mean
// probability last. spectra[d] is pixel 0 of the first band of order d's cube (nullptr for
// an order that `derivative` computes here from the order below), its bands `pixels`
// values apart.
struct TileInputs {
  const std::vector<OrderWork>* Work = nullptr;
  const AnalysisPlan* Plan = nullptr;
  std::array<const float*, 3> Spectra{};
  int Pixels = 0;
  const BlockDerivative* Derivative = nullptr;
  const std::vector<std::uint8_t>* Active = nullptr;
  bool Suppress = false;
  Kernels Kernel{};
  std::array<std::array<float, 3>, 2> Weights{};
};

void CorrelatePixelBlock(const TileInputs& t, int p0, int np, BlockBuffers& buf, TileScores& out) {
  const std::size_t slots = t.Plan->Refs.size();
  const auto pixels = static_cast<std::size_t>(t.Pixels);
  for (std::size_t s = 0; s < slots; ++s)
    std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(s * pixels + p0), np, ProbabilityType{});
  const int orders = t.Plan->Orders;
  const float* data[3] = {};
  std::size_t stride[3] = {};
  for (int d = 0; d < orders; ++d) {
    data[d] = t.Spectra[d] != nullptr ? t.Spectra[d] + p0 : nullptr;
    stride[d] = pixels;
  }
  if (t.Derivative != nullptr) {
    t.Derivative->Run(data[0], stride[0], buf.Deriv1.data(), kBlockPixels, np);
    data[1] = buf.Deriv1.data();
    stride[1] = kBlockPixels;
    if (orders > 2) {
      t.Derivative->Run(buf.Deriv1.data(), kBlockPixels, buf.Deriv2.data(), kBlockPixels, np);
      data[2] = buf.Deriv2.data();
      stride[2] = kBlockPixels;
    }
  }
  for (int d = 0; d < orders; ++d)
    CorrelateBlock((*t.Work)[d], data[d], stride[d], t.Pixels, p0, np, *t.Active, t.Suppress,
                   t.Kernel, buf, out);
  for (std::size_t s = 0; s < slots; ++s)
    for (std::size_t p = p0; p < p0 + static_cast<std::size_t>(np); ++p) {
      ProbabilityType& e = out[s * pixels + p];
      e.meanProb = MeanProb(e, t.Plan->Refs[s].On, t.Weights);
    }
}

// The largest of each buffer's sizes over the orders.
std::array<int, 3> BufferSizes(const std::vector<OrderWork>& work) {
  std::array<int, 3> most{};
  for (const OrderWork& w : work) {
    most[0] = std::max(most[0], w.BandHi - w.BandLo);
    most[1] = std::max(most[1], w.Columns);
    most[2] = std::max(most[2], static_cast<int>(w.Bounds.size()));
  }
  return most;
}

}  // namespace

bool CorrelationKernelSupported(CorrelationKernel kernel) {
  switch (kernel) {
    case CorrelationKernel::Avx2:
      return CpuHasAvx2();
    case CorrelationKernel::Avx512:
      return CpuHasAvx2() && CpuHasAvx512();
    case CorrelationKernel::Best:
    case CorrelationKernel::Baseline:
      break;
  }
  return true;
}

AnalysisPlan PlanAnalysis(const AnalysisSettings& settings, const MosaicState& mosaic,
                          const ReferenceLibrary& library) {
  AnalysisPlan plan;
  plan.Orders = settings.Include2ndDerivative ? 3 : 2;
  for (std::uint32_t b = 0; b < library.RefSpec.size() && b < library.RefSpecChecked.size(); ++b) {
    if (!library.RefSpecChecked[b]) continue;
    RefPlan rp;
    rp.Ref = b;
    rp.On = RangesOn(library, library.RefSpec[b]);
    for (int m = 0; m < 2; ++m)
      if (rp.On[m]) {
        auto bounds = RangeBounds(library, library.RefSpec[b], m);
        rp.Points[m] = RangePointSet(settings, mosaic, bounds[0], bounds[1]);
      }
    plan.Refs.push_back(rp);
  }
  return plan;
}

void CorrelateTile(const AnalysisSettings& settings, const MosaicState& mosaic,
                   const LoadedTile& loaded, const ReferenceLibrary& library, const TileType& tile,
                   const AnalysisPlan& plan, TileScores& out, CorrelationKernel kernel) {
  const int f = mosaic.FPAsize;
  const int pixels = f * f;
  const int bands = static_cast<int>(mosaic.WaveNo.size());
  const std::size_t slots = plan.Refs.size();
  // Left unset here and cleared block by block below, by the thread that fills the block.
  out.resize(slots * pixels);
  if (slots == 0) return;

  // Derivatives that are not in their cubes yet are computed here, a block of pixels at
  // a time, so that a block's derivatives are still in cache when they are correlated:
  // the same values as the cubes would hold, without writing and reading them again.
  const bool derive = loaded.DerivativesPending && plan.Orders > 1;
  std::optional<BlockDerivative> derivative;
  if (derive)
    derivative.emplace(mosaic.WaveNo, settings.WidthOfArrayToCreateDerivatives, bands,
                       DerivativeKernelFor(kernel));
  for (int d = 0; d < (derive ? 1 : plan.Orders); ++d) {
    const SpectralCube& cube = CubeOfOrder(loaded, d);
    if (cube.Edge() != f || cube.Bands() != bands)
      throw RangeError(FileMessage(
          tile.FPAfileName,
          "the spectra of order " + std::to_string(d) + " hold " + std::to_string(cube.Bands()) +
              " bands of " + std::to_string(cube.Edge()) + " pixels a side where " +
              std::to_string(bands) + " of " + std::to_string(f) + " are needed"));
  }
  for (const RefPlan& rp : plan.Refs)
    if (library.RefSpec.at(rp.Ref).w.size() != static_cast<std::size_t>(bands))
      throw RangeError("reference spectrum " + std::to_string(rp.Ref) +
                       " is not matched to the map wavenumbers");
  if (tile.iZero + f > mosaic.OverviewMap.SizeX() || tile.jZero + f > mosaic.OverviewMap.SizeY())
    throw RangeError(FileMessage(tile.FPAfileName, "tile lies outside the overview map"));

  // Pixels that take part: the overview value is above 0.
  std::vector<std::uint8_t> active(pixels);
  for (int i = 0; i < f; ++i)
    for (int j = 0; j < f; ++j)
      active[i * f + j] = mosaic.OverviewMap(tile.iZero + i, tile.jZero + j) > 0 ? 1 : 0;

  // Kept by the calling thread from tile to tile, like the blocks' buffers; the
  // parallel loop reads it through this reference, not its own threads' copies.
  thread_local std::vector<OrderWork> kept;
  std::vector<OrderWork>& work = kept;
  work.resize(static_cast<std::size_t>(plan.Orders));
  for (int d = 0; d < plan.Orders; ++d)
    PrepareOrder(library, plan, d, work[static_cast<std::size_t>(d)]);
  const std::array<int, 3> sizes = BufferSizes(work);

  const int blocks = (pixels + kBlockPixels - 1) / kBlockPixels;
  TileInputs in;
  in.Work = &work;
  in.Plan = &plan;
  for (int d = 0; d < (derive ? 1 : plan.Orders); ++d)
    in.Spectra[d] = CubeOfOrder(loaded, d).Data();
  in.Pixels = pixels;
  in.Derivative = derive ? &*derivative : nullptr;
  in.Active = &active;
  in.Suppress = settings.SuppressNegativeCorrelation;
  in.Kernel = KernelsFor(kernel);
  in.Weights = library.ProbWeights;
  // One parallel loop per tile: each block of pixels goes through every order and gets
  // its scores, so threads meet only once.
#pragma omp parallel
  {
    BlockBuffers& buf = BuffersOfThisThread(sizes[0], sizes[1], sizes[2], derive ? bands : 0);
#pragma omp for schedule(dynamic)
    for (int blk = 0; blk < blocks; ++blk) {
      const int p0 = blk * kBlockPixels;
      CorrelatePixelBlock(in, p0, std::min(kBlockPixels, pixels - p0), buf, out);
    }
  }
}

ResidentCorrelation::ResidentCorrelation(const AnalysisSettings& settings,
                                         const MosaicState& mosaic, const ReferenceLibrary& library,
                                         const AnalysisPlan& plan, CorrelationKernel kernel)
    : plan_(plan),
      waveNo_(mosaic.WaveNo),
      bands_(static_cast<int>(mosaic.WaveNo.size())),
      width_(settings.WidthOfArrayToCreateDerivatives),
      suppress_(settings.SuppressNegativeCorrelation),
      kernel_(kernel),
      weights_(library.ProbWeights) {
  auto work = std::make_shared<std::vector<OrderWork>>(static_cast<std::size_t>(plan.Orders));
  for (int d = 0; d < plan.Orders; ++d)
    PrepareOrder(library, plan, d, (*work)[static_cast<std::size_t>(d)]);
  for (const RefPlan& rp : plan.Refs)
    if (library.RefSpec.at(rp.Ref).w.size() != static_cast<std::size_t>(bands_))
      throw RangeError("reference spectrum " + std::to_string(rp.Ref) +
                       " is not matched to the map wavenumbers");
  // Floating-point operations a pixel, counted from the kernels' loops: a band's shift,
  // sum and square sum (4) over each order's bands, two a band and column of the cross
  // sums, a derivative's slide and slope (14 a band), and a job's sums of its parts (4
  // a part), mean, square sum about it, slope and r^2 (10).
  double flops = 0;
  for (const OrderWork& w : *work) {
    flops += 4.0 * (w.BandHi - w.BandLo);
    for (const ColumnGroup& g : w.Groups) flops += 2.0 * (g.BandEnd - g.BandBegin) * g.Columns;
    for (const Job& job : w.Jobs)
      if (job.Usable)
        flops +=
            10.0 + 4.0 * ((job.Points.Parts[0].Count() > 0) + (job.Points.Parts[1].Count() > 0));
  }
  if (plan.Orders > 1) flops += 14.0 * (plan.Orders - 1) * std::max(0, bands_ - width_ + 1);
  flops_ = flops;
  work_ = std::move(work);
}

void ResidentCorrelation::Run(const std::vector<float>& block, int passes, TileScores& out) const {
  if (block.size() != static_cast<std::size_t>(bands_) * kBlockPixels)
    throw RangeError("a resident block holds " + std::to_string(kBlockPixels) + " pixels of " +
                     std::to_string(bands_) + " bands");
  const auto& work = *std::static_pointer_cast<const std::vector<OrderWork>>(work_);
  const bool derive = plan_.Orders > 1;
  std::optional<BlockDerivative> derivative;
  if (derive) derivative.emplace(waveNo_, width_, bands_, DerivativeKernelFor(kernel_));
  const std::vector<std::uint8_t> active(kBlockPixels, 1);
  out.resize(plan_.Refs.size() * kBlockPixels);
  if (plan_.Refs.empty()) return;
  const std::array<int, 3> sizes = BufferSizes(work);
  // The thread's own buffers, kept from call to call as a tile's threads keep theirs.
  BlockBuffers& buf = BuffersOfThisThread(sizes[0], sizes[1], sizes[2], derive ? bands_ : 0);
  TileInputs in;
  in.Work = &work;
  in.Plan = &plan_;
  in.Spectra[0] = block.data();
  in.Pixels = kBlockPixels;
  in.Derivative = derive ? &*derivative : nullptr;
  in.Active = &active;
  in.Suppress = suppress_;
  in.Kernel = KernelsFor(kernel_);
  in.Weights = weights_;
  for (int pass = 0; pass < passes; ++pass) CorrelatePixelBlock(in, 0, kBlockPixels, buf, out);
}

}  // namespace pelora
