// The paper, "Papel.txt", kept a faithful copy of the audit roll: the same
// lines, in the same order, as printed. A command's lines reach the paper
// under the command's write lock and before its commit, and the roll's last
// line holds the paper's size once it is printed, in that same transaction.
// So the paper is either as the roll says, or longer by the lines of a
// command that never committed (a process killed in between), which the
// next command or opening cuts off. A paper shorter than the roll says (a
// lost file, a power cut before the disk had its end) gets its missing
// lines again from the roll; a paper that is not the roll's at all is kept
// aside under another name and a new one is written.
//
// The paper is not synced at every command (that would be a second disk
// write per command): a power cut may leave its newest part with its size
// but without its data, zeros in place of the text. The store keeps how far
// the paper is vouched for, compared with the roll and synced; an opening
// compares what lies past it with the roll and writes again what the disk
// lost. The Z report syncs the paper and vouches for it, so what an opening
// compares is at most a day's paper (and never more than a few hundred KiB
// for long: past that the opening vouches for it).
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "emulator/output/paper.h"
#include "emulator/output/paper_file.h"
#include "emulator/store/store.h"

namespace emulador {

// The paper cannot be written or brought in step; what() is Spanish.
class ErrorPapel : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum class Revision {
    Rapida,    // sizes only: what every command that changes the printer does first
    Completa,  // sizes, and the text past what is vouched for: when the printer opens
};

// Brings the paper in step with the store, inside a write transaction. True
// when it changed what the store records: that change must then be committed
// on its own, whatever the command that follows does. `archivo` is the
// paper that the process keeps open (see paper_file.h).
bool ajustaPapel(Almacen& almacen, ArchivoPapel& archivo, Revision revision);

// The lines of one command, added to the audit roll and to the paper in the
// command's transaction. Destroyed before confirmada(), which the caller says
// once the transaction is committed, it cuts them off the paper again. With
// `asegura` the paper is synced and vouched for up to these lines, in the
// same transaction.
class Impresion {
  public:
    Impresion(Almacen& almacen, ArchivoPapel& archivo, const std::vector<LineaImpresa>& lineas,
              const std::string& momento, bool asegura = false);
    ~Impresion();
    Impresion(const Impresion&) = delete;
    Impresion& operator=(const Impresion&) = delete;

    void confirmada() { confirmada_ = true; }

  private:
    ArchivoPapel& archivo_;
    int64_t desde_ = 0;
    bool escrito_ = false;
    bool confirmada_ = false;
};

}  // namespace emulador
