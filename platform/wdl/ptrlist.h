#pragma once
// List of pointers. It owns nothing unless a call is asked to delete (wantDelete).

#include <algorithm>
#include <vector>

template <class T>
class WDL_PtrList
{
public:
  WDL_PtrList() = default;
  WDL_PtrList(const WDL_PtrList&) = delete;
  WDL_PtrList& operator=(const WDL_PtrList&) = delete;

  T* Add(T* item)
  {
    mItems.push_back(item);
    return item;
  }

  T* Insert(int index, T* item)
  {
    index = std::clamp(index, 0, GetSize());
    mItems.insert(mItems.begin() + index, item);
    return item;
  }

  // Null when index is out of range.
  T* Get(int index) const { return index >= 0 && index < GetSize() ? mItems[static_cast<size_t>(index)] : nullptr; }
  int GetSize() const { return static_cast<int>(mItems.size()); }
  int Find(const T* item) const
  {
    const auto it = std::find(mItems.begin(), mItems.end(), item);
    return it == mItems.end() ? -1 : static_cast<int>(it - mItems.begin());
  }

  void Delete(int index, bool wantDelete = false)
  {
    if (index < 0 || index >= GetSize())
      return;
    T* item = mItems[static_cast<size_t>(index)];
    mItems.erase(mItems.begin() + index);
    if (wantDelete)
      delete item;
  }

  void DeletePtr(const T* item, bool wantDelete = false) { Delete(Find(item), wantDelete); }

  // Deletes from the back, so items are destroyed in reverse order of adding.
  void Empty(bool wantDelete = false)
  {
    while (!mItems.empty())
    {
      T* item = mItems.back();
      mItems.pop_back();
      if (wantDelete)
        delete item;
    }
  }

private:
  std::vector<T*> mItems;
};
