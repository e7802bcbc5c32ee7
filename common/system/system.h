// Where Linux and Windows differ, behind one interface: opening, reading,
// writing and locking files, telling one file from another, replacing a file
// by a rename, process ids, the executable's place, the local clock. The
// printer's rules, its store and files, and the configuration layer ask these
// functions and never which system they run on: posix.cpp serves Linux,
// windows.cpp the MinGW build of FiscalVE32.dll.
//
// Names are UTF-8 on both systems (Windows gets them as UTF-16 for its wide
// calls). A failure answers false or -1 and leaves errno set to the nearest
// POSIX code, so that callers word errors alike on both systems.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sys {

// How a file is opened, as the flags of open(2); any combination.
inline constexpr int kRead = 1 << 0;
inline constexpr int kWrite = 1 << 1;
inline constexpr int kReadWrite = kRead | kWrite;
inline constexpr int kCreate = 1 << 2;
// With kCreate: fails (EEXIST) rather than open a file that exists.
inline constexpr int kExclusive = 1 << 3;
inline constexpr int kTruncate = 1 << 4;
// Every write lands whole at the end, also among processes appending at once.
inline constexpr int kAppend = 1 << 5;
// A link in the last place is not followed: the open fails (ELOOP).
inline constexpr int kNoFollow = 1 << 6;
// A pipe or a device under the name never holds the open.
inline constexpr int kNoBlock = 1 << 7;

// A descriptor that child processes do not inherit, or -1. `mode` gives a
// new file its permissions, filtered by the umask (on Windows only whether it
// may be written).
int open(const std::string& path, int flags, unsigned mode = 0644);
// False when closing failed: where some file systems report a delayed write error.
bool close(int fd);
// Bytes read or written, or -1; each may do less than asked, as read(2) does.
int64_t read(int fd, void* buffer, std::size_t size);
int64_t write(int fd, const void* data, std::size_t size);
// At an offset, whatever the descriptor's position.
int64_t readAt(int fd, void* buffer, std::size_t size, int64_t offset);
int64_t writeAt(int fd, const void* data, std::size_t size, int64_t offset);
bool truncate(int fd, int64_t size);
// The whole buffer, retried where a signal cut a call short or the call did
// part of it: false, with errno, when it could not all be written.
bool writeAll(int fd, const void* data, std::size_t size);
bool writeAllAt(int fd, const void* data, std::size_t size, int64_t offset);
// Up to `size` bytes, retried likewise: short only at the end of the file,
// or where a pipe that never waits has nothing more now, or an error came
// after some bytes; -1 on an error before any.
int64_t readAll(int fd, void* buffer, std::size_t size);
int64_t readAllAt(int fd, void* buffer, std::size_t size, int64_t offset);
// The file's content on the disk.
bool sync(int fd);
// A stdio stream that reads the open file, and owns the descriptor from then
// on; null when it cannot be made (the descriptor is still the caller's).
std::FILE* readStream(int fd);

enum class Type { Regular, Directory, Link, Other };

// What a file is, and the identity that tells it from any other file: the
// device and the index within it (inode; volume serial and file index), with
// its size and times telling one version of its content from another.
struct Info {
    Type type = Type::Other;
    int64_t size = 0;
    bool executable = false;  // a program: an execute bit, or a program's extension
    bool readOnly = false;    // nobody may write it: no write bit, or the read-only attribute
    unsigned permissions = 0;
    int64_t owner = -1;
    int64_t group = -1;
    uint64_t device = 0;
    uint64_t index = 0;
    int64_t modifiedNs = 0;
    int64_t changedNs = 0;

    bool regular() const { return type == Type::Regular; }
    bool directory() const { return type == Type::Directory; }
    bool link() const { return type == Type::Link; }
    bool sameFile(const Info& other) const { return device == other.device && index == other.index; }
};

// Through links, as an open finds the file.
bool status(const std::string& path, Info& info);
// The link itself when there is one.
bool linkStatus(const std::string& path, Info& info);
bool status(int fd, Info& info);
// This process may write the file.
bool writable(const std::string& path);
// A file that replaces `old` keeps its permissions and, where allowed, its
// owner; false when the permissions could not be set.
bool keepOwnership(int fd, const Info& old);

// The separator this system writes, and those it reads: '/' on Linux; '\'
// on Windows, which also reads '/'.
char separator();
bool isSeparator(char c);
// The position of the last separator, or npos.
std::size_t lastSeparator(std::string_view path);
// A path that names the same file from any working directory ("/x";
// "C:\x", "\\server\share\x").
bool isFullPath(std::string_view path);
// Two names of the same place as this system compares names: byte for byte
// on Linux; without regard to case, both separators alike, on Windows.
bool samePath(std::string_view a, std::string_view b);
// `path` is `directory` or lies under it; both resolved paths, by samePath's rule.
bool isInside(std::string_view path, std::string_view directory);
// The path with every link resolved, when it exists.
std::optional<std::string> realPath(const std::string& path);
// Where the link at `path` points, when it is one.
std::optional<std::string> readLink(const std::string& path);
// The names in a directory, "." and ".." left out.
std::vector<std::string> listDirectory(const std::string& directory);
// Renames `from` over `to`, replacing a file there. On Windows the rename is
// on the disk when it answers, and a file that another program holds open
// is retried for a moment before it fails.
bool rename(const std::string& from, const std::string& to);
bool remove(const std::string& path);
// Flushes a file, or a directory's entries, to the disk.
bool syncPath(const std::string& path);

// A file of this process's own in `directory` that nothing is left of
// however the process ends: without a name where the system makes such a
// file (Linux), or deleted by the system when its last handle closes
// (Windows). -1 where the system can make none there: the caller names one.
int openAnonymous(const std::string& directory);
// A new file in `directory` named `prefix`, a part no other file there has,
// and `suffix`, made only for this process to read and write; its path into
// `path`.
int createUnique(const std::string& directory, std::string_view prefix, std::string_view suffix, std::string& path);
// The file was made by this process's user (on Windows, which keeps no such
// owner on the file, any file is).
bool ownedByUser(const Info& info);

// Files removed when the process is told to end (SIGTERM, SIGINT), before
// the signal ends it as it would have; the handler is installed by
// removeOnTermination's first call, and a signal ignored since the program
// started stays ignored. A slot number, or -1 when every slot is taken.
// Windows ends a process without running anything of it: nothing is kept,
// and its callers' files are anonymous ones.
int removeOnTermination(const std::string& path);
void forgetOnTermination(int slot);

// std::filesystem with this layer's UTF-8 names, whatever the system's own
// narrow encoding.
inline std::filesystem::path fsPath(std::string_view utf8) {
    return std::filesystem::path(std::u8string_view(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}
inline std::string utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

enum class Lock { Taken, Busy, Unsupported };
// An advisory lock on the open file, shared or exclusive, without waiting;
// released when the descriptor closes. Unsupported: the file system keeps no
// locks. On Windows it covers a byte range past any content, since Windows
// locks are mandatory.
Lock tryLock(int fd, bool exclusive);
// A descriptor whose lock stands for the directory's: the directory itself
// where it can be locked; on Windows, which locks no directory, a lock file
// in it ("FISCALVE32.lock").
int openDirectoryLock(const std::string& directory);

int64_t processId();
// False only when the process surely ended: a process that exists, even one
// that merely took the id, may still be writing.
bool processAlive(int64_t pid);
// Handlers run around a fork() (nothing on a system that does not fork).
void atFork(void (*prepare)(), void (*parent)(), void (*child)());
// A pipe whose writer is never held by a full pipe (O_NONBLOCK): what
// carries notices to the program that runs this one. Windows has none.
bool isNonBlockingPipe(int fd);
// Such a pipe, neither end inherited nor ever waiting; false where the
// system has none (Windows).
bool openNonBlockingPipe(int& readEnd, int& writeEnd);

// A shared library of the system's kind (a .so, a DLL), loaded with its
// dependencies resolved now, or null and the system's words for why.
void* loadLibrary(const std::string& path, std::string& error);
// A function the library exports by this exact name, or null.
void* libraryFunction(void* library, const char* name);
void unloadLibrary(void* library);
// The file of the library or program that holds `address`, empty when unknown.
std::string fileOfAddress(const void* address);

// UTF-8 text as the terminal (or console window) that shows this process's
// output takes it: unchanged where that is UTF-8; a character its encoding
// lacks becomes a close letter where one is known, else '?'.
std::string terminalText(std::string_view utf8);

// An environment variable, empty when unset.
std::string environment(const char* name);
// The running program's file (the program, never a library it loaded).
std::string executablePath();
std::string homeDirectory();
// A 32-bit process on a 64-bit system.
bool isWow64();

// The n-th serial port (n from 1) and the USB printer port as this system
// names its devices, empty for none; a name that is a device path already.
std::string serialPort(int n);
std::string usbPort();
bool isDevicePath(std::string_view name);
// The device can be opened for reading and writing now.
bool deviceOpens(const std::string& device);

// The local time of the machine, as its own clock shows it; and back, with
// fields out of range carried over as mktime() does.
std::tm localTime(std::time_t instant);
std::tm utcTime(std::time_t instant);
std::time_t fromLocalTime(const std::tm& local);

// errno for a disk quota used up.
bool quotaExceeded(int error);

}  // namespace sys
