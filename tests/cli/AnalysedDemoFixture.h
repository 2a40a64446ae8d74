// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The demo sample written, analysed and detected by the command line in a folder of its
// own, as a script would leave it: s/ holds the sample and its known particles, s/p.ini the
// project and s/p.pmp every particle, plastic and natural.
#include <gtest/gtest.h>

#include <string>

#include "support/CliProcess.h"
#include "support/TempDir.h"

namespace pelora::test {

class AnalysedDemo : public ::testing::Test {
 public:
  TempDir dir;
  CliRun Cli(const std::string& args) {
    return RunCliLine(dir.Path(), PELORA_CLI, "--quiet --settings u.usd " + args);
  }
  void SetUp() override {
    ASSERT_EQ(Cli("demo-data s").status, 0);
    ASSERT_EQ(Cli("analyze --library s/DemoReferenceSpectra.txt --project s/p.ini s/demo_xy_*.spe")
                  .status,
              0);
    ASSERT_EQ(Cli("detect --project s/p.ini --all-particles --pmp s/p.pmp").status, 0);
  }
};

}  // namespace pelora::test
