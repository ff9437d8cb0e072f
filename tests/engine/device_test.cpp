#include <gtest/gtest.h>

#include "engine/device.h"

using engine::Device;

TEST(Device, ANewScreenSizeResetsTheSafeAreaToTheWholeScreen) {
  Device::setSafeArea({44, 0, 1876, 1080});
  EXPECT_EQ(Device::safeArea(), (engine::SafeArea{44, 0, 1876, 1080}));
  Device::setScreenSize(1280, 720);
  EXPECT_EQ(Device::screenWidth(), 1280);
  EXPECT_EQ(Device::screenHeight(), 720);
  EXPECT_EQ(Device::safeArea(), (engine::SafeArea{0, 0, 1280, 720}));
}

TEST(Device, RequestsToTheDeviceAreRecorded) {
  EXPECT_EQ(Device::vibrationCount(), 0);
  Device::vibrate();
  Device::vibrate();
  EXPECT_EQ(Device::vibrationCount(), 2);
  EXPECT_FALSE(Device::neverSleep());
  Device::setNeverSleep(true);
  EXPECT_TRUE(Device::neverSleep());
}
