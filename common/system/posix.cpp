// The system layer on Linux: the POSIX calls themselves, with what the
// callers always want (no descriptor inherited by a program started later, no
// terminal taken over) folded in.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <pthread.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "common/system/system.h"

namespace sys {
namespace {

// Turns this layer's flags into open(2)'s and always adds O_CLOEXEC and O_NOCTTY. The
// read-and-write case is tested first because kReadWrite contains kWrite's bit too. kRead|kWrite
// gives O_RDWR, kWrite alone gives O_WRONLY, and kRead alone or no access flag at all gives
// O_RDONLY.
int posixFlags(int flags) {
    int result = O_CLOEXEC | O_NOCTTY;
    if ((flags & kReadWrite) == kReadWrite)
        result |= O_RDWR;
    else if (flags & kWrite)
        result |= O_WRONLY;
    else
        result |= O_RDONLY;
    if (flags & kCreate) result |= O_CREAT;
    if (flags & kExclusive) result |= O_EXCL;
    if (flags & kTruncate) result |= O_TRUNC;
    if (flags & kAppend) result |= O_APPEND;
    if (flags & kNoFollow) result |= O_NOFOLLOW;
    if (flags & kNoBlock) result |= O_NONBLOCK;
    return result;
}

// Joins whole seconds and the nanoseconds within them into one count: 1.5 s after the epoch is
// 1500000000.
int64_t nanoseconds(const timespec& t) {
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Copies a stat result into Info. All three status calls end here, so the fields mean the same
// whichever call filled them.
void fill(const struct stat& st, Info& info) {
    info.type = S_ISREG(st.st_mode)   ? Type::Regular
                : S_ISDIR(st.st_mode) ? Type::Directory
                : S_ISLNK(st.st_mode) ? Type::Link
                                      : Type::Other;
    info.size = st.st_size;
    // Executable when any of owner, group or others may execute it.
    info.executable = (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
    // Read-only only when nobody has a write bit: mode 0444 is read-only, 0644 is not.
    info.readOnly = (st.st_mode & 0222) == 0;
    // The permission bits, with setuid, setgid and sticky but without the file type bits.
    // keepOwnership gives these back through fchmod.
    info.permissions = st.st_mode & 07777;
    info.owner = st.st_uid;
    info.group = st.st_gid;
    info.device = st.st_dev;
    info.index = st.st_ino;
    info.modifiedNs = nanoseconds(st.st_mtim);
    info.changedNs = nanoseconds(st.st_ctim);
}

// The files to remove at SIGTERM and SIGINT. The handler may touch nothing
// but fixed memory: each path is written before its slot is marked taken,
// and the handler reads only taken slots.
struct TerminationSlot {
    // Set last by removeOnTermination and cleared by forgetOnTermination. It is atomic so that the
    // handler, which may interrupt either call, reads a whole value.
    std::atomic<bool> taken{false};
    char path[PATH_MAX] = {};
};
// A fixed number of slots in static memory, so the handler never allocates.
std::array<TerminationSlot, 8> terminationSlots;

// Removes the file of every taken slot. It then restores the default action and raises the signal
// again, so the process ends by that same signal as it would have without the handler.
void onTermination(int signal) {
    for (TerminationSlot& slot : terminationSlots)
        if (slot.taken.load()) ::unlink(slot.path);
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// Puts onTermination on SIGTERM and SIGINT. It runs once, from the first call of
// removeOnTermination.
void installTerminationHandler() {
    struct sigaction action {};
    action.sa_handler = onTermination;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGTERM, SIGINT}) {
        // A signal ignored when the program started (SIGINT of a background
        // job, nohup) stays ignored.
        struct sigaction before {};
        // Passing a null new action only reads the current one, so nothing changes before the
        // test.
        if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        ::sigaction(signal, &action, nullptr);
    }
}

}  // namespace

// The mode counts only when this open creates the file.
int open(const std::string& path, int flags, unsigned mode) {
    return ::open(path.c_str(), posixFlags(flags), static_cast<mode_t>(mode));
}

bool close(int fd) {
    return ::close(fd) == 0;
}

int64_t read(int fd, void* buffer, std::size_t size) {
    return ::read(fd, buffer, size);
}

int64_t write(int fd, const void* data, std::size_t size) {
    return ::write(fd, data, size);
}

int64_t readAt(int fd, void* buffer, std::size_t size, int64_t offset) {
    return ::pread(fd, buffer, size, static_cast<off_t>(offset));
}

int64_t writeAt(int fd, const void* data, std::size_t size, int64_t offset) {
    return ::pwrite(fd, data, size, static_cast<off_t>(offset));
}

bool truncate(int fd, int64_t size) {
    return ::ftruncate(fd, static_cast<off_t>(size)) == 0;
}

bool sync(int fd) {
    return ::fsync(fd) == 0;
}

std::FILE* readStream(int fd) {
    return ::fdopen(fd, "rb");
}

bool status(const std::string& path, Info& info) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    fill(st, info);
    return true;
}

bool linkStatus(const std::string& path, Info& info) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return false;
    fill(st, info);
    return true;
}

bool status(int fd, Info& info) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    fill(st, info);
    return true;
}

bool writable(const std::string& path) {
    return ::access(path.c_str(), W_OK) == 0;
}

// Setting the permissions is the only failure reported. A refused fchown is not reported, and
// errno is cleared so that the caller finds no stale error from it.
bool keepOwnership(int fd, const Info& old) {
    if (::fchmod(fd, static_cast<mode_t>(old.permissions)) != 0) return false;
    // Only an administrator may give a file away; anyone else keeps it.
    if (::fchown(fd, static_cast<uid_t>(old.owner), static_cast<gid_t>(old.group)) != 0) errno = 0;
    return true;
}

char separator() {
    return '/';
}

bool isSeparator(char c) {
    return c == '/';
}

std::size_t lastSeparator(std::string_view path) {
    return path.rfind('/');
}

bool isFullPath(std::string_view path) {
    return path.starts_with('/');
}

bool samePath(std::string_view a, std::string_view b) {
    return a == b;
}

// Example: "/a/b" is inside "/a" and inside "/a/". "/ab" is not inside "/a", because the byte
// after the directory must be a separator.
bool isInside(std::string_view path, std::string_view directory) {
    if (path == directory) return true;
    if (directory.ends_with('/')) return path.starts_with(directory);
    return path.starts_with(directory) && path.size() > directory.size() && path[directory.size()] == '/';
}

std::optional<std::string> realPath(const std::string& path) {
    // With a null buffer, realpath allocates its result with malloc. That is why it is freed once
    // it has been copied into the string.
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return std::nullopt;
    std::string result = real;
    std::free(real);
    return result;
}

std::optional<std::string> readLink(const std::string& path) {
    // readlink writes no terminating null and may fill the whole buffer when the target is longer.
    // A result as long as the buffer is therefore refused rather than returned cut short, and so
    // is an empty one.
    std::string target(PATH_MAX, '\0');
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) return std::nullopt;
    target.resize(static_cast<std::size_t>(n));
    return target;
}

// A missing or unreadable directory gives an empty list, the same as an empty directory. Names
// come in readdir's order.
std::vector<std::string> listDirectory(const std::string& directory) {
    std::vector<std::string> names;
    DIR* d = ::opendir(directory.c_str());
    if (!d) return names;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view name = e->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    ::closedir(d);
    return names;
}

bool rename(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool remove(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

bool syncPath(const std::string& path) {
    // A read-only open works on a directory as well, so a directory's entries are flushed the same
    // way as a file's content.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

int openAnonymous(const std::string& directory) {
    // O_TMPFILE makes a file with no name in the directory. Where the file system or kernel cannot
    // make one, the result is -1.
    return ::open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
}

// Builds "directory/prefixXXXXXXsuffix" and adds the separator only when the directory lacks one.
// mkostemps replaces the six X, creates the file and opens it. The path is moved into `path` only
// on success, so a failure leaves `path` as it was.
int createUnique(const std::string& directory, std::string_view prefix, std::string_view suffix, std::string& path) {
    std::string pattern = directory;
    if (!pattern.empty() && pattern.back() != '/') pattern += '/';
    pattern.append(prefix).append("XXXXXX").append(suffix);
    // mkostemps takes the suffix length as an int, so a longer suffix is refused with EINVAL
    // before the call.
    if (suffix.size() > INT_MAX) {
        errno = EINVAL;
        return -1;
    }
    const int fd = ::mkostemps(pattern.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
    if (fd >= 0) path = std::move(pattern);
    return fd;
}

bool ownedByUser(const Info& info) {
    // Compares with the effective user, the one whose rights the process uses.
    return info.owner == static_cast<int64_t>(::geteuid());
}

// A path of PATH_MAX bytes or more leaves no room for its terminating null, so it is refused. The
// mutex keeps two threads from taking the same free slot. The path, null included, is copied
// before the slot is marked taken, so the handler never reads half a path. The returned index is
// what forgetOnTermination takes.
int removeOnTermination(const std::string& path) {
    if (path.size() >= PATH_MAX) return -1;
    static std::once_flag installed;
    std::call_once(installed, installTerminationHandler);
    static std::mutex choosing;
    const std::lock_guard<std::mutex> lock(choosing);
    for (std::size_t i = 0; i < terminationSlots.size(); ++i) {
        TerminationSlot& slot = terminationSlots[i];
        if (slot.taken.load()) continue;
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        slot.taken.store(true);
        return static_cast<int>(i);
    }
    return -1;
}

// Any number outside the slots, -1 among them, is ignored. A slot that has been let go may be
// taken by the next removeOnTermination.
void forgetOnTermination(int slot) {
    if (slot >= 0 && static_cast<std::size_t>(slot) < terminationSlots.size())
        terminationSlots[static_cast<std::size_t>(slot)].taken.store(false);
}

Lock tryLock(int fd, bool exclusive) {
    if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) return Lock::Taken;
    // EWOULDBLOCK means another descriptor holds a conflicting lock. An interrupted call also
    // answers Busy, so the caller may simply try again. Every other error is read as a file system
    // that keeps no locks.
    return errno == EWOULDBLOCK || errno == EINTR ? Lock::Busy : Lock::Unsupported;
}

int openDirectoryLock(const std::string& directory) {
    // O_DIRECTORY makes the open fail when the name is not a directory. The lock is then taken on
    // this descriptor through tryLock.
    return ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

int64_t processId() {
    return ::getpid();
}

bool processAlive(int64_t pid) {
    if (pid <= 0 || pid > INT_MAX) return false;
    // Signal 0 only checks that the process exists. Any refusal other than ESRCH, such as EPERM
    // for another user's process, still means it exists.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

void atFork(void (*prepare)(), void (*parent)(), void (*child)()) {
    ::pthread_atfork(prepare, parent, child);
}

// True only for a FIFO or pipe whose open flags include O_NONBLOCK.
bool isNonBlockingPipe(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode)) return false;
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && (flags & O_NONBLOCK) != 0;
}

bool openNonBlockingPipe(int& readEnd, int& writeEnd) {
    int ends[2];
    // pipe2 sets both flags on both ends when it makes them, so no descriptor exists for a moment
    // without them.
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    readEnd = ends[0];
    writeEnd = ends[1];
    return true;
}

void* loadLibrary(const std::string& path, std::string& error) {
    // RTLD_NOW resolves every symbol at load, so a missing one fails here rather than at its first
    // call. RTLD_LOCAL keeps its symbols out of the resolution of libraries loaded later.
    void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* why = ::dlerror();
        error = why != nullptr ? why : "";
    }
    return library;
}

void* libraryFunction(void* library, const char* name) {
    return ::dlsym(library, name);
}

void unloadLibrary(void* library) {
    ::dlclose(library);
}

std::string fileOfAddress(const void* address) {
    Dl_info info{};
    // dladdr answers zero when the address lies in no loaded object.
    if (::dladdr(address, &info) == 0 || info.dli_fname == nullptr) return {};
    return info.dli_fname;
}

// On the first call, the converter is made from the locale's codeset. A UTF-8 codeset is marked
// with -1, the same value a failed iconv_open returns, and in both cases the text comes back
// unchanged. Otherwise the mutex guards the converter's shift state, which every call shares.
std::string terminalText(std::string_view utf8) {
    // The locale is the program's once it started; its converter is made once.
    static std::mutex converting;
    // A function-local static, so its initialization runs once even when several threads call at
    // the same time.
    static iconv_t converter = [] {
        const std::string code = ::nl_langinfo(CODESET);
        if (code == "UTF-8" || code == "utf8") return reinterpret_cast<iconv_t>(-1);
        return ::iconv_open((code + "//TRANSLIT").c_str(), "UTF-8");
    }();
    if (converter == reinterpret_cast<iconv_t>(-1)) return std::string(utf8);
    const std::lock_guard<std::mutex> lock(converting);
    std::string out;
    // Each pass converts into a block four times the input size plus 16 bytes. E2BIG means the
    // block filled: its bytes are kept and the loop continues from where iconv stopped.
    std::string block(4 * utf8.size() + 16, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t left = utf8.size();
    while (left > 0) {
        char* to = block.data();
        std::size_t room = block.size();
        // iconv advances `in` and `to` and lowers `left` and `room`. The bytes written are
        // appended before the result is checked, so an error loses none of them.
        const std::size_t r = ::iconv(converter, &in, &left, &to, &room);
        out.append(block.data(), block.size() - room);
        if (r != static_cast<std::size_t>(-1)) break;
        if (errno == E2BIG) continue;
        // A character the encoding cannot hold, not even as a close letter:
        // one '?' for its bytes.
        out += '?';
        // Skips the failing byte and every UTF-8 continuation byte (10xxxxxx) after it. A
        // character of three bytes thus gives a single '?'.
        do {
            ++in, --left;
        } while (left > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80);
    }
    ::iconv(converter, nullptr, nullptr, nullptr, nullptr);
    // The call with null buffers just before this line puts the converter back in its initial
    // state for the next caller.
    return out;
}

std::string environment(const char* name) {
    // An unset variable and one set to the empty string both give "".
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string executablePath() {
    char buffer[4096];
    // /proc/self/exe is a link to the running program's file. A failed read gives an empty string.
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return {};
    return std::string(buffer, static_cast<std::size_t>(n));
}

// HOME may be unset for a service, where the password database still knows
// the home directory.
std::string homeDirectory() {
    std::string home = environment("HOME");
    if (home.empty())
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) home = pw->pw_dir;
    return home;
}

bool isWow64() {
    // A 64-bit build cannot be a 32-bit process, so only a build with 4-byte pointers asks the
    // kernel. A machine name containing "64", such as "x86_64", means a 64-bit kernel.
    if constexpr (sizeof(void*) != 4) {
        return false;
    } else {
        utsname u{};
        if (::uname(&u) != 0) return false;
        return std::string_view(u.machine).find("64") != std::string_view::npos;
    }
}

std::string serialPort(int n) {
    // Callers count ports from 1, Linux counts from 0: port 1 is /dev/ttyS0.
    return "/dev/ttyS" + std::to_string(n - 1);
}

std::string usbPort() {
    return "/dev/ttyUSB0";
}

bool isDevicePath(std::string_view name) {
    // Any absolute path counts as a device path here.
    return name.starts_with('/');
}

bool deviceOpens(const std::string& device) {
    // O_NONBLOCK keeps the open from waiting on a serial line. O_NOCTTY keeps the port from
    // becoming the process's controlling terminal. The descriptor is closed at once, so this only
    // tests that the open succeeds.
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

// The reentrant form fills the caller's tm, not a shared static one, so threads do not overwrite
// each other's results. A failed conversion leaves the tm zeroed.
std::tm localTime(std::time_t instant) {
    std::tm tm{};
    ::localtime_r(&instant, &tm);
    return tm;
}

std::tm utcTime(std::time_t instant) {
    std::tm tm{};
    ::gmtime_r(&instant, &tm);
    return tm;
}

std::time_t fromLocalTime(const std::tm& local) {
    // mktime normalizes the fields it is given, so it works on a copy and leaves the caller's tm
    // untouched. For example, 25 hours carry over into the next day.
    std::tm copy = local;
    return std::mktime(&copy);
}

bool quotaExceeded(int error) {
    return error == EDQUOT;
}

}  // namespace sys
