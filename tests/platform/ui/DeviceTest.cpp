#include "Harness.h"

#include "platform/Component.h"
#include "platform/SceneObject.h"
#include "platform/ui/Device.h"

using namespace platform;

namespace {
class PauseListener : public Component {
public:
    std::vector<bool> heard;
    void OnPause(bool paused) override { heard.push_back(paused); }
};
} // namespace

class DeviceTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Device::ClearOpenedURLs();
    }
};

TEST_F(DeviceTest, OpenURLTakesOnlyWebAddresses) {
    struct Case {
        const char* url;
        bool accepted;
    };
    const Case cases[] = {
        {"https://example.org/privacy", true},
        {"http://example.org", true},
        {"HTTPS://Example.org/a?b=c&d=$(id)", true}, // one argument, never a shell: safe as it is
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https://example.org/a b", false},
        {"", false},
        {"ftp://example.org", false},
        {" http://example.org", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        Log::ClearCapture();
        Device::ClearOpenedURLs();
        EXPECT_EQ(Device::OpenURL(c.url), c.accepted);
        EXPECT_EQ(Device::openedURLs().size(), c.accepted ? 1u : 0u);
        EXPECT_EQ(LogContains(std::string("OpenURL refused \"") + c.url + "\""), !c.accepted);
    }
}

TEST_F(DeviceTest, IdentityKeepAwakePauseAndQuit) {
    EXPECT_EQ(Device::packageIdentifier(), FAIRYTALE_PACKAGE_ID);
    EXPECT_FALSE(Device::packageIdentifier().empty());
    Device::SetKeepAwake(true);
    EXPECT_TRUE(Device::keepAwake());
    Device::SetKeepAwake(false);
    EXPECT_FALSE(Device::keepAwake());

    auto* listener = SceneObject::Create("Listener")->AddComponent<PauseListener>();
    Device::Pause(true);
    Device::Pause(false);
    EXPECT_EQ(listener->heard, (std::vector<bool>{true, false}));
    EXPECT_FALSE(Engine::Get().quitRequested());
    Device::Quit();
    EXPECT_TRUE(Engine::Get().quitRequested());
}
