#include "engine/render/ui_layers.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {
struct Layer {
  int handle;
  int order;
  UiLayers::Painter painter;
};
std::vector<Layer>& layers() {
  static std::vector<Layer> l;
  return l;
}
int gNext = 1;
}  // namespace

int UiLayers::add(int order, Painter painter) {
  auto& l = layers();
  const int handle = gNext++;
  Layer layer{handle, order, std::move(painter)};
  auto at = std::upper_bound(l.begin(), l.end(), order, [](int o, const Layer& x) { return o < x.order; });
  l.insert(at, std::move(layer));
  return handle;
}

void UiLayers::remove(int handle) {
  std::erase_if(layers(), [handle](const Layer& x) { return x.handle == handle; });
}

void UiLayers::paint(UiDrawList& list) {
  // A painter may add or remove layers (a widget enabling another): walk the handles as they
  // were and skip any layer removed on the way, so no painter of a dead object runs.
  std::vector<int> handles;
  handles.reserve(layers().size());
  for (const Layer& layer : layers()) handles.push_back(layer.handle);
  for (int h : handles) {
    auto& l = layers();
    auto it = std::find_if(l.begin(), l.end(), [h](const Layer& x) { return x.handle == h; });
    if (it == l.end() || !it->painter) continue;
    Painter painter = it->painter;  // the layer may be removed while it paints
    painter(list);
  }
}

std::size_t UiLayers::count() {
  return layers().size();
}

}  // namespace engine
