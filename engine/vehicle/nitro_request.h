#pragma once
// A boost on a car that the driver can ask for. The CarController passes its input's nitro request
// to every component of its object that implements this, whenever the request changes, so that a
// boost component never has to know who drives.
namespace engine {

class NitroRequest {
 public:
  virtual ~NitroRequest() = default;
  virtual void setNitroRequested(bool requested) = 0;
};

}  // namespace engine
