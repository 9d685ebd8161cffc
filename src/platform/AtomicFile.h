#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Writing a file whole or not at all: the bytes go to a temporary file of its own beside the
// target ("<target>.tmp." and six characters, created afresh, never through a link planted in
// its place), are flushed to disk and renamed over the target; the folder is flushed after. A
// crash leaves the old file or the new one, never half of one.
enum class AtomicWrite {
    Written,           // in place and flushed to disk, folder included
    WrittenNotFlushed, // in place, but the folder could not be flushed (a crash might lose it)
    Exists,            // with `replace` off: the target exists and was left alone; nothing written
    Failed,            // nothing changed; `error` holds the system's errno
};

// Writes `bytes` to `target`. With `replace` off an existing target is never touched (a name
// that is taken stays its owner's). `error` receives errno when the result is Failed or Exists.
AtomicWrite WriteFileAtomically(const std::string& target, std::string_view bytes, bool replace, int& error);

// The suffix of the temporary files: mkostemp's pattern after the target's name.
inline constexpr const char* kAtomicTempSuffix = ".tmp.XXXXXX";

// Renames without replacing anything already there; false with errno set otherwise.
bool RenameNoReplace(const std::string& from, const std::string& to);

// Flushes a folder's entries to disk (after a rename into it); false when it cannot be.
bool SyncFolder(const std::string& folder);

// A seam for tests of full disks and read-only folders: while set, every write asks it first
// with the target's path; a non-zero answer is the errno that write fails with (before anything
// is written). Empty: writes go to the disk as they are.
void SetWriteFaultForTests(std::function<int(const std::string& target)> fault);

} // namespace platform
