// The game's object lists: append at the end, remove a given object, walk in
// insertion order. A walk survives the visited entry removing itself, and the
// entry stays alive until its visit returns even if the list held the last
// reference to it.
#pragma once

#include <algorithm>
#include <list>
#include <memory>

namespace vs {

template <class T>
class OrderedList {
 public:
  void Append(std::shared_ptr<T> obj) { items_.push_back(std::move(obj)); }

  void Remove(const T* obj) {
    auto it = std::find_if(items_.begin(), items_.end(),
                           [obj](const std::shared_ptr<T>& p) { return p.get() == obj; });
    if (it != items_.end()) items_.erase(it);
  }

  bool Contains(const T* obj) const {
    return std::any_of(items_.begin(), items_.end(),
                       [obj](const std::shared_ptr<T>& p) { return p.get() == obj; });
  }

  // Calls fn(T&) for every entry in order. fn may remove the entry it is given.
  template <class Fn>
  void ForEach(Fn&& fn) {
    for (auto it = items_.begin(); it != items_.end();) {
      std::shared_ptr<T> keep = *it;
      ++it;
      fn(*keep);
    }
  }

  // True as soon as pred holds for one entry; stops there.
  template <class Pred>
  bool Any(Pred&& pred) const {
    return std::any_of(items_.begin(), items_.end(),
                       [&pred](const std::shared_ptr<T>& p) { return pred(*p); });
  }

  void Clear() { items_.clear(); }
  bool Empty() const { return items_.empty(); }
  std::size_t Size() const { return items_.size(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::list<std::shared_ptr<T>> items_;
};

}  // namespace vs
