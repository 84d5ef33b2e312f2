#include "engine/render/graphics.h"

#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/render/recording_device.h"

namespace engine {
namespace {
// Until a window or a test installs a device, frames go nowhere and nothing is recorded.
std::shared_ptr<RenderDevice> quietDevice() {
  return std::make_shared<RecordingDevice>(false);
}

std::shared_ptr<RenderDevice>& current() {
  static std::shared_ptr<RenderDevice> device = quietDevice();
  return device;
}
}  // namespace

void Graphics::blit(const Texture& source, RenderTexture* destination, const Material& material, int pass) {
  if (pass < 0 || pass >= material.passCount()) {
    static std::set<std::string> warned;
    if (warned.insert(material.shaderName()).second) {
      log::error("Material '{}' has no pass {}", material.shaderName(), pass);
    }
    return;
  }
  current()->blit(source, destination, material, pass);
}

void Graphics::copy(const Texture& source, RenderTexture* destination) {
  static const Material copyMaterial("copy");
  blit(source, destination, copyMaterial, 0);
}

RenderDevice& Graphics::device() {
  return *current();
}

std::shared_ptr<RenderDevice> Graphics::devicePtr() {
  return current();
}

void Graphics::setDevice(std::shared_ptr<RenderDevice> device) {
  current() = device ? std::move(device) : quietDevice();
}

}  // namespace engine
