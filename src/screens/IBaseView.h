#pragma once

namespace salvo {

// What ViewManager asks of every screen.
class IBaseView {
 public:
  virtual ~IBaseView() = default;
  virtual void Open() = 0;
  virtual void Close() = 0;
};

}  // namespace salvo
