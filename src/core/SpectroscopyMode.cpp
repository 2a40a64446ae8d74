// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SpectroscopyMode.h"

#include <cmath>

namespace pelora {

namespace {

enum class Rule { None, Same, PowNeg, PowNeg100, NegLog, TwoMinusLog, Times001, Times100 };

Rule RuleFor(const std::string& from, const std::string& to) {
  if (from == to) return Rule::Same;
  struct Row {
    const char* from;
    const char* to;
    Rule rule;
  };
  static const Row rows[] = {
      {"A", "T", Rule::PowNeg},        {"A", "%T", Rule::PowNeg100},
      {"T", "A", Rule::NegLog},        {"%T", "A", Rule::TwoMinusLog},
      {"%T", "T", Rule::Times001},     {"T", "%T", Rule::Times100},
      {"log(1/R)", "R", Rule::PowNeg}, {"log(1/R)", "%R", Rule::PowNeg100},
      {"R", "log(1/R)", Rule::NegLog}, {"%R", "log(1/R)", Rule::TwoMinusLog},
      {"%R", "R", Rule::Times001},     {"R", "%R", Rule::Times100},
  };
  for (const auto& r : rows)
    if (from == r.from && to == r.to) return r.rule;
  return Rule::None;
}

float Apply(float v, Rule rule, bool guarded) {
  switch (rule) {
    case Rule::None:
    case Rule::Same:
      return v;
    case Rule::PowNeg:
      return static_cast<float>(std::pow(10.0, -static_cast<double>(v)));
    case Rule::PowNeg100:
      return static_cast<float>(100.0 * std::pow(10.0, -static_cast<double>(v)));
    case Rule::NegLog:
      if (guarded && !(v > 0)) v = 1e-7f;
      return static_cast<float>(-std::log10(static_cast<double>(v)));
    case Rule::TwoMinusLog:
      if (guarded && !(v > 0)) v = 1e-7f;
      return static_cast<float>(2.0 - std::log10(static_cast<double>(v)));
    case Rule::Times001:
      return static_cast<float>(v * 0.01);
    case Rule::Times100:
      return static_cast<float>(v * 100.0);
  }
  return v;
}

}  // namespace

float ConvertValue(float v, const std::string& from, const std::string& to) {
  return Apply(v, RuleFor(from, to), false);
}
float ConvertValueGuarded(float v, const std::string& from, const std::string& to) {
  return Apply(v, RuleFor(from, to), true);
}
void ConvertValuesGuarded(float* v, std::size_t n, const std::string& from, const std::string& to) {
  Rule rule = RuleFor(from, to);
  if (rule == Rule::None || rule == Rule::Same) return;
  for (std::size_t k = 0; k < n; ++k) v[k] = Apply(v[k], rule, true);
}
bool ConversionKnown(const std::string& from, const std::string& to) {
  return RuleFor(from, to) != Rule::None;
}

}  // namespace pelora
