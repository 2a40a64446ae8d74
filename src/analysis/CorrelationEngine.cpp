// Eigen must not thread its products itself: the pixel blocks are already spread
// over the cores, and its own split would make the summation order depend on the
// thread count.
#define EIGEN_DONT_PARALLELIZE
#include "analysis/CorrelationEngine.h"

#include <Eigen/Core>
#include <algorithm>

namespace pelora {

namespace {

constexpr int kBlockPixels = 128;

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

const SpectralCube& CubeOfOrder(const Workspace& ws, int d) {
  return d == 0 ? ws.CubeSPE : d == 1 ? ws.CubeSP1 : ws.CubeSP2;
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

}  // namespace

AnalysisPlan PlanAnalysis(const Workspace& ws) {
  AnalysisPlan plan;
  plan.Orders = ws.Settings.Include2ndDerivative ? 3 : 2;
  for (std::uint32_t b = 0; b < ws.RefSpec.size() && b < ws.RefSpecChecked.size(); ++b) {
    if (!ws.RefSpecChecked[b]) continue;
    RefPlan rp;
    rp.Ref = b;
    rp.On = RangesOn(ws, ws.RefSpec[b]);
    for (int m = 0; m < 2; ++m)
      if (rp.On[m]) {
        auto bounds = RangeBounds(ws, ws.RefSpec[b], m);
        rp.Points[m] = RangePointSet(ws, bounds[0], bounds[1]);
      }
    plan.Refs.push_back(rp);
  }
  return plan;
}

void CorrelateTile(const Workspace& ws, const TileType& tile, const AnalysisPlan& plan,
                   std::vector<ProbabilityType>& out) {
  const int f = ws.FPAsize;
  const int pixels = f * f;
  const int bands = static_cast<int>(ws.WaveNo.size());
  const std::size_t slots = plan.Refs.size();
  out.assign(slots * pixels, ProbabilityType{});
  if (slots == 0) return;

  for (int d = 0; d < plan.Orders; ++d) {
    const SpectralCube& cube = CubeOfOrder(ws, d);
    if (cube.Edge() != f || cube.Bands() != bands)
      throw RangeError(FileMessage(
          tile.FPAfileName,
          "the spectra of order " + std::to_string(d) + " hold " + std::to_string(cube.Bands()) +
              " bands of " + std::to_string(cube.Edge()) + " pixels a side where " +
              std::to_string(bands) + " of " + std::to_string(f) + " are needed"));
  }
  for (const RefPlan& rp : plan.Refs)
    if (ws.RefSpec.at(rp.Ref).w.size() != static_cast<std::size_t>(bands))
      throw RangeError("reference spectrum " + std::to_string(rp.Ref) +
                       " is not matched to the map wavenumbers");
  if (tile.iZero + f > ws.OverviewMap.SizeX() || tile.jZero + f > ws.OverviewMap.SizeY())
    throw RangeError(FileMessage(tile.FPAfileName, "tile lies outside the overview map"));

  // Pixels that take part: the overview value is above 0.
  std::vector<std::uint8_t> active(pixels);
  for (int i = 0; i < f; ++i)
    for (int j = 0; j < f; ++j)
      active[i * f + j] = ws.OverviewMap(tile.iZero + i, tile.jZero + j) > 0 ? 1 : 0;

  for (int d = 0; d < plan.Orders; ++d) {
    // The jobs of this order and the band boundaries whose prefix sums they need.
    std::vector<Job> jobs;
    std::vector<int> bounds;
    for (std::size_t s = 0; s < slots; ++s)
      for (int m = 0; m < 2; ++m) {
        if (!plan.Refs[s].On[m]) continue;
        Job job;
        job.Slot = static_cast<int>(s);
        job.Range = m;
        job.Order = d;
        job.Points = plan.Refs[s].Points[m];
        ReferenceStats(ws.RefSpec[plan.Refs[s].Ref], job);
        if (job.Usable)
          for (const BandInterval& part : job.Points.Parts)
            if (part.Count() > 0) {
              bounds.push_back(part.Begin);
              bounds.push_back(part.End);
            }
        jobs.push_back(job);
      }
    std::sort(bounds.begin(), bounds.end());
    bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());
    if (bounds.empty()) continue;  // every entry of this order stays 0
    const int bandLo = bounds.front();
    const int bandHi = bounds.back();
    const int width = bandHi - bandLo;
    const int snaps = static_cast<int>(bounds.size());

    // Reference matrix: one column per usable job, the reference less its mean over its
    // points, 0 elsewhere. Its product with the pixel spectra is then Sxy itself.
    int columns = 0;
    for (Job& job : jobs) {
      if (!job.Usable) continue;
      job.Column = columns++;
      for (int k = 0; k < 2; ++k) {
        const BandInterval& part = job.Points.Parts[k];
        if (part.Count() == 0) {
          job.Snap[2 * k] = job.Snap[2 * k + 1] = 0;
          continue;
        }
        job.Snap[2 * k] = static_cast<int>(
            std::lower_bound(bounds.begin(), bounds.end(), part.Begin) - bounds.begin());
        job.Snap[2 * k + 1] = static_cast<int>(
            std::lower_bound(bounds.begin(), bounds.end(), part.End) - bounds.begin());
      }
    }
    Eigen::MatrixXd x = Eigen::MatrixXd::Zero(width, columns);
    for (const Job& job : jobs) {
      if (!job.Usable) continue;
      const RefSpecType& ref = ws.RefSpec[plan.Refs[job.Slot].Ref];
      for (const BandInterval& part : job.Points.Parts)
        for (int q = part.Begin; q < part.End; ++q)
          x(q - bandLo, job.Column) = ref.w[q][d] - job.XMean;
    }

    const float* data = CubeOfOrder(ws, d).Data();
    const int blocks = (pixels + kBlockPixels - 1) / kBlockPixels;
    const bool suppress = ws.Settings.SuppressNegativeCorrelation;
#pragma omp parallel
    {
      Eigen::MatrixXd y(kBlockPixels, width);
      Eigen::MatrixXd cross(kBlockPixels, columns);
      std::vector<double> run1(kBlockPixels), run2(kBlockPixels), shift(kBlockPixels);
      std::vector<double> snap1(static_cast<std::size_t>(snaps) * kBlockPixels);
      std::vector<double> snap2(static_cast<std::size_t>(snaps) * kBlockPixels);
#pragma omp for schedule(dynamic)
      for (int blk = 0; blk < blocks; ++blk) {
        const int p0 = blk * kBlockPixels;
        const int np = std::min(kBlockPixels, pixels - p0);
        std::fill(run1.begin(), run1.end(), 0.0);
        std::fill(run2.begin(), run2.end(), 0.0);
        int next = 0;
        auto takeSnapshots = [&](int band) {
          while (next < snaps && bounds[next] == band) {
            std::copy(run1.begin(), run1.end(),
                      snap1.begin() + static_cast<std::ptrdiff_t>(next) * kBlockPixels);
            std::copy(run2.begin(), run2.end(),
                      snap2.begin() + static_cast<std::ptrdiff_t>(next) * kBlockPixels);
            ++next;
          }
        };
        // Each pixel's values are taken less its value at the first band used: the sums of
        // squares then carry the spread of the spectrum, not its offset.
        const float* first = data + static_cast<std::size_t>(bandLo) * pixels + p0;
        for (int p = 0; p < np; ++p) shift[p] = first[p];
        takeSnapshots(bandLo);
        for (int b = bandLo; b < bandHi; ++b) {
          const float* src = data + static_cast<std::size_t>(b) * pixels + p0;
          double* col = y.col(b - bandLo).data();
          for (int p = 0; p < np; ++p) {
            const double v = static_cast<double>(src[p]) - shift[p];
            col[p] = v;
            run1[p] += v;
            run2[p] += v * v;
          }
          for (int p = np; p < kBlockPixels; ++p) col[p] = 0.0;
          takeSnapshots(b + 1);
        }
        cross.noalias() = y * x;

        for (const Job& job : jobs) {
          if (!job.Usable) continue;
          const double n = job.Count;
          const double* crossCol = cross.col(job.Column).data();
          for (int p = 0; p < np; ++p) {
            const int pixel = p0 + p;
            if (!active[pixel]) continue;
            double sy = 0, syy = 0;
            for (int k = 0; k < 2; ++k) {
              if (job.Points.Parts[k].Count() == 0) continue;
              const std::size_t a = static_cast<std::size_t>(job.Snap[2 * k]) * kBlockPixels + p;
              const std::size_t e =
                  static_cast<std::size_t>(job.Snap[2 * k + 1]) * kBlockPixels + p;
              sy += snap1[e] - snap1[a];
              syy += snap2[e] - snap2[a];
            }
            const double yMean = sy / n;  // of the shifted values
            const double sYY = syy - n * yMean * yMean;
            if (!(sYY > kFlatRelative * syy)) continue;  // flat pixel: both entries stay 0
            const double sXY = crossCol[p];
            ProbabilityType& entry = out[static_cast<std::size_t>(job.Slot) * pixels + pixel];
            const float slope = static_cast<float>(sXY / job.Sxx);
            entry.Slope[job.Range][d] = slope;
            entry.rPearson[job.Range][d] =
                suppress && slope < 0 ? 0.f : static_cast<float>(sXY * sXY / (job.Sxx * sYY));
          }
        }
      }
    }
  }

  const auto weights = ws.ProbWeights;
#pragma omp parallel for schedule(static)
  for (long long e = 0; e < static_cast<long long>(out.size()); ++e)
    out[e].meanProb = MeanProb(out[e], plan.Refs[e / pixels].On, weights);
}

}  // namespace pelora
