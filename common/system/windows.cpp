// The system layer on Windows, for the MinGW build of FiscalVE32.dll: the
// Win32 calls behind the interface of system.h.
//
// Descriptors are the C runtime's, each over a handle opened with every
// sharing mode, so that a program that reads one of the printer's files
// never stops the printer from writing or replacing it. Names reach the wide
// calls as UTF-16. A name that Windows would take for a device (NUL, COM1,
// "\\.\..."), or for a stream of a file ("rollo.mfd:x"), opens nothing: a
// caller's file name never writes to a port or hides data in a stream.
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <winioctl.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "common/system/system.h"

namespace sys {
namespace {

// Where every lock lives: far past any content, since Windows locks keep the
// other handles off the bytes they cover.
constexpr DWORD kLockOffsetHigh = DWORD{1} << 30;  // byte 2^62
// errno for a disk quota used up; the C runtime names no such error.
constexpr int kQuotaErrno = 2000;
// How long a rename waits for another program to let go of the file.
constexpr auto kRenameWait = std::chrono::seconds(1);
// 100 ns intervals from 1601-01-01 to 1970-01-01.
constexpr int64_t kEpochFiletime = 116444736000000000;
// Every sharing mode, delete included, on every handle opened here. The layer's own handles
// therefore never keep another program from reading, writing, deleting or renaming the file.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// ERROR_DISK_QUOTA_EXCEEDED, which MinGW's headers lack.
constexpr DWORD kDiskQuotaExceeded = 1295;

// Maps a Win32 error to the nearest errno, as system.h promises. Any code not listed becomes EIO.
// A used-up quota gets this file's own number, which quotaExceeded recognizes.
int posixError(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
        case ERROR_BAD_PATHNAME:
            return ENOENT;
        case ERROR_INVALID_NAME:
        case ERROR_INVALID_PARAMETER:
            return EINVAL;
        case ERROR_DIRECTORY:
            return ENOTDIR;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_NETWORK_ACCESS_DENIED:
        case ERROR_PRIVILEGE_NOT_HELD:
            return EACCES;
        case ERROR_WRITE_PROTECT:
            return EROFS;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case kDiskQuotaExceeded:
            return kQuotaErrno;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_NOT_SAME_DEVICE:
            return EXDEV;
        case ERROR_FILE_TOO_LARGE:
            return EFBIG;
        // A lock held elsewhere, or a lock call still pending, reads as a call that would block.
        // tryLock sorts these into Busy.
        case ERROR_LOCK_VIOLATION:
        case ERROR_IO_PENDING:
            return EWOULDBLOCK;
        case ERROR_DIR_NOT_EMPTY:
            return ENOTEMPTY;
        case ERROR_TOO_MANY_OPEN_FILES:
            return EMFILE;
        case ERROR_INVALID_HANDLE:
            return EBADF;
        case ERROR_CANT_RESOLVE_FILENAME:
            return ELOOP;
        case ERROR_NOT_SUPPORTED:
        case ERROR_INVALID_FUNCTION:
            return ENOSYS;
        default:
            return EIO;
    }
}

void setError(DWORD error) {
    errno = posixError(error);
}

// Converts strictly: MB_ERR_INVALID_CHARS makes invalid UTF-8 fail instead of turning into
// replacement characters, so a malformed name opens nothing. The first call measures and the
// second converts into a buffer of exactly that length. An empty input succeeds with an empty
// result. A length over INT_MAX fails, because the call takes an int.
bool toWide(std::string_view utf8, std::wstring& out) {
    out.clear();
    if (utf8.empty()) return true;
    if (utf8.size() > INT_MAX) return false;
    const int size = static_cast<int>(utf8.size());
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    if (n <= 0) return false;
    out.resize(static_cast<std::size_t>(n));
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, out.data(), n) == n;
}

// The reverse direction. An empty result stands for empty input and for any failure alike.
std::string fromWide(std::wstring_view text) {
    if (text.empty() || text.size() > INT_MAX) return {};
    const int size = static_cast<int>(text.size());
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return {};
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, out.data(), n, nullptr, nullptr);
    return out;
}

// Both separators, since Windows reads '/' as well as '\'.
bool sep(char c) {
    return c == '/' || c == '\\';
}

bool asciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// ASCII only, so device names compare the same whatever the locale.
char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

enum class Name { File, Device, Invalid };

// What Windows would make of a name: a file, a device, or nothing a file can
// be called.
Name classify(std::string_view path) {
    // Traces: "\\.\COM1" is a device. "\\?\C:\x" drops its prefix and is then checked as "C:\x".
    // "\\?\UNC\srv\share\f" also drops "UNC\". "\\?\" followed by anything else is a device.
    if (path.size() >= 4 && sep(path[0]) && sep(path[1]) && (path[2] == '.' || path[2] == '?') && sep(path[3])) {
        if (path[2] == '.') return Name::Device;
        // "\\?\C:\..." and "\\?\UNC\server\...": a long path; anything else
        // under "\\?\" is a device's.
        path.remove_prefix(4);
        const bool drive = path.size() >= 3 && asciiLetter(path[0]) && path[1] == ':' && sep(path[2]);
        const bool unc =
            path.size() >= 4 && upper(path[0]) == 'U' && upper(path[1]) == 'N' && upper(path[2]) == 'C' && sep(path[3]);
        if (!drive && !unc) return Name::Device;
        if (unc) path.remove_prefix(4);
    }
    // A colon may only follow a drive letter. Any other colon, as in "a.txt:x", names a stream, so
    // the name is refused.
    const std::size_t start = path.size() >= 2 && asciiLetter(path[0]) && path[1] == ':' ? 2 : 0;
    if (path.find(':', start) != std::string_view::npos) return Name::Invalid;
    const std::size_t last = path.find_last_of("/\\");
    // The last component. Without any separator it is what follows the drive: "C:nul" gives "nul".
    std::string_view name = last == std::string_view::npos ? path.substr(start) : path.substr(last + 1);
    // A path that ends in a separator, or a bare drive, has no last name to check.
    if (name.empty()) return Name::File;
    // Windows drops a trailing dot or blank: "Status.txt." would be Status.txt.
    if (name.back() == '.' || name.back() == ' ') return name == "." || name == ".." ? Name::File : Name::Invalid;
    // Reserved names match before any extension, with trailing blanks dropped, in any case.
    // "nul.txt", "Com1 .log" and "aux" are all devices, while "COM0" and "CONSOLE" are files.
    std::string base(name.substr(0, name.find('.')));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    std::transform(base.begin(), base.end(), base.begin(), upper);
    for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$", "CLOCK$"})
        if (base == device) return Name::Device;
    if (base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) && base[3] >= '1' && base[3] <= '9')
        return Name::Device;
    return Name::File;
}

// The wide name of a file, or false with errno for a name that is not one.
bool fileName(const std::string& path, std::wstring& wide) {
    // An empty name reports ENOENT. A device, a stream, a trailing dot or invalid UTF-8 reports
    // EINVAL.
    if (path.empty() || classify(path) != Name::File || !toWide(path, wide)) {
        errno = path.empty() ? ENOENT : EINVAL;
        return false;
    }
    return true;
}

HANDLE handleOf(int fd) {
    // For a descriptor it does not know, _get_osfhandle answers -1, the same value as
    // INVALID_HANDLE_VALUE, which is what callers test for.
    const intptr_t handle = _get_osfhandle(fd);
    if (handle == -1) errno = EBADF;
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the C runtime keeps handles as integers
    return reinterpret_cast<HANDLE>(handle);
}

// Splits a 64-bit offset into the two 32-bit halves that OVERLAPPED holds: offset 0x100000010
// gives Offset 0x10 and OffsetHigh 1.
OVERLAPPED at(int64_t offset) {
    OVERLAPPED place{};
    place.Offset = static_cast<DWORD>(static_cast<uint64_t>(offset) & 0xFFFFFFFF);
    place.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(offset) >> 32);
    return place;
}

// The one byte every lock covers: OffsetHigh 2^30 puts it at 2^30 × 2^32 = 2^62.
OVERLAPPED lockPlace() {
    OVERLAPPED place{};
    place.OffsetHigh = kLockOffsetHigh;
    return place;
}

// Descriptors with a mark: those opened for appending, whose writes go to
// the end of the file whatever its size is by then; those that took a lock,
// released before they close.
class Marked {
  public:
    // Every thread shares the set, so each access takes the mutex.
    void add(int fd) {
        std::lock_guard<std::mutex> lock(mutex_);
        fds_.insert(fd);
    }
    void remove(int fd) {
        std::lock_guard<std::mutex> lock(mutex_);
        fds_.erase(fd);
    }
    bool has(int fd) {
        std::lock_guard<std::mutex> lock(mutex_);
        return fds_.contains(fd);
    }

  private:
    std::mutex mutex_;
    std::set<int> fds_;
};

// Descriptors opened with kAppend. write sends their data to the end of the file.
Marked& appending() {
    static auto* const fds = new Marked;  // never destroyed: a library may call at any time
    return *fds;
}

// Descriptors holding a lock taken by tryLock. close unlocks them first.
Marked& locking() {
    static auto* const fds = new Marked;
    return *fds;
}

// FILETIME counts 100 ns ticks from 1601. Subtracting the 1970 offset and multiplying by 100 gives
// nanoseconds since 1970, the unit Info uses on Linux too.
int64_t nanosecondsOf(const FILETIME& time) {
    const int64_t ticks = (static_cast<int64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    return (ticks - kEpochFiletime) * 100;
}

// Only reparse points tagged as a symbolic link or a mount point count as links. Any other tag, or
// a tag that cannot be read, is not a link.
bool isLinkHandle(HANDLE handle, DWORD attributes) {
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return false;
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (!GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag)) return false;
    return tag.ReparseTag == IO_REPARSE_TAG_SYMLINK || tag.ReparseTag == IO_REPARSE_TAG_MOUNT_POINT;
}

bool infoOf(HANDLE handle, Info& info) {
    info = Info{};
    // A handle that is not a disk file still answers true, with Info left at type Other and size
    // 0.
    if (GetFileType(handle) != FILE_TYPE_DISK) return true;  // a device, a pipe, a console
    BY_HANDLE_FILE_INFORMATION file{};
    if (!GetFileInformationByHandle(handle, &file)) {
        setError(GetLastError());
        return false;
    }
    const DWORD attributes = file.dwFileAttributes;
    // A link takes precedence over a directory, since a mount point also carries the directory
    // attribute.
    info.type = isLinkHandle(handle, attributes)               ? Type::Link
                : (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? Type::Directory
                                                               : Type::Regular;
    info.size = static_cast<int64_t>((static_cast<uint64_t>(file.nFileSizeHigh) << 32) | file.nFileSizeLow);
    info.readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    // Windows keeps no permission bits. Permissions follow the read-only attribute alone: 0444
    // with it, 0666 without it.
    info.permissions = info.readOnly ? 0444 : 0666;
    // The volume serial and the 64-bit file index together are what sameFile compares.
    info.device = file.dwVolumeSerialNumber;
    info.index = (static_cast<uint64_t>(file.nFileIndexHigh) << 32) | file.nFileIndexLow;
    info.modifiedNs = nanosecondsOf(file.ftLastWriteTime);
    // The change time comes from FILE_BASIC_INFO, in the same ticks FILETIME counts. Where that
    // call fails, it is set equal to the modification time.
    FILE_BASIC_INFO basic{};
    if (GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic))
        info.changedNs = (basic.ChangeTime.QuadPart - kEpochFiletime) * 100;
    else
        info.changedNs = info.modifiedNs;
    return true;
}

// A program by its name, as Windows decides what runs.
bool programName(std::string_view path) {
    // "run.EXE" and "x.bat" are programs. "dir.exe\file" is not, since the dot must lie in the
    // last component. The extension is compared in upper case.
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || path.find_first_of("/\\", dot) != std::string_view::npos) return false;
    std::string extension(path.substr(dot + 1));
    std::transform(extension.begin(), extension.end(), extension.begin(), upper);
    for (const char* program : {"EXE", "COM", "BAT", "CMD", "DLL", "SCR", "MSI"})
        if (extension == program) return true;
    return false;
}

// A device name answers true with an empty Info and opens nothing. BACKUP_SEMANTICS lets
// CreateFileW open a directory. Without `follow`, OPEN_REPARSE_POINT opens the link itself rather
// than its target. Only attribute access is asked for.
bool statusAt(const std::string& path, Info& info, bool follow) {
    if (!path.empty() && classify(path) == Name::Device) {
        info = Info{};
        return true;
    }
    std::wstring wide;
    if (!fileName(path, wide)) return false;
    const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (follow ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    const HANDLE handle =
        CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING, flags, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        setError(GetLastError());
        return false;
    }
    const bool known = infoOf(handle, info);
    CloseHandle(handle);
    // infoOf sees only the handle, so whether a regular file is a program is decided here, from
    // its name.
    if (known && info.regular()) info.executable = programName(path);
    return known;
}

// A name that does not exist answers false.
bool isDirectoryName(const std::wstring& wide) {
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring normalizedSeparators(std::wstring text) {
    std::replace(text.begin(), text.end(), L'/', L'\\');
    return text;
}

// Ordinal comparison without regard to case, the same whatever the user's language. A view longer
// than INT_MAX compares unequal.
bool equalIgnoringCase(std::wstring_view a, std::wstring_view b) {
    if (a.size() > INT_MAX || b.size() > INT_MAX) return false;
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar, and back.
int64_t daysFromCivil(int64_t year, int64_t month, int64_t day) {
    // The year is counted from March, so February and its leap day come last. January and February
    // belong to the year before.
    year -= month <= 2;
    // Eras of 400 years, after which the calendar repeats exactly. Before year 0 the division
    // rounds down to the earlier era.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    // The day within the March-based year, March 1 being 0. Traced for 1970-01-01: year 1969, era
    // 4, yearOfEra 369, dayOfYear 306, dayOfEra 135080, then 4 × 146097 + 135080 − 719468 = 0.
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// Breaks seconds since 1970 into UTC fields, walking daysFromCivil backwards. The remainder is
// first moved into 0..86399, so instants before 1970 round down. For -1 this gives day -1 and
// 86399 s, which is 1969-12-31 23:59:59, a Wednesday: (-1 % 7 + 11) % 7 = 3. tm_yday counts from
// January 1 of that year.
std::tm tmOf(int64_t seconds) {
    int64_t days = seconds / 86400;
    int64_t rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    const int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t dayOfEra = z - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t mp = (5 * dayOfYear + 2) / 153;
    const int64_t day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const int64_t year = yearOfEra + era * 400 + (month <= 2);
    std::tm tm{};
    tm.tm_year = static_cast<int>(year - 1900);
    tm.tm_mon = static_cast<int>(month - 1);
    tm.tm_mday = static_cast<int>(day);
    tm.tm_hour = static_cast<int>(rest / 3600);
    tm.tm_min = static_cast<int>(rest / 60 % 60);
    tm.tm_sec = static_cast<int>(rest % 60);
    tm.tm_wday = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    tm.tm_yday = static_cast<int>(days - daysFromCivil(year, 1, 1));
    return tm;
}

// Seconds of a broken-down time read as if it were UTC, its fields carried
// over as mktime() carries them.
int64_t secondsOf(const std::tm& tm) {
    // Months outside 0..11 carry into the year. tm_mon 13 gives February of the next year. tm_mon
    // -1 gives December of the year before, through the correction below. Days, hours, minutes and
    // seconds out of range need no carrying, since they are added as plain counts.
    int64_t year = int64_t{tm.tm_year} + 1900 + tm.tm_mon / 12;
    int64_t month = tm.tm_mon % 12;
    if (month < 0) {
        month += 12;
        --year;
    }
    const int64_t days = daysFromCivil(year, month + 1, 1) + tm.tm_mday - 1;
    return days * 86400 + int64_t{tm.tm_hour} * 3600 + int64_t{tm.tm_min} * 60 + tm.tm_sec;
}

// SYSTEMTIME holds only the years 1601 to 30827. An instant outside them fails, and the callers
// then use it unconverted.
bool systemTimeOf(int64_t seconds, SYSTEMTIME& time) {
    const std::tm tm = tmOf(seconds);
    if (tm.tm_year + 1900 < 1601 || tm.tm_year + 1900 > 30827) return false;
    time = SYSTEMTIME{};
    time.wYear = static_cast<WORD>(tm.tm_year + 1900);
    time.wMonth = static_cast<WORD>(tm.tm_mon + 1);
    time.wDay = static_cast<WORD>(tm.tm_mday);
    time.wDayOfWeek = static_cast<WORD>(tm.tm_wday);
    time.wHour = static_cast<WORD>(tm.tm_hour);
    time.wMinute = static_cast<WORD>(tm.tm_min);
    time.wSecond = static_cast<WORD>(tm.tm_sec);
    return true;
}

// The weekday and milliseconds are ignored.
int64_t secondsOf(const SYSTEMTIME& time) {
    return daysFromCivil(time.wYear, time.wMonth, time.wDay) * 86400 + int64_t{time.wHour} * 3600 +
           int64_t{time.wMinute} * 60 + time.wSecond;
}

// The rules of the zone Windows is set to, for one year, each year read
// once: asking Windows walks the registry, several times per command, and a
// process keeps its zone as a Linux process keeps the TZ it started with.
const TIME_ZONE_INFORMATION* rulesOf(WORD year) {
    // The mutex covers the map. The zone is read once, by its thread-safe static initializer.
    static std::mutex mutex;
    static auto* const years = new std::map<WORD, std::optional<TIME_ZONE_INFORMATION>>;  // never destroyed
    static const auto* const zone = [] {
        auto* z = new DYNAMIC_TIME_ZONE_INFORMATION{};
        // When Windows cannot describe the zone this way, it stays null and each year falls back
        // to GetTimeZoneInformation, which gives the current rules.
        return GetDynamicTimeZoneInformation(z) != TIME_ZONE_ID_INVALID ? z : nullptr;
    }();
    std::lock_guard<std::mutex> lock(mutex);
    // try_emplace adds an entry only for a year not seen before, so each year is asked once. If
    // both calls fail, that failure is kept as nullopt too.
    auto [place, added] = years->try_emplace(year);
    if (added) {
        TIME_ZONE_INFORMATION rules{};
        if ((zone && GetTimeZoneInformationForYear(year, const_cast<DYNAMIC_TIME_ZONE_INFORMATION*>(zone), &rules)) ||
            GetTimeZoneInformation(&rules) != TIME_ZONE_ID_INVALID)
            place->second = rules;
    }
    // The pointer stays valid, since map entries never move and none is ever erased.
    return place->second ? &*place->second : nullptr;
}

// UTC to the machine's local time or back, by the zone Windows is set to
// (with its rules for that year), never by TZ: the paper shows the time the
// point-of-sale program's own clock shows.
bool convert(int64_t from, bool toLocal, int64_t& to) {
    SYSTEMTIME in{}, out{};
    if (!systemTimeOf(from, in)) return false;
    // The rules are those of the input's year, in whichever of the two times the input is given.
    // Without rules, or outside SYSTEMTIME's range, the answer is false.
    const TIME_ZONE_INFORMATION* rules = rulesOf(in.wYear);
    if (!rules) return false;
    auto* zone = const_cast<TIME_ZONE_INFORMATION*>(rules);
    if (!(toLocal ? SystemTimeToTzSpecificLocalTime(zone, &in, &out)
                  : TzSpecificLocalTimeToSystemTime(zone, &in, &out)))
        return false;
    to = secondsOf(out);
    return true;
}

}  // namespace

// Opens through the wide name with every sharing mode and a handle that is not inherited, then
// hands the handle to the C runtime as a descriptor.
int open(const std::string& path, int flags, unsigned mode) {
    std::wstring wide;
    if (!fileName(path, wide)) return -1;
    DWORD access = 0;
    if (flags & kRead) access |= GENERIC_READ;
    if (flags & kWrite) access |= GENERIC_WRITE;
    DWORD disposition = OPEN_EXISTING;
    // Dispositions as open(2) combines its flags: kCreate|kExclusive gives CREATE_NEW,
    // kCreate|kTruncate gives CREATE_ALWAYS, kCreate alone gives OPEN_ALWAYS, kTruncate alone
    // gives TRUNCATE_EXISTING, and neither gives OPEN_EXISTING.
    if ((flags & kCreate) && (flags & kExclusive))
        disposition = CREATE_NEW;
    else if ((flags & kCreate) && (flags & kTruncate))
        disposition = CREATE_ALWAYS;
    else if (flags & kCreate)
        disposition = OPEN_ALWAYS;
    else if (flags & kTruncate)
        disposition = TRUNCATE_EXISTING;
    // A new file whose mode has no write bit, such as 0444, gets the read-only attribute. No other
    // mode bit has any effect.
    DWORD attributes = (flags & kCreate) && (mode & 0222) == 0 ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL;
    if (flags & kNoFollow) attributes |= FILE_FLAG_OPEN_REPARSE_POINT;
    SECURITY_ATTRIBUTES security{sizeof security, nullptr, FALSE};  // not inherited
    const HANDLE handle = CreateFileW(wide.c_str(), access, kShareAll, &security, disposition, attributes, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // Windows denies access when the name is a directory. This is reported as EISDIR, as
        // open(2) would report it.
        if (error == ERROR_ACCESS_DENIED && isDirectoryName(wide))
            errno = EISDIR;
        else
            setError(error);
        return -1;
    }
    // OPEN_REPARSE_POINT opened the link itself. When the handle turns out to be a link, it is
    // closed and the open fails with ELOOP, as O_NOFOLLOW would.
    if (flags & kNoFollow) {
        BY_HANDLE_FILE_INFORMATION file{};
        if (GetFileInformationByHandle(handle, &file) && isLinkHandle(handle, file.dwFileAttributes)) {
            CloseHandle(handle);
            errno = ELOOP;
            return -1;
        }
    }
    // From here the C runtime owns the handle. If this step fails, the handle is still this
    // function's, so it closes it.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle),
                                   _O_BINARY | _O_NOINHERIT | ((flags & kWrite) ? 0 : _O_RDONLY));
    if (fd < 0) {
        CloseHandle(handle);
        errno = EMFILE;
        return -1;
    }
    // CreateFileW is given no append mode. write checks this mark instead.
    if (flags & kAppend) appending().add(fd);
    return fd;
}

bool close(int fd) {
    const HANDLE handle = handleOf(fd);
    if (handle == INVALID_HANDLE_VALUE) return false;
    // A lock goes with its handle, but Windows may release it only later.
    if (locking().has(fd)) {
        OVERLAPPED place = lockPlace();
        UnlockFileEx(handle, 0, 1, 0, &place);
        locking().remove(fd);
    }
    // The C runtime reuses descriptor numbers, so both marks go before the number is freed. A
    // later file given the same number then inherits neither.
    appending().remove(fd);
    return _close(fd) == 0;
}

int64_t read(int fd, void* buffer, std::size_t size) {
    const HANDLE handle = handleOf(fd);
    if (handle == INVALID_HANDLE_VALUE) return -1;
    DWORD done = 0;
    // One call moves at most 2^30 bytes, so the count fits a DWORD; readAll loops for more. End of
    // file and a pipe whose writer closed both read as 0 bytes, as read(2) does.
    if (!ReadFile(handle, buffer, static_cast<DWORD>(std::min<std::size_t>(size, 1 << 30)), &done, nullptr)) {
        const DWORD error = GetLastError();
        if (error == ERROR_HANDLE_EOF || error == ERROR_BROKEN_PIPE) return 0;
        setError(error);
        return -1;
    }
    return done;
}

int64_t write(int fd, const void* data, std::size_t size) {
    const HANDLE handle = handleOf(fd);
    if (handle == INVALID_HANDLE_VALUE) return -1;
    DWORD done = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1 << 30));
    BOOL written = FALSE;
    if (appending().has(fd)) {
        // Offset all ones: at the end of the file as it is at this write, so
        // that the lines of several processes never overwrite one another.
        OVERLAPPED end{};
        end.Offset = 0xFFFFFFFF;
        end.OffsetHigh = 0xFFFFFFFF;
        written = WriteFile(handle, data, chunk, &done, &end);
    } else {
        written = WriteFile(handle, data, chunk, &done, nullptr);
    }
    if (!written) {
        setError(GetLastError());
        return -1;
    }
    return done;
}

int64_t readAt(int fd, void* buffer, std::size_t size, int64_t offset) {
    const HANDLE handle = handleOf(fd);
    if (handle == INVALID_HANDLE_VALUE) return -1;
    OVERLAPPED place = at(offset);
    DWORD done = 0;
    if (!ReadFile(handle, buffer, static_cast<DWORD>(std::min<std::size_t>(size, 1 << 30)), &done, &place)) {
        const DWORD error = GetLastError();
        // Reading at or past the end of the file answers 0.
        if (error == ERROR_HANDLE_EOF) return 0;
        setError(error);
        return -1;
    }
    return done;
}

int64_t writeAt(int fd, const void* data, std::size_t size, int64_t offset) {
    const HANDLE handle = handleOf(fd);
    if (handle == INVALID_HANDLE_VALUE) return -1;
    OVERLAPPED place = at(offset);
    DWORD done = 0;
    if (!WriteFile(handle, data, static_cast<DWORD>(std::min<std::size_t>(size, 1 << 30)), &done, &place)) {
        setError(GetLastError());
        return -1;
    }
    return done;
}

bool truncate(int fd, int64_t size) {
    const HANDLE handle = handleOf(fd);
    if (handle == INVALID_HANDLE_VALUE) return false;
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = size;
    if (SetFileInformationByHandle(handle, FileEndOfFileInfo, &end, sizeof end)) return true;
    setError(GetLastError());
    return false;
}

bool sync(int fd) {
    const HANDLE handle = handleOf(fd);
    if (handle == INVALID_HANDLE_VALUE) return false;
    if (FlushFileBuffers(handle)) return true;
    setError(GetLastError());
    return false;
}

// Null when it fails, and the descriptor is then still the caller's.
std::FILE* readStream(int fd) {
    return _fdopen(fd, "rb");
}

bool status(const std::string& path, Info& info) {
    return statusAt(path, info, true);
}

bool linkStatus(const std::string& path, Info& info) {
    return statusAt(path, info, false);
}

bool status(int fd, Info& info) {
    const HANDLE handle = handleOf(fd);
    if (handle == INVALID_HANDLE_VALUE) return false;
    return infoOf(handle, info);
}

// Answers from the read-only attribute alone. An existing name without it counts as writable; a
// name that does not exist, or is no file, does not.
bool writable(const std::string& path) {
    std::wstring wide;
    if (!fileName(path, wide)) return false;
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_READONLY);
}

// A new file takes its directory's permissions; a read-only one is never
// replaced (the caller refuses it first).
bool keepOwnership(int, const Info&) {
    return true;
}

char separator() {
    return '\\';
}

bool isSeparator(char c) {
    return sep(c);
}

std::size_t lastSeparator(std::string_view path) {
    return path.find_last_of("/\\");
}

// "C:\x", "C:/x" and any name starting with two separators ("\\server\share", "\\?\C:\x") are
// full. "C:x" and "\x" depend on the current drive or directory, so they are not.
bool isFullPath(std::string_view path) {
    const bool drive = path.size() >= 3 && asciiLetter(path[0]) && path[1] == ':' && sep(path[2]);
    return drive || (path.size() >= 2 && sep(path[0]) && sep(path[1]));
}

bool samePath(std::string_view a, std::string_view b) {
    std::wstring wa, wb;
    // A name that is not valid UTF-8 is compared byte for byte.
    if (!toWide(a, wa) || !toWide(b, wb)) return a == b;
    return equalIgnoringCase(normalizedSeparators(wa), normalizedSeparators(wb));
}

// Trailing separators are dropped from the directory, except in a drive's root: "C:\data\" becomes
// "C:\data", but "C:\" stays. The path must then equal the directory, or start with it and
// continue with a separator, in any case. "C:\DATA\x" is inside "C:\data", "C:\database" is not,
// and "C:\x" is inside "C:\".
bool isInside(std::string_view path, std::string_view directory) {
    std::wstring p, d;
    if (!toWide(path, p) || !toWide(directory, d)) return false;
    p = normalizedSeparators(p);
    d = normalizedSeparators(d);
    while (d.size() > 1 && d.back() == L'\\' && !(d.size() == 3 && d[1] == L':')) d.pop_back();
    if (equalIgnoringCase(p, d)) return true;
    if (p.size() <= d.size() || !equalIgnoringCase(std::wstring_view(p).substr(0, d.size()), d)) return false;
    return d.back() == L'\\' || p[d.size()] == L'\\';
}

std::optional<std::string> realPath(const std::string& path) {
    std::wstring wide;
    if (!fileName(path, wide)) return std::nullopt;
    // Access 0 is enough to ask for the final name. BACKUP_SEMANTICS lets directories open too.
    // Links are followed to the file they reach.
    const HANDLE handle =
        CreateFileW(wide.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        setError(GetLastError());
        return std::nullopt;
    }
    std::wstring name(MAX_PATH, L'\0');
    // When the buffer is too small, the call answers the size it needs, null included, so the
    // second call fits. Zero, or an answer still as large as the buffer, is a failure. Its error
    // is read before CloseHandle can replace it.
    DWORD n = GetFinalPathNameByHandleW(handle, name.data(), static_cast<DWORD>(name.size()), FILE_NAME_NORMALIZED);
    if (n >= name.size()) {
        name.resize(n + 1);
        n = GetFinalPathNameByHandleW(handle, name.data(), static_cast<DWORD>(name.size()), FILE_NAME_NORMALIZED);
    }
    const DWORD error = GetLastError();
    CloseHandle(handle);
    if (n == 0 || n >= name.size()) {
        setError(error);
        return std::nullopt;
    }
    name.resize(n);
    // The final name carries the "\\?\" prefix, which is removed: "\\?\C:\x" becomes "C:\x", and
    // "\\?\UNC\srv\share" becomes "\\srv\share".
    if (name.starts_with(L"\\\\?\\UNC\\"))
        name = L"\\\\" + name.substr(8);
    else if (name.starts_with(L"\\\\?\\"))
        name = name.substr(4);
    return fromWide(name);
}

std::optional<std::string> readLink(const std::string& path) {
    std::wstring wide;
    if (!fileName(path, wide)) return std::nullopt;
    const HANDLE handle = CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        setError(GetLastError());
        return std::nullopt;
    }
    // REPARSE_DATA_BUFFER, which only the driver kit's headers declare.
    struct Names {
        USHORT substituteOffset, substituteLength, printOffset, printLength;
    };
    alignas(8) std::array<unsigned char, 16 * 1024> buffer{};
    DWORD n = 0;
    const bool read = DeviceIoControl(handle, FSCTL_GET_REPARSE_POINT, nullptr, 0, buffer.data(),
                                      static_cast<DWORD>(buffer.size()), &n, nullptr);
    CloseHandle(handle);
    if (!read || n < 8 + sizeof(Names)) return std::nullopt;
    ULONG tag = 0;
    std::memcpy(&tag, buffer.data(), sizeof tag);
    // After the 8-byte header (tag, data length, reserved) come the four USHORT offsets and
    // lengths. A symbolic link then has a 4-byte flags field before its names; a mount point does
    // not. Any other tag is not a link. The offsets count from where the names begin.
    std::size_t start = 8 + sizeof(Names);
    if (tag == IO_REPARSE_TAG_SYMLINK)
        start += sizeof(ULONG);  // its flags
    else if (tag != IO_REPARSE_TAG_MOUNT_POINT)
        return std::nullopt;
    Names names{};
    std::memcpy(&names, buffer.data() + 8, sizeof names);
    // The print name is preferred, and the substitute name is used when the print name is empty. A
    // name that reaches past the bytes returned is refused.
    const bool print = names.printLength > 0;
    const std::size_t offset = start + (print ? names.printOffset : names.substituteOffset);
    const std::size_t length = print ? names.printLength : names.substituteLength;
    if (offset + length > n) return std::nullopt;
    std::wstring target(length / sizeof(wchar_t), L'\0');
    std::memcpy(target.data(), buffer.data() + offset, target.size() * sizeof(wchar_t));
    if (target.starts_with(L"\\??\\")) target = target.substr(4);
    return fromWide(target);
}

std::vector<std::string> listDirectory(const std::string& directory) {
    std::vector<std::string> names;
    std::wstring wide;
    if (!fileName(directory, wide)) return names;
    // Searches "directory\*". FindExInfoBasic leaves out short names, and LARGE_FETCH asks for
    // larger batches. A directory that cannot be searched gives an empty list.
    if (!wide.empty() && wide.back() != L'\\' && wide.back() != L'/') wide += L'\\';
    wide += L'*';
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileExW(wide.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr,
                                           FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring_view name = found.cFileName;
        if (name != L"." && name != L"..") names.push_back(fromWide(name));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

bool rename(const std::string& from, const std::string& to) {
    std::wstring source, target;
    if (!fileName(from, source) || !fileName(to, target)) return false;
    // While the file is held, retries after 1, 2, 4 … ms, at most 50 ms per wait, until about a
    // second has passed. MOVEFILE_WRITE_THROUGH returns only once the rename is on the disk, which
    // is why syncPath skips directories.
    const auto limit = std::chrono::steady_clock::now() + kRenameWait;
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        if (MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        const DWORD error = GetLastError();
        // Another program holds the file (a reader, an editor, a virus
        // scanner): it lets go in a moment. A directory in its place never does.
        const bool held =
            error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_ACCESS_DENIED;
        if (!held || isDirectoryName(target) || std::chrono::steady_clock::now() >= limit) {
            setError(error);
            return false;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
}

bool remove(const std::string& path) {
    std::wstring wide;
    if (!fileName(path, wide)) return false;
    if (DeleteFileW(wide.c_str())) return true;
    setError(GetLastError());
    return false;
}

// A directory's entries need no flush: every rename here is written through.
bool syncPath(const std::string& path) {
    std::wstring wide;
    if (!fileName(path, wide)) return false;
    if (isDirectoryName(wide)) return true;
    // FlushFileBuffers needs a handle with write access, so the file is opened for writing, though
    // nothing is written.
    const HANDLE handle = CreateFileW(wide.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        setError(GetLastError());
        return false;
    }
    const bool flushed = FlushFileBuffers(handle);
    if (!flushed) setError(GetLastError());
    CloseHandle(handle);
    return flushed;
}

namespace {

// A new file under a name that no other has, opened as `open` opens one:
// every sharing mode, not inherited, a C runtime descriptor.
int createNew(const std::string& directory, std::string_view prefix, std::string_view suffix, DWORD attributes,
              std::string& path) {
    // Each try builds 16 hex digits from the process id, the tick count and a counter that every
    // thread advances, so the part changes from try to try. CREATE_NEW fails rather than open a
    // name already taken, and the next try follows. Any other error ends the attempt, and after
    // 100 taken names the answer is EEXIST.
    static std::atomic<uint32_t> counter{0};
    std::string base = directory;
    if (!base.empty() && !sep(base.back())) base += '\\';
    for (int tries = 0; tries < 100; ++tries) {
        const uint64_t unique = (static_cast<uint64_t>(GetCurrentProcessId()) << 32) ^ GetTickCount64() ^
                                (static_cast<uint64_t>(counter.fetch_add(1)) << 20);
        char part[17];
        std::snprintf(part, sizeof part, "%016llx", static_cast<unsigned long long>(unique));
        std::string name = base;
        name.append(prefix).append(part).append(suffix);
        std::wstring wide;
        // A prefix or suffix that makes no valid file name fails at once, with fileName's errno.
        if (!fileName(name, wide)) return -1;
        SECURITY_ATTRIBUTES security{sizeof security, nullptr, FALSE};
        const HANDLE handle = CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, &security, CREATE_NEW,
                                          attributes, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
            setError(error);
            return -1;
        }
        // Without _O_RDONLY, the descriptor both reads and writes, matching the handle's access.
        const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY | _O_NOINHERIT);
        if (fd < 0) {
            CloseHandle(handle);
            errno = EMFILE;
            return -1;
        }
        path = std::move(name);
        return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

// Windows removes a file opened to be deleted on close when its last handle
// goes, however the process ends.
int openAnonymous(const std::string& directory) {
    // The file gets a name, which is thrown away. FILE_FLAG_DELETE_ON_CLOSE removes it when its
    // last handle closes.
    std::string path;
    return createNew(directory, "~fiscalve-", ".tmp",
                     FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, path);
}

int createUnique(const std::string& directory, std::string_view prefix, std::string_view suffix, std::string& path) {
    return createNew(directory, prefix, suffix, FILE_ATTRIBUTE_NORMAL, path);
}

bool ownedByUser(const Info&) {
    return true;
}

int removeOnTermination(const std::string&) {
    return -1;
}

void forgetOnTermination(int) {}

Lock tryLock(int fd, bool exclusive) {
    const HANDLE handle = handleOf(fd);
    if (handle == INVALID_HANDLE_VALUE) return Lock::Unsupported;
    OVERLAPPED place = lockPlace();
    // LOCKFILE_FAIL_IMMEDIATELY answers at once instead of waiting. The lock covers only
    // lockPlace's byte, so reading and writing the content are never blocked. Once the lock is
    // taken, the descriptor is marked so that close unlocks it.
    const DWORD flags = (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0) | LOCKFILE_FAIL_IMMEDIATELY;
    if (LockFileEx(handle, flags, 0, 1, 0, &place)) {
        locking().add(fd);
        return Lock::Taken;
    }
    const DWORD error = GetLastError();
    setError(error);
    // A conflict answers Busy. Any other error answers Unsupported, with errno set from that
    // error.
    return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING || error == ERROR_SHARING_VIOLATION
               ? Lock::Busy
               : Lock::Unsupported;
}

int openDirectoryLock(const std::string& directory) {
    if (directory.empty()) {
        errno = ENOENT;
        return -1;
    }
    const std::string name = sep(directory.back()) ? directory : directory + '\\';
    // Created when missing, with write bits so that it is not made read-only. kNoFollow makes the
    // open fail with ELOOP when a link stands under that name.
    return open(name + "FISCALVE32.lock", kReadWrite | kCreate | kNoFollow, 0666);
}

int64_t processId() {
    return GetCurrentProcessId();
}

bool processAlive(int64_t pid) {
    if (pid <= 0 || pid > 0xFFFFFFFF) return false;
    // The smallest access right that still lets the exit code be read.
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    // No such process; any other refusal (another user's) leaves it alive.
    if (!process) return GetLastError() != ERROR_INVALID_PARAMETER;
    DWORD code = 0;
    // A running process reports STILL_ACTIVE. When the exit code cannot be read at all, the
    // process counts as alive, since only a process that surely ended answers false.
    const bool alive = !GetExitCodeProcess(process, &code) || code == STILL_ACTIVE;
    CloseHandle(process);
    return alive;
}

// Windows has no fork(): a new process starts without this one's state.
void atFork(void (*)(), void (*)(), void (*)()) {}

bool isNonBlockingPipe(int) {
    return false;
}

bool openNonBlockingPipe(int&, int&) {
    errno = ENOSYS;
    return false;
}

// A library that cannot load says so in words, never in a box that waits
// for someone to close it.
void* loadLibrary(const std::string& path, std::string& error) {
    std::wstring wide;
    if (!toWide(path, wide)) {
        error = "el nombre no es UTF-8 válido";
        return nullptr;
    }
    DWORD before = 0;
    // Affects only this thread and is restored after the load. The error code is read before that,
    // since the restoring call could change it.
    SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &before);
    const HMODULE library = LoadLibraryExW(wide.c_str(), nullptr, 0);
    const DWORD code = GetLastError();
    SetThreadErrorMode(before, nullptr);
    if (library == nullptr) {
        wchar_t* text = nullptr;
        const DWORD n = FormatMessageW(
            FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
            MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<wchar_t*>(&text), 0, nullptr);
        std::wstring words = n > 0 && text != nullptr ? std::wstring(text, n) : std::wstring();
        if (text != nullptr) LocalFree(text);
        while (!words.empty() && (words.back() == L'\n' || words.back() == L'\r' || words.back() == L' '))
            words.pop_back();
        // The message reads "error N: system text", with trailing line breaks and blanks removed
        // from the text. FormatMessageW allocated that text, and LocalFree released it.
        error = "error " + std::to_string(code) + (words.empty() ? std::string() : ": " + fromWide(words));
    }
    return library;
}

void* libraryFunction(void* library, const char* name) {
    // Returns the exported function's address as a plain pointer, null when the name is not
    // exported.
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void unloadLibrary(void* library) {
    FreeLibrary(static_cast<HMODULE>(library));
}

std::string fileOfAddress(const void* address) {
    HMODULE module = nullptr;
    // FROM_ADDRESS makes the call read the pointer as an address, not a name. UNCHANGED_REFCOUNT
    // leaves the module's count as it was, so no FreeLibrary follows.
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCWSTR>(address), &module))
        return {};
    std::wstring name(MAX_PATH, L'\0');
    // A name that fills the buffer may be cut short, so the buffer doubles and the call repeats,
    // up to eight times: from 260 characters to 33280. A name still cut short after that gives an
    // empty string.
    for (int tries = 0; tries < 8; ++tries) {
        const DWORD n = GetModuleFileNameW(module, name.data(), static_cast<DWORD>(name.size()));
        if (n == 0) return {};
        if (n < name.size()) {
            name.resize(n);
            if (name.starts_with(L"\\\\?\\")) name = name.substr(4);
            return fromWide(name);
        }
        name.resize(name.size() * 2);
    }
    return {};
}

// The console window's code page; output that goes to no console (a file,
// a pipe) takes the system's ANSI code page, as Windows programs read it.
// Letters the code page lacks take Windows' best fit, else '?'.
std::string terminalText(std::string_view utf8) {
    // GetConsoleOutputCP answers 0 when the process has no console.
    UINT page = GetConsoleOutputCP();
    if (page == 0) page = GetACP();
    if (page == CP_UTF8) return std::string(utf8);
    std::wstring wide;
    // Text that is not valid UTF-8 goes out unchanged, and empty text gives an empty string.
    if (!toWide(utf8, wide)) return std::string(utf8);
    if (wide.empty() || wide.size() > INT_MAX) return {};
    const int size = static_cast<int>(wide.size());
    // Flags 0 let the conversion use Windows' best-fit letters, and its default character for the
    // rest.
    const int n = WideCharToMultiByte(page, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return std::string(utf8);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(page, 0, wide.data(), size, out.data(), n, nullptr, nullptr);
    return out;
}

// From the process's environment block, where any C runtime's putenv lands.
std::string environment(const char* name) {
    std::wstring wide;
    if (!toWide(name, wide)) return {};
    // When the buffer is short, the call answers the size it needs, null included, so the second
    // call fits. Zero means unset or empty, and both give "". resize(n) drops the null.
    std::wstring value(256, L'\0');
    DWORD n = GetEnvironmentVariableW(wide.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (n >= value.size()) {
        value.resize(n);
        n = GetEnvironmentVariableW(wide.c_str(), value.data(), static_cast<DWORD>(value.size()));
    }
    if (n == 0 || n >= value.size()) return {};
    value.resize(n);
    return fromWide(value);
}

// The same growing loop as fileOfAddress; a null module means the program itself.
std::string executablePath() {
    std::wstring name(MAX_PATH, L'\0');
    for (int tries = 0; tries < 8; ++tries) {
        const DWORD n = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (n == 0) return {};
        if (n < name.size()) {
            name.resize(n);
            if (name.starts_with(L"\\\\?\\")) name = name.substr(4);
            return fromWide(name);
        }
        name.resize(name.size() * 2);
    }
    return {};
}

std::string homeDirectory() {
    // USERPROFILE only, so when it is unset the answer is empty.
    return environment("USERPROFILE");
}

// As the console's text asks it: IsWow64Process looked up in kernel32.dll,
// since a Windows that predates it has no 64-bit emulation to be under.
bool isWow64() {
    // LoadLibraryA on a library that is already loaded only raises its count, which FreeLibrary
    // lowers again. A process not under emulation, or a system without the function, answers
    // false.
    const HMODULE kernel = LoadLibraryA("kernel32.dll");
    if (!kernel) return false;
    using IsWow64Process = BOOL(WINAPI*)(HANDLE, PBOOL);
    const auto ask =
        reinterpret_cast<IsWow64Process>(reinterpret_cast<void (*)()>(GetProcAddress(kernel, "IsWow64Process")));
    BOOL wow64 = FALSE;
    const bool answered = ask && ask(GetCurrentProcess(), &wow64);
    FreeLibrary(kernel);
    return answered && wow64;
}

std::string serialPort(int n) {
    // The device-namespace form names every port, COM10 and above included: port 1 is "\\.\COM1".
    return "\\\\.\\COM" + std::to_string(n);
}

// A USB printer has no port of its own name on Windows: its driver's.
std::string usbPort() {
    return {};
}

// Only a name in the "\\.\" namespace with something after the prefix: "\\.\COM3" counts, while
// "COM3" and a bare "\\.\" do not.
bool isDevicePath(std::string_view name) {
    return name.size() > 4 && sep(name[0]) && sep(name[1]) && name[2] == '.' && sep(name[3]);
}

bool deviceOpens(const std::string& device) {
    std::wstring wide;
    if (!toWide(device, wide)) return false;
    // Share mode 0 asks for the device alone, so a port that another program has open fails here.
    // The name goes through toWide rather than fileName, which refuses devices.
    const HANDLE handle =
        CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    CloseHandle(handle);
    return true;
}

std::tm localTime(std::time_t instant) {
    int64_t local = 0;
    // When the conversion fails (no zone rules, or a year outside SYSTEMTIME's range), the UTC
    // fields are returned as they are.
    if (!convert(instant, true, local)) local = instant;
    return tmOf(local);
}

std::tm utcTime(std::time_t instant) {
    return tmOf(instant);
}

std::time_t fromLocalTime(const std::tm& local) {
    // secondsOf carries fields that are out of range. The result is then read as local time and
    // turned back into UTC, and if that fails the local seconds are used as they are. tm_isdst is
    // never read: the zone's rules for that year decide.
    const int64_t seconds = secondsOf(local);
    int64_t utc = 0;
    if (!convert(seconds, false, utc)) utc = seconds;
    return static_cast<std::time_t>(utc);
}

bool quotaExceeded(int error) {
    return error == kQuotaErrno;
}

}  // namespace sys
