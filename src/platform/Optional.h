#pragma once

#include <optional>

// A nutrient value or sum that may be absent: absent differs from 0, is stored
// as a database null, shown as an empty cell and skipped by sums.
using OptDouble = std::optional<double>;
