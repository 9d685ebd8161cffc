#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::function<int(const std::string&)>& Fault() {
    static std::function<int(const std::string&)> fault;
    return fault;
}

bool WriteAll(int fd, std::string_view bytes) {
    for (size_t written = 0; written < bytes.size();) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

void SetWriteFaultForTests(std::function<int(const std::string& target)> fault) {
    Fault() = std::move(fault);
}

bool RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the flag: look first (a race here needs a second writer of the name).
    struct stat st;
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool SyncFolder(const std::string& folder) {
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return false;
    bool ok = ::fsync(dir) == 0;
    ::close(dir);
    return ok;
}

AtomicWrite WriteFileAtomically(const std::string& target, std::string_view bytes, bool replace, int& error) {
    error = 0;
    if (Fault()) {
        if (int injected = Fault()(target)) {
            error = injected;
            return AtomicWrite::Failed;
        }
    }
    std::string temp = target + kAtomicTempSuffix;
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return AtomicWrite::Failed;
    }
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    if (!ok) error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok) {
        ok = replace ? std::rename(temp.c_str(), target.c_str()) == 0 : RenameNoReplace(temp, target);
        if (!ok) error = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return error == EEXIST && !replace ? AtomicWrite::Exists : AtomicWrite::Failed;
    }
    const std::string folder = std::filesystem::path(target).parent_path().string();
    return SyncFolder(folder) ? AtomicWrite::Written : AtomicWrite::WrittenNotFlushed;
}

} // namespace platform
