#pragma once

#include "platform/render/RgbaImage.h"

#include <atomic>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace game {

// Saves pictures off the frame. The frame hands over the pixels it has read back (and the record,
// for a studio picture); a worker thread makes the PNG and the thumbnail and writes the files
// (Gallery::Save, all or nothing); the frame hears how it went when it polls, and tells whoever
// asked. One save at a time: a save asked for while one is being made is refused with a log line
// (the child taps again once the message shows). Destroying the saver waits for a save being made,
// so leaving the stage or quitting never stops one half way.
//
// Threading: the worker only touches the picture and the record it was given, the files and the
// log (which takes lines from any thread); everything else, the callback included, stays on the
// thread that starts and polls.
class PictureSaver {
public:
    // Called on the polling thread with whether the picture was saved.
    using Done = std::function<void(bool saved)>;

    // Whether Start waits for the worker and reports before it returns. Runs whose frames follow a
    // fixed step (tests, scripted plays) do, so they play the same every time; the game whose
    // frames follow the clock turns it off, and the save tap's frame only hands the picture over.
    static inline bool waitForResult = true;

    PictureSaver() = default;
    PictureSaver(const PictureSaver&) = delete;
    PictureSaver& operator=(const PictureSaver&) = delete;
    ~PictureSaver();

    // Starts saving `picture` (with `record`, a studio picture's reopen data). False, with a log
    // line and no call of `done`, while another save is being made.
    bool Start(platform::RgbaImage picture, std::optional<std::string> record, Done done);
    // Each frame: when the save being made is finished, tells its `done`.
    void Poll();
    // Waits for the save being made, if any, and tells its `done`.
    void Finish();
    bool busy() const { return worker_.joinable(); }
    // Whether a save can start now: false, with the refusal's log line, while one is being made
    // (a caller asks before it reads the picture back, for nothing).
    bool ReadyForAnother() const;

private:
    void Report(); // joins the finished worker, then tells
    void Tell();   // calls the callback once with the result

    std::thread worker_;
    std::atomic<bool> finished_{false};
    bool saved_ = false; // the worker's result, read after the join
    Done done_;
};

} // namespace game
