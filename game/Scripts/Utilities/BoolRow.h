#pragma once
// One row of a floor grid: entry x is the cell in column x.

#include <vector>

class BoolRow {
  public:
    std::vector<bool> row;
};
