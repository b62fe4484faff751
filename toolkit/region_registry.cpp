/*
 * Keeps a list of screen regions and the parts attached to them, and uses it to lower the owner
 * map, repaint the parts and find the region under a point. It stores plain pointers and deletes
 * nothing, so keys must be unregistered and parts detached before they are destroyed. Register has
 * to come before Attach.
 */
#include "toolkit/region_registry.h"

#include <algorithm>

#include "toolkit/owner_map.h"

namespace qx::tk {

RegionRegistry::Node* RegionRegistry::Find(const Region* key) {
  for (Node& n : nodes_)
    if (n.key == key) return &n;
  return nullptr;
}

void RegionRegistry::Register(Region* key) {
  if (key == nullptr || Find(key) != nullptr) return;
  nodes_.push_back({key, {}});
}

void RegionRegistry::Unregister(Region* key) {
  std::erase_if(nodes_, [key](const Node& n) { return n.key == key; });
}

bool RegionRegistry::IsRegistered(const Region* key) const {
  return std::any_of(nodes_.begin(), nodes_.end(), [key](const Node& n) { return n.key == key; });
}

bool RegionRegistry::Attach(const Region* key, PartSlot slot, Drawable* part) {
  Node* n = Find(key);
  if (n == nullptr) return false;
  n->parts[static_cast<int>(slot)] = part;
  return true;
}

void RegionRegistry::Detach(const Drawable* part) {
  for (Node& n : nodes_)
    for (Drawable*& p : n.parts)
      if (p == part) p = nullptr;
}

// Ids can only go down here, so the map must be filled with free cells first if old owners are to
// disappear.
void RegionRegistry::MarkOwners(OwnerMap& map) const {
  for (const Node& n : nodes_) map.Lower(n.key->rect, n.key->id);
}

void RegionRegistry::DrawAll() const {
  // A part may close windows while drawing; walk a copy.
  const std::vector<Node> nodes = nodes_;
  for (const Node& n : nodes)
    for (Drawable* p : n.parts)
      if (p != nullptr) p->Draw();
}

const Region* RegionRegistry::TopAt(int x, int y) const {
  const Region* best = nullptr;
  // The strict comparison lets the region registered first win when ids are equal.
  for (const Node& n : nodes_)
    if (n.key->rect.Contains(x, y) && (best == nullptr || n.key->id < best->id)) best = n.key;
  return best;
}

}  // namespace qx::tk
