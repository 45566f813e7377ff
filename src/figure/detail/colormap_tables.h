#pragma once
#include <array>

namespace figure::detail {

// Published colour map tables, carried as data of the program.
extern const std::array<std::array<double, 3>, 256> VIRIDIS_RGB;

}  // namespace figure::detail
