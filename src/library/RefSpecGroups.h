// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Material groups: references with byte-equal group names join the group of the
// first of them, groups numbered in order of their first member.
#include <vector>

#include "core/Records.h"

namespace pelora {

// Sets GroupIndex of every reference (0 for references without a group) and returns the
// groups, each with its members in library order and the colour of its first member.
std::vector<RefSpecGroupType> BuildRefSpecGroups(std::vector<RefSpecType>& refs);

}  // namespace pelora
