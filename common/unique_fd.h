// A file descriptor owned by one scope and closed when it ends, whatever path
// leaves it, so that no early return leaks one. The INI layer, the atomic
// files and the console's reading of the return file all hold theirs so.
#pragma once

#include <utility>

#include "common/system/system.h"

class UniqueFd {
  public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd() { close(); }
    UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) {
            close();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now; false when close itself failed, which is where a delayed
    // write error of some file systems shows.
    bool close() noexcept {
        if (fd_ < 0) return true;
        const bool closed = sys::close(fd_);
        fd_ = -1;
        return closed;
    }

  private:
    int fd_ = -1;
};
