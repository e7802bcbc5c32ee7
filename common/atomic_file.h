// Files replaced whole or not at all: written under a temporary name beside
// the destination and renamed over it only when complete, so that no reader
// ever finds half a file under the name it asked for, and a crash leaves the
// old file or the new one. FISCALVE32.ini, the printer's Status.txt and
// Retorno.txt, and the audit-roll downloads and conversions are all written
// this way; each says how durable it must be.
//
// Temporary names are "<destination>.tmp.<process id>.<n>", so that whoever
// finds one left behind can tell whether its writer is still alive.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/unique_fd.h"

namespace atomic_file {

enum class Durability {
    // Renamed as soon as written: a file rewritten at every call, whose loss
    // in a power cut costs nothing (Status.txt).
    None,
    // The content reaches the disk before the rename, and the rename before
    // commit() answers: a file someone relies on after a crash.
    Synced,
};

// A name beside `path` for a file being written: "<path>.tmp.<pid>.<n>".
std::string temporaryName(const std::string& path);

// The process that wrote a temporary file named by temporaryName(), from its
// file name, maybe followed by a suffix SQLite adds ("-wal", "-shm",
// "-journal"); 0 for any other name.
pid_t writerOfTemporary(std::string_view fileName);

// Every byte or false; retries what a signal interrupted.
bool writeAll(int fd, std::string_view data);
// The same at an offset, whatever the descriptor's position; a write that
// takes no byte fails with ENOSPC.
bool writeAllAt(int fd, std::string_view data, int64_t offset);

// Flushes a file, or a directory's entries, to the disk.
bool syncPath(const std::string& path);

class Writer {
  public:
    // Creates the temporary file at once (never over an existing one);
    // `mode` is filtered by the umask as for any new file.
    explicit Writer(std::string destination, Durability durability = Durability::Synced, mode_t mode = 0644);
    // Drops the temporary file unless it was committed.
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    bool isOpen() const { return fd_.valid(); }
    // The open temporary file, for its owner and permissions before the content.
    int fd() const { return fd_.get(); }
    const std::string& temporaryPath() const { return temporary_; }

    // Buffered: a long file costs the same memory as a short one.
    void write(std::string_view data);

    // Flushes, syncs as the durability asks, and renames. `beforeRename` sees
    // the complete temporary file just before it takes the destination's name.
    bool commit(const std::function<void(const std::string&)>& beforeRename = {});

    // Where a failed writer failed, and errno there.
    enum class Failure { None, Create, Write, Rename };
    Failure failure() const { return failure_; }
    int error() const { return error_; }

  private:
    std::string destination_;
    std::string temporary_;
    Durability durability_;
    UniqueFd fd_;
    std::string buffer_;
    Failure failure_ = Failure::None;
    int error_ = 0;

    void flush();
    void fail(Failure failure);
    void discard() noexcept;
};

// The whole content in one go.
bool replace(const std::string& path, std::string_view content, Durability durability);

}  // namespace atomic_file
