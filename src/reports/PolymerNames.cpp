// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/PolymerNames.h"

#include <array>
#include <utility>

#include "core/NumberFormat.h"

namespace pelora {

namespace {

// Short names (lower case) and the full names of the polymers met in microplastics work. The
// density variants of polyethylene are one polymer to the portal.
constexpr std::array<std::pair<const char*, const char*>, 34> kNames{{
    {"pe", "Polyethylene"},
    {"ldpe", "Polyethylene"},
    {"lldpe", "Polyethylene"},
    {"hdpe", "Polyethylene"},
    {"pp", "Polypropylene"},
    {"ps", "Polystyrene"},
    {"eps", "Polystyrene"},
    {"pet", "Polyethylene terephthalate"},
    {"pes", "Polyester"},
    {"pa", "Polyamide"},
    {"nylon", "Polyamide"},
    {"pvc", "Polyvinyl chloride"},
    {"pmma", "Poly(methyl methacrylate)"},
    {"pc", "Polycarbonate"},
    {"pu", "Polyurethane"},
    {"pur", "Polyurethane"},
    {"abs", "Acrylonitrile butadiene styrene"},
    {"san", "Styrene acrylonitrile"},
    {"ptfe", "Polytetrafluoroethylene"},
    {"eva", "Ethylene vinyl acetate"},
    {"pla", "Polylactic acid"},
    {"pan", "Polyacrylonitrile"},
    {"pva", "Polyvinyl alcohol"},
    {"pvac", "Polyvinyl acetate"},
    {"pom", "Polyoxymethylene"},
    {"pbt", "Polybutylene terephthalate"},
    {"pi", "Polyimide"},
    {"peek", "Polyether ether ketone"},
    {"pvdf", "Polyvinylidene fluoride"},
    {"pdms", "Polydimethylsiloxane"},
    {"sbr", "Styrene butadiene rubber"},
    {"cellulose", "Cellulose"},
    {"cellulose acetate", "Cellulose acetate"},
    {"ca", "Cellulose acetate"},
}};

}  // namespace

std::string PolymerFullName(const std::string& groupOrHeading) {
  const std::string name = Trim(groupOrHeading);
  const std::string key = ToLower(name);
  for (const auto& [shortName, full] : kNames)
    if (key == shortName) return full;
  return {};
}

}  // namespace pelora
