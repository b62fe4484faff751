// The regions that cover the screen, in registration order, each with up to
// four drawable parts (framed window, list box, list view, message/buttons)
// that a full redraw paints again.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "toolkit/cell.h"

namespace qx::tk {

class OwnerMap;

// The key of a region: its id (also its place in front-to-back order; lower
// is in front) and its rectangle. Windows own one; the owner may change
// both and then rebuilds the owner map.
struct Region {
  std::uint8_t id = kFreeRegionId;
  Rect rect;
  static constexpr std::uint8_t kFreeRegionId = 255;
};

class Drawable {
 public:
  virtual ~Drawable() = default;
  virtual void Draw() = 0;
};

enum class PartSlot { kFrame = 0, kListBox = 1, kListView = 2, kMessage = 3 };

class RegionRegistry {
 public:
  struct Node {
    Region* key = nullptr;
    std::array<Drawable*, 4> parts{};
  };

  // Registering a key twice keeps its place.
  void Register(Region* key);
  void Unregister(Region* key);
  bool IsRegistered(const Region* key) const;
  // False when the key is not registered.
  bool Attach(const Region* key, PartSlot slot, Drawable* part);
  // Removes `part` wherever it is attached.
  void Detach(const Drawable* part);

  // Lowers the owner map to every region's id over its rectangle.
  void MarkOwners(OwnerMap& map) const;
  // Draws every part of every region in registration order.
  void DrawAll() const;
  // The region in front at (x, y), or nullptr.
  const Region* TopAt(int x, int y) const;

  const std::vector<Node>& Nodes() const { return nodes_; }

 private:
  Node* Find(const Region* key);
  std::vector<Node> nodes_;
};

}  // namespace qx::tk
