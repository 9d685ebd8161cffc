#pragma once

#include "platform/render/RenderDevice.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace testing_support {

// A fresh off-screen render device of W x H pixels for every test, with no display needed.
template <int W, int H> class HeadlessDeviceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 1); }
    void SetUp() override {
        std::string error;
        device = platform::RenderDevice::CreateHeadless(W, H, error);
        ASSERT_TRUE(device) << error;
    }
    std::unique_ptr<platform::RenderDevice> device;
};

} // namespace testing_support
