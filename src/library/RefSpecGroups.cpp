// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/RefSpecGroups.h"

namespace pelora {

std::vector<RefSpecGroupType> BuildRefSpecGroups(std::vector<RefSpecType>& refs) {
  std::vector<RefSpecGroupType> groups;
  std::vector<bool> assigned(refs.size(), false);
  for (auto& ref : refs)
    if (ref.Group.empty()) ref.GroupIndex = 0;
  for (std::size_t i = 0; i < refs.size(); ++i) {
    if (assigned[i] || refs[i].Group.empty()) continue;
    RefSpecGroupType g;
    g.Group = refs[i].Group;
    g.c = refs[i].c;
    g.ShowIt = true;
    auto index = static_cast<std::uint16_t>(groups.size());
    for (std::size_t j = i; j < refs.size(); ++j) {
      if (assigned[j] || refs[j].Group != g.Group) continue;
      g.RefIndex.push_back(static_cast<std::uint32_t>(j));
      refs[j].GroupIndex = index;
      assigned[j] = true;
    }
    groups.push_back(std::move(g));
  }
  return groups;
}

}  // namespace pelora
