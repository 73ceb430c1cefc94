#pragma once

#include <cstddef>
#include <vector>

namespace bombclear {

class Element;

// The board's cells, rows × columns; the cell at (i, j) has _X = i and _Y = j.
class ElementGrid {
 public:
  ElementGrid() = default;
  ElementGrid(int rows, int columns)
      : rows_(rows),
        columns_(columns),
        cells_(static_cast<size_t>(rows) * static_cast<size_t>(columns), nullptr) {}

  int rows() const { return rows_; }
  int columns() const { return columns_; }
  size_t size() const { return cells_.size(); }
  bool empty() const { return cells_.empty(); }
  bool Contains(int i, int j) const { return i >= 0 && j >= 0 && i < rows_ && j < columns_; }

  Element*& operator()(int i, int j) { return cells_[Index(i, j)]; }
  Element* operator()(int i, int j) const { return cells_[Index(i, j)]; }
  // Rows outer, columns inner: the order every walk of the board uses.
  const std::vector<Element*>& cells() const { return cells_; }

 private:
  size_t Index(int i, int j) const {
    return static_cast<size_t>(i) * static_cast<size_t>(columns_) + static_cast<size_t>(j);
  }

  int rows_ = 0;
  int columns_ = 0;
  std::vector<Element*> cells_;
};

}  // namespace bombclear
