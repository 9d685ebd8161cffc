#include "gallery/PictureSaver.h"

#include "gallery/Gallery.h"
#include "platform/Log.h"

namespace game {

PictureSaver::~PictureSaver() {
    // Whoever asked is going away: the files are finished, nobody is told.
    if (worker_.joinable()) worker_.join();
}

bool PictureSaver::ReadyForAnother() const {
    if (!busy()) return true;
    platform::Log::Info("Gallery: a picture is still being saved; this save is not started");
    return false;
}

bool PictureSaver::Start(platform::RgbaImage picture, std::optional<std::string> record, Done done) {
    if (!ReadyForAnother()) return false;
    done_ = std::move(done);
    finished_.store(false, std::memory_order_relaxed);
    // The name is of the tap's time, read here, not whenever the worker gets to it.
    const std::time_t when = Gallery::Now();
    auto save = [this, picture = std::move(picture), record = std::move(record), when] {
        saved_ = Gallery::Save(picture, record ? &*record : nullptr, when).has_value();
        finished_.store(true, std::memory_order_release);
    };
#ifdef __EMSCRIPTEN__
    // The browser build has no threads (starting one would abort the page): the files are made
    // on this frame, and told at once.
    save();
    Tell();
#else
    worker_ = std::thread(std::move(save));
    if (waitForResult) Finish();
#endif
    return true;
}

void PictureSaver::Poll() {
    if (worker_.joinable() && finished_.load(std::memory_order_acquire)) Report();
}

void PictureSaver::Finish() {
    if (worker_.joinable()) Report();
}

void PictureSaver::Report() {
    worker_.join();
    Tell();
}

void PictureSaver::Tell() {
    Done done = std::move(done_);
    done_ = nullptr;
    if (done) done(saved_);
}

} // namespace game
