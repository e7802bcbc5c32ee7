// What tells one version of a file from another without reading it, at the
// cost of one look at the file: a file replaced by a rename is another file
// (another inode; on Windows another file index), one rewritten in place has
// another size or time. The emulated printer compares its configuration file
// and its memory with what it last read at every call.
#pragma once

#include <cstdint>
#include <string>

#include "common/system/system.h"

struct FileStamp {
    bool exists = false;
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modifiedNs = 0;
    int64_t changedNs = 0;

    // The same file: the same inode of the same device, whatever became of
    // its content.
    bool sameFile(const FileStamp& other) const {
        return exists && other.exists && device == other.device && inode == other.inode;
    }
    // The same file with, as far as its times tell, the same content.
    bool operator==(const FileStamp& other) const = default;
};

// Through symbolic links, as the file is opened.
inline FileStamp stampOf(const std::string& path) {
    sys::Info info;
    FileStamp stamp;
    if (!sys::status(path, info)) return stamp;
    stamp.exists = true;
    stamp.device = info.device;
    stamp.inode = info.index;
    stamp.size = info.size;
    stamp.modifiedNs = info.modifiedNs;
    stamp.changedNs = info.changedNs;
    return stamp;
}
