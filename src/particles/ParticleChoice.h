// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "What to show" of the MP map and "What to report" of the particle table:
// index 0 microplastic particles only, 1 all particles.
namespace pelora {

enum class ParticleChoice { OnlyMP = 0, AllParticles = 1 };

}  // namespace pelora
