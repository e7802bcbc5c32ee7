// A command's frames reach the journal (FISCALVE32.db-wal) in one write.
//
// SQLite writes each frame of a commit as two writes, its header and its
// page, so a command of five pages made ten write calls before its one
// flush. The store opens its files through a VFS of its own that stands on
// the system's: it keeps the journal's consecutive writes in memory and
// hands them to the system's VFS as one write before anything else touches
// the journal (the flush of the commit above all, a read, a size asked, a
// cut, the close). Nothing is durable before the flush in either case, and
// nothing of the journal is read before it, by this connection or another
// (a commit is seen by others only once flushed), so what reaches the disk,
// and when it is safe, is as before; only the calls are fewer. The database
// file itself and the shared memory go straight to the system's VFS.
#pragma once

namespace emulador {

// The name to open a store with (sqlite3_open_v2), registered at the first
// call; empty when it could not be, and the system's VFS then serves alone.
const char* vfsDelAlmacen();

}  // namespace emulador
