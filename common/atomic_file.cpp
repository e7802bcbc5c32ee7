/*
 * Replaces a file atomically. Content goes to a sibling named path.tmp.<pid>.<sequence>, which is
 * then renamed over the destination, with the file and its directory optionally synced. Writer
 * buffers writes into 64 KiB chunks and records only the first failure with its errno. commit
 * flushes, syncs, closes and renames, and any failure, or destruction without commit, removes the
 * temporary. writerOfTemporary reads such a name, including ones with a -wal, -shm or -journal
 * suffix, back to the pid of the process that wrote it.
 */
#include "common/atomic_file.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "common/system/system.h"

namespace atomic_file {
namespace {

constexpr std::size_t kBuffer = std::size_t{64} * 1024;

bool onlyDigits(std::string_view text) {
    // Accepts only non-empty strings of at most 18 digits.
    if (text.empty() || text.size() > 18) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string directoryOf(const std::string& path) {
    const std::string parent = sys::utf8(sys::fsPath(path).parent_path());
    // A bare file name has an empty parent, so the current directory "." is used.
    return parent.empty() ? "." : parent;
}

}  // namespace

std::string temporaryName(const std::string& path) {
    static std::atomic<unsigned> sequence{0};
    // The pid separates processes and the atomic counter separates calls within one. For example,
    // "a.db" in process 4242 gives "a.db.tmp.4242.0", then "a.db.tmp.4242.1".
    return path + ".tmp." + std::to_string(sys::processId()) + "." + std::to_string(sequence.fetch_add(1));
}

pid_t writerOfTemporary(std::string_view name) {
    for (const std::string_view suffix : {"-wal", "-shm", "-journal"})
        if (name.ends_with(suffix)) {
            name.remove_suffix(suffix.size());
            break;
        }
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || !onlyDigits(name.substr(dot + 1))) return 0;
    name = name.substr(0, dot);
    const std::size_t other = name.rfind('.');
    if (other == std::string_view::npos || !onlyDigits(name.substr(other + 1))) return 0;
    // The part before the pid must end in ".tmp" with at least one character before it. So
    // "a.db.tmp.4242.0-wal" gives 4242, while ".tmp.5.0" gives 0.
    if (!name.substr(0, other).ends_with(".tmp") || other <= 4) return 0;
    const long pid = std::strtol(std::string(name.substr(other + 1)).c_str(), nullptr, 10);
    // Only pids in 1..0x3FFFFFFF are accepted; 0 means the name is not a temporary.
    return pid > 0 && pid <= 0x3FFFFFFF ? static_cast<pid_t>(pid) : 0;
}

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const int64_t n = sys::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        // Retries after EINTR. A write of zero bytes counts as failure, so the loop cannot spin
        // forever.
        if (n <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool writeAllAt(int fd, std::string_view data, int64_t offset) {
    while (!data.empty()) {
        const int64_t n = sys::writeAt(fd, data.data(), data.size(), offset);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            // A write of zero bytes is reported as a full disk, so the caller still gets an errno.
            errno = ENOSPC;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
        offset += n;
    }
    return true;
}

bool syncPath(const std::string& path) {
    return sys::syncPath(path);
}

Writer::Writer(std::string destination, Durability durability, mode_t mode)
    : destination_(std::move(destination)), durability_(durability) {
    temporary_ = temporaryName(destination_);
    // Exclusive creation fails if the name already exists, rather than writing into another
    // writer's file.
    fd_ = UniqueFd(sys::open(temporary_, sys::kWrite | sys::kCreate | sys::kExclusive, mode));
    if (!fd_.valid()) fail(Failure::Create);
}

Writer::~Writer() {
    discard();
}

void Writer::fail(Failure failure) {
    // Keeps only the first failure, together with errno as it stood at that moment.
    if (failure_ != Failure::None) return;
    failure_ = failure;
    error_ = errno;
}

void Writer::write(std::string_view data) {
    // After a failure, or with no descriptor, incoming data is dropped.
    if (!fd_.valid() || failure_ != Failure::None) return;
    buffer_.append(data);
    if (buffer_.size() >= kBuffer) flush();
}

void Writer::flush() {
    // The buffer is cleared even after a failure, so memory does not grow.
    if (failure_ == Failure::None && !writeAll(fd_.get(), buffer_)) fail(Failure::Write);
    buffer_.clear();
}

bool Writer::commit(const std::function<void(const std::string&)>& beforeRename) {
    if (!fd_.valid()) return false;
    flush();
    if (failure_ == Failure::None && durability_ == Durability::Synced && !sys::sync(fd_.get())) fail(Failure::Write);
    if (!fd_.close()) fail(Failure::Write);
    if (failure_ == Failure::None) {
        // The hook sees the complete temporary before it takes the destination's name.
        if (beforeRename) beforeRename(temporary_);
        if (!sys::rename(temporary_, destination_)) fail(Failure::Rename);
    }
    if (failure_ != Failure::None) {
        sys::remove(temporary_);
        return false;
    }
    // Syncing the directory makes the rename itself durable; its result is not checked.
    if (durability_ == Durability::Synced) syncPath(directoryOf(destination_));
    return true;
}

void Writer::discard() noexcept {
    // Returns early when there is no open descriptor.
    if (!fd_.valid()) return;
    fd_.close();
    sys::remove(temporary_);
}

bool replace(const std::string& path, std::string_view content, Durability durability) {
    Writer writer(path, durability);
    writer.write(content);
    return writer.commit();
}

}  // namespace atomic_file
