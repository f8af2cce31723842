#pragma once

#include "services/HouseAdNetwork.h"

namespace salvo {

// One banner request: the size asked for and where it goes. The size the network is given is
// always its adaptive one.
class BannerData {
 public:
  using Position = HouseAdNetwork::BannerPosition;
  using Size = HouseAdNetwork::BannerSize;

  BannerData(int width, int height, Position position)
      : _width(width), _height(height), _bannerPosition(position), _bannerSize(Size::Smart()) {}

  int Width() const { return _width; }
  int Height() const { return _height; }
  Position BannerPosition() const { return _bannerPosition; }
  Size BannerSize() const { return _bannerSize; }

 private:
  int _width;
  int _height;
  Position _bannerPosition;
  Size _bannerSize;
};

}  // namespace salvo
