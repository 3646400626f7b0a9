#pragma once
// A column that grows by fixed blocks as rows arrive: no reallocation, so
// while growing it holds its values once plus at most one block.

#include <cstddef>
#include <memory>
#include <vector>

namespace velmora {

template <class T>
class TGrowingColumnOf {
 public:
  void Append(T value) {
    if (fill_ == kBlockSize) {
      blocks_.emplace_back(new T[kBlockSize]);
      fill_ = 0;
    }
    blocks_.back()[fill_++] = value;
  }
  std::size_t Size() const { return blocks_.empty() ? 0 : (blocks_.size() - 1) * kBlockSize + fill_; }
  // Appends the Size() values to `out`, freeing each block once copied.
  void MoveTo(std::vector<T>& out) {
    out.reserve(out.size() + Size());
    for (std::size_t b = 0; b < blocks_.size(); ++b) {
      const std::size_t count = b + 1 == blocks_.size() ? fill_ : kBlockSize;
      out.insert(out.end(), blocks_[b].get(), blocks_[b].get() + count);
      blocks_[b].reset();
    }
    blocks_.clear();
    fill_ = kBlockSize;
  }

 private:
  static constexpr std::size_t kBlockSize = 8192;
  std::vector<std::unique_ptr<T[]>> blocks_;
  std::size_t fill_ = kBlockSize;
};
using TGrowingColumn = TGrowingColumnOf<double>;

// The column's values as a vector, the column left empty.
template <class T>
std::vector<T> Taken(TGrowingColumnOf<T>& column) {
  std::vector<T> values;
  column.MoveTo(values);
  return values;
}

}  // namespace velmora
