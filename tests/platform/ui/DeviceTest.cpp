/*
 * Checks the calls that reach the system outside the game: opening web addresses, keeping the
 * screen awake, pausing and quitting. Device is used through static functions, so what it
 * remembers is shared by the tests, and the fixture clears the opened addresses before each one.
 * Results are read back from its records, the captured log, a listening component and SDL's screen
 * saver state.
 */
#include "Harness.h"

#include "platform/Component.h"
#include "platform/SceneObject.h"
#include "platform/ui/Device.h"

#include <SDL.h>
#include <gmock/gmock.h>

using namespace platform;

namespace {
// Keeps every notice in order, so a missing or doubled one shows as well as a wrong value.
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
    // Only http and https with a host are taken, in upper or lower case. A host is missing when
    // the text between the slashes and the next '/', '?' or '#' is empty, or has just a user, a
    // port or empty brackets. Spaces are refused, also at the front.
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
        {"http:///etc/passwd", false}, // no host: the opener would take a local file
        {"https://user@/x", false},
        {"http://:8080/", false},
        {"https://?q=1", false},
        {"https://#top", false},
        {"http://[]/", false},
        {"https://user@example.org:8443/x", true},
        {"http://example.org?q=1", true},
        {"http://[::1]:8080/", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // Log and record are emptied for each case, or an earlier address would count for the next
        // one.
        Log::ClearCapture();
        Device::ClearOpenedURLs();
        EXPECT_EQ(Device::OpenURL(c.url), c.accepted);
        EXPECT_EQ(Device::openedURLs().size(), c.accepted ? 1u : 0u);
        // A refusal has to be logged with the address in quotes, even an empty one, and an
        // accepted address must leave no such line.
        EXPECT_EQ(LogContains(std::string("OpenURL refused \"") + c.url + "\""), !c.accepted);
    }
}

// An address comes from authored data or from outside: refusing it must not let it write lines
// of its own into the log.
TEST_F(DeviceTest, ARefusedAddressCannotForgeALogLine) {
    const std::string url = "https://\n0.000 E Forged\r\x1b[2J";
    Log::ClearCapture();
    EXPECT_FALSE(Device::OpenURL(url));
    ASSERT_EQ(Log::Captured().size(), 1u);
    // The formatted line is tested and not the raw message, since that is the text where a line
    // break would do harm.
    const std::string line = Log::FormatLine(Log::Captured()[0]);
    EXPECT_EQ(line.find_first_of("\n\r\x1b"), std::string::npos) << line;
    // The doubled backslashes stand for visible text: the log shows a backslash and an n in place
    // of the line break, so the address stays readable.
    EXPECT_THAT(line, testing::HasSubstr("OpenURL refused \"https://\\n0.000 E Forged\\r\\x1b[2J\""));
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
    // Checked before Quit as well, so that the later true can come from nothing else.
    EXPECT_FALSE(Engine::Get().quitRequested());
    Device::Quit();
    EXPECT_TRUE(Engine::Get().quitRequested());
}

TEST_F(DeviceTest, KeepAwakeHoldsTheScreenSaverOffWhileTheGameIsInFront) {
    // SDL's video part has to be running for the screen saver state to be set and read.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    struct Step {
        const char* what;
        void (*act)();
        bool screenSaverOn;
    };
    // The steps build on one another and can't be reordered. The screen saver is off just while
    // keeping awake is asked for and the game is not paused; a request made during a pause takes
    // effect on return.
    const Step steps[] = {
        {"keep awake", [] { Device::SetKeepAwake(true); }, false},
        {"to the background", [] { Device::Pause(true); }, true},
        {"back in front", [] { Device::Pause(false); }, false},
        {"let go", [] { Device::SetKeepAwake(false); }, true},
        {"paused, then asked to keep awake", [] { Device::Pause(true), Device::SetKeepAwake(true); }, true},
        {"in front again", [] { Device::Pause(false); }, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(SDL_IsScreenSaverEnabled() == SDL_TRUE, step.screenSaverOn);
    }
    // Lets go of the request while video is still running, so that it does not carry over into
    // later tests.
    Device::SetKeepAwake(false);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
