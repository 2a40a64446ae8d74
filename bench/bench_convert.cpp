// SPDX-License-Identifier: GPL-3.0-or-later
// Converting a large ENVI image (bip, 512 x 256 pixels, 400 bands, some 210 MB) and a
// PerkinElmer image (256 x 256 pixels, 400 points, some 105 MB) into tiles, against
// reading the same bytes with cat. Each data file is read once per row of tiles, so a
// conversion costs about one read of its input plus the writing of the tiles.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/Workspace.h"
#include "import/ConvertMosaics.h"
#include "support/TestHost.h"

namespace {

constexpr int kBands = 400;

template <typename T>
void Put(std::ofstream& out, T v) {
  out.write(reinterpret_cast<const char*>(&v), sizeof v);
}

struct Inputs {
  std::filesystem::path dir;
  std::string enviHdr, enviDat, fsm;
  Inputs() {
    dir = std::filesystem::temp_directory_path() /
          ("pelora-bench-convert-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    enviHdr = (dir / "img.hdr").string();
    enviDat = (dir / "img.dat").string();
    fsm = (dir / "pe.fsm").string();
    {
      std::ofstream h(enviHdr, std::ios::binary);
      h << "ENVI\r\nsamples = 512\r\nlines = 256\r\nbands = " << kBands
        << "\r\ninterleave = bip\r\nwavelength = {";
      for (int b = 0; b < kBands; ++b) h << (b ? "," : "") << 700 + 8 * b;
      h << "}\r\n";
      std::ofstream d(enviDat, std::ios::binary);
      std::vector<float> row(static_cast<std::size_t>(512) * kBands);
      for (int l = 0; l < 256; ++l) {
        for (std::size_t k = 0; k < row.size(); ++k)
          row[k] = 0.001f * static_cast<float>((k + l) % 997);
        d.write(reinterpret_cast<const char*>(row.data()),
                static_cast<std::streamsize>(row.size() * 4));
      }
    }
    {
      std::ofstream f(fsm, std::ios::binary);
      f.write("PEPE", 4);
      f.write(std::string(40, '\0').data(), 40);
      Put<std::int16_t>(f, 5100);
      Put<std::int32_t>(f, 0);
      Put<std::int16_t>(f, 0);
      double d[10] = {25, 25, -2, 1000, 1798, 0, 0, 0, 0, 0};
      for (double v : d) Put(f, v);
      Put<std::int32_t>(f, 256);
      Put<std::int32_t>(f, 256);
      Put<std::int32_t>(f, kBands);
      for (const char* label : {"Y", "X", "cm-1", "A"}) {
        Put<std::int16_t>(f, static_cast<std::int16_t>(std::strlen(label)));
        f.write(label, static_cast<std::streamsize>(std::strlen(label)));
      }
      Put<std::int16_t>(f, 5104);
      Put<std::int32_t>(f, 0);
      std::vector<float> spectrum(kBands);
      for (int p = 0; p < 256 * 256; ++p) {
        Put<std::int16_t>(f, 5105);
        Put<std::int32_t>(f, kBands * 4);
        for (int s = 0; s < kBands; ++s)
          spectrum[static_cast<std::size_t>(s)] = 0.001f * static_cast<float>((p + s) % 991);
        f.write(reinterpret_cast<const char*>(spectrum.data()), kBands * 4);
      }
    }
  }
  ~Inputs() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

const Inputs& TheInputs() {
  static const Inputs inputs;
  return inputs;
}

void Convert(benchmark::State& state, pelora::ConvertFormat format,
             const std::vector<std::string>& files, int fpa) {
  for (auto _ : state) {
    pelora::Workspace ws;
    pelora::TestHost host;
    ws.User.DefaultsFileName = (TheInputs().dir / "UserDefault.usd").string();
    pelora::MachineDataChoice choice;
    choice.FPAsize = fpa;
    host.MachineDataAnswers.push_back(choice);
    auto outcome = pelora::ConvertMosaicFiles(ws, host, format, files);
    if (!outcome.Ran) state.SkipWithError("conversion refused the files");
    benchmark::DoNotOptimize(ws.Tile.CubeSPE.Data());
  }
}

void BM_ConvertEnvi(benchmark::State& state) {
  Convert(state, pelora::ConvertFormat::Envi, {TheInputs().enviHdr, TheInputs().enviDat}, 128);
}
void BM_ConvertFsm(benchmark::State& state) {
  Convert(state, pelora::ConvertFormat::PerkinElmer, {TheInputs().fsm}, 64);
}

// The converter alone, without the driver's derivatives of the last tile.
void ConverterOnly(benchmark::State& state, pelora::ConvertFormat format,
                   const std::vector<std::string>& files, int fpa) {
  for (auto _ : state) {
    pelora::Workspace ws;
    pelora::TestHost host;
    ws.User.DefaultsFileName = (TheInputs().dir / "UserDefault.usd").string();
    pelora::MachineDataChoice choice;
    choice.FPAsize = fpa;
    host.MachineDataAnswers.push_back(choice);
    pelora::ResetMosaic(ws.Mosaic);
    pelora::RunConverter(ws, host, format, files);
    benchmark::DoNotOptimize(ws.Tile.CubeSPE.Data());
  }
}
void BM_EnviConverterOnly(benchmark::State& state) {
  ConverterOnly(state, pelora::ConvertFormat::Envi, {TheInputs().enviHdr, TheInputs().enviDat},
                128);
}
void BM_FsmConverterOnly(benchmark::State& state) {
  ConverterOnly(state, pelora::ConvertFormat::PerkinElmer, {TheInputs().fsm}, 64);
}

// Reading the input and writing as many bytes: what any conversion must at least do.
void Copy(benchmark::State& state, const std::string& file) {
  const std::string cmd = "cp '" + file + "' '" + (TheInputs().dir / "copy.bin").string() + "'";
  for (auto _ : state)
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("cp failed");
}
void BM_CopyEnvi(benchmark::State& state) {
  Copy(state, TheInputs().enviDat);
}
void BM_CopyFsm(benchmark::State& state) {
  Copy(state, TheInputs().fsm);
}

void Cat(benchmark::State& state, const std::string& file) {
  const std::string cmd = "cat '" + file + "' > /dev/null";
  for (auto _ : state)
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("cat failed");
}
void BM_CatEnvi(benchmark::State& state) {
  Cat(state, TheInputs().enviDat);
}
void BM_CatFsm(benchmark::State& state) {
  Cat(state, TheInputs().fsm);
}

BENCHMARK(BM_CatEnvi)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_CopyEnvi)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_EnviConverterOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ConvertEnvi)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_CatFsm)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_CopyFsm)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_FsmConverterOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ConvertFsm)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
