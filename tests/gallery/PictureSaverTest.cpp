// Saving off the frame: the worker writes while the frame goes on, one save at a time, the result
// told on the frame that polls, and a saver that goes away waits for the save it is making.
#include "gallery/PictureSaver.h"

#include "Harness.h"
#include "TempHome.h"
#include "gallery/Gallery.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"

#include <condition_variable>
#include <mutex>

using game::Gallery;
using game::PictureSaver;
using testing_support::TempHome;
namespace fs = std::filesystem;

namespace {

// Holds the worker at its first write until the test lets it go (the write seam is asked on the
// worker's thread before anything is written).
class WriteGate {
public:
    WriteGate() {
        platform::SetWriteFaultForTests([this](const std::string&) {
            std::unique_lock lock(mutex_);
            reached_ = true;
            changed_.notify_all();
            changed_.wait(lock, [this] { return open_; });
            return error_;
        });
    }
    ~WriteGate() { platform::SetWriteFaultForTests(nullptr); }
    void WaitUntilReached() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return reached_; });
    }
    void Open(int error = 0) {
        std::lock_guard lock(mutex_);
        open_ = true;
        error_ = error;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool reached_ = false;
    bool open_ = false;
    int error_ = 0;
};

class PictureSaverTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(home.ok());
        PictureSaver::waitForResult = false;
        Gallery::clock = [this] { return std::time_t(1800000000) + seconds; };
    }
    void TearDown() override {
        PictureSaver::waitForResult = true;
        Gallery::clock = nullptr;
        EngineTest::TearDown();
    }
    static platform::RgbaImage Sheet() {
        platform::RgbaImage image;
        image.width = 320;
        image.height = 180;
        image.pixels.assign(std::size_t(image.width) * image.height * 4, 200);
        return image;
    }
    PictureSaver::Done Count() {
        return [this](bool saved) { told.push_back(saved); };
    }
    std::vector<std::string> Pictures() const {
        return TempHome::FilesIn(home.root() / "Pictures" / Gallery::kFolderName);
    }
    std::vector<std::string> Data() const {
        return TempHome::FilesIn(home.root() / ".local/share/fairytale/gallery");
    }

    TempHome home;
    int seconds = 0;
    std::vector<bool> told;
    const std::string record = "{\"format\": 1}\n";
};

} // namespace

TEST_F(PictureSaverTest, TheFrameGoesOnWhileTheWorkerWritesAndHearsTheResultWhenItPolls) {
    WriteGate gate;
    PictureSaver saver;
    ASSERT_TRUE(saver.Start(Sheet(), record, Count()));
    gate.WaitUntilReached();
    // The worker is held at its first write: the frame polls and hears nothing yet.
    EXPECT_TRUE(saver.busy());
    saver.Poll();
    EXPECT_TRUE(told.empty());
    // A second tap meanwhile is refused, and its callback is never called.
    platform::Log::ClearCapture();
    bool secondTold = false;
    EXPECT_FALSE(saver.Start(Sheet(), record, [&](bool) { secondTold = true; }));
    EXPECT_FALSE(saver.ReadyForAnother());
    EXPECT_EQ(LogCount("Gallery: a picture is still being saved; this save is not started"), 2);
    // The clock moves on before the files are written: the name is the tap's time.
    seconds = 30;
    gate.Open();
    saver.Finish();
    EXPECT_FALSE(saver.busy());
    ASSERT_EQ(told, std::vector<bool>{true});
    EXPECT_FALSE(secondTold);
    const std::string name = Gallery::NameFor(std::time_t(1800000000), 1);
    EXPECT_EQ(Pictures(), std::vector<std::string>{name + ".png"});
    EXPECT_EQ(Data(), (std::vector<std::string>{name + ".json", name + ".thumb.png"}));
    EXPECT_TRUE(LogContains("Gallery: saved "));
    // Told once: later polls say nothing more, and the next save starts.
    saver.Poll();
    EXPECT_EQ(told.size(), 1u);
    EXPECT_TRUE(saver.ReadyForAnother());
    ASSERT_TRUE(saver.Start(Sheet(), std::nullopt, Count()));
    saver.Finish();
    EXPECT_EQ(told, (std::vector<bool>{true, true}));
    EXPECT_EQ(Pictures().size(), 2u);
}

TEST_F(PictureSaverTest, AFailedWriteIsToldAsNotSavedAndLeavesNothing) {
    WriteGate gate;
    PictureSaver saver;
    ASSERT_TRUE(saver.Start(Sheet(), record, Count()));
    gate.WaitUntilReached();
    gate.Open(ENOSPC);
    saver.Finish();
    EXPECT_EQ(told, std::vector<bool>{false});
    EXPECT_TRUE(LogContains("Gallery: the picture could not be saved: "));
    EXPECT_TRUE(Pictures().empty());
    EXPECT_TRUE(Data().empty());
}

TEST_F(PictureSaverTest, ASaverThatGoesAwayWaitsForItsSaveAndTellsNobody) {
    {
        WriteGate gate;
        PictureSaver saver;
        ASSERT_TRUE(saver.Start(Sheet(), record, Count()));
        gate.WaitUntilReached();
        gate.Open();
        // Gone with the worker still writing (the stage left, the game quit).
    }
    EXPECT_TRUE(told.empty());
    const std::string name = Gallery::NameFor(std::time_t(1800000000), 1);
    EXPECT_EQ(Pictures(), std::vector<std::string>{name + ".png"})
        << "every file whole, no temporary one left";
    EXPECT_EQ(Data(), (std::vector<std::string>{name + ".json", name + ".thumb.png"}));
}

TEST_F(PictureSaverTest, RunsOfFixedStepsHearTheResultBeforeStartReturns) {
    PictureSaver::waitForResult = true;
    PictureSaver saver;
    ASSERT_TRUE(saver.Start(Sheet(), std::nullopt, Count()));
    EXPECT_EQ(told, std::vector<bool>{true});
    EXPECT_FALSE(saver.busy());
    EXPECT_EQ(Pictures().size(), 1u);
}
