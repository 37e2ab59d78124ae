// An open-addressing map of addresses or ints: no allocation on a hit.
#ifndef TAVIK4R_MODEL_FLATMAP_H
#define TAVIK4R_MODEL_FLATMAP_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tavik {

template <typename K, typename V>
class FlatMap {
 public:
  // With no entries the slot vector may still be empty and mask zero, so probing is skipped.
  V* find(K key) {
    if (count == 0) return nullptr;
    Slot& slot = probe(key);
    return slot.used ? &slot.value : nullptr;
  }

  void insert(K key, const V& value) {
    // At most half the slots are ever used, so probe always reaches an empty slot: the first
    // insert makes 64 slots, and the 33rd key doubles them to 128.
    if ((count + 1) * 2 > slots.size()) grow();
    Slot& slot = probe(key);
    if (!slot.used) ++count;
    slot = Slot{key, value, true};
  }

  void clear() {
    slots.clear();
    count = 0;
    mask = 0;
  }

 private:
  struct Slot {
    K key{};
    V value{};
    bool used = false;
  };

  static std::uint64_t bits(const void* key) {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
  }
  static std::uint64_t bits(int key) {
    return static_cast<std::uint64_t>(static_cast<unsigned int>(key));
  }

  // The key's slot, or the empty one where it would go.
  Slot& probe(K key) {
    std::uint64_t h = bits(key) * 0x9E3779B97F4A7C15ull;
    // The size is 64 times a power of two, so masking the product's upper bits gives an index in
    // range.
    std::size_t i = static_cast<std::size_t>(h >> 32) & mask;
    while (slots[i].used && slots[i].key != key) i = (i + 1) & mask;
    return slots[i];
  }

  void grow() {
    std::vector<Slot> old(slots.empty() ? 64 : slots.size() * 2);
    old.swap(slots);
    mask = slots.size() - 1;
    // Reinserting recounts the used slots into the doubled table.
    count = 0;
    for (const Slot& slot : old)
      if (slot.used) insert(slot.key, slot.value);
  }

  std::vector<Slot> slots;
  std::size_t count = 0;
  std::size_t mask = 0;
};

}  // namespace Tavik

#endif
