// The paper, "Papel.txt", kept a faithful copy of the audit roll: the same
// lines, in the same order, as printed. A command's lines reach the paper
// under the command's write lock and before its commit, and the store keeps
// how far the paper holds the roll in that same transaction. So the paper is
// either as the store says, or longer by the lines of a command that never
// committed (a process killed in between), which the next command or opening
// cuts off. A paper shorter than the store says (a lost file, a power cut
// before the disk had its end) gets its missing lines again from the roll;
// a paper that is not the roll's at all is kept aside under another name and
// a new one is written.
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
    Completa,  // sizes and the number of lines: when the printer opens
};

// Brings the paper in step with the store, inside a write transaction. True
// when it changed what the store records: that change must then be committed
// on its own, whatever the command that follows does.
bool ajustaPapel(Almacen& almacen, const std::string& directorio, Revision revision);

// The lines of one command, added to the audit roll and to the paper in the
// command's transaction. Destroyed before confirmada(), which the caller says
// once the transaction is committed, it cuts them off the paper again.
class Impresion {
  public:
    Impresion(Almacen& almacen, const std::string& directorio, const std::vector<LineaImpresa>& lineas,
              const std::string& momento);
    ~Impresion();
    Impresion(const Impresion&) = delete;
    Impresion& operator=(const Impresion&) = delete;

    void confirmada() { confirmada_ = true; }

  private:
    ArchivoPapel archivo_;
    int64_t desde_ = 0;
    bool escrito_ = false;
    bool confirmada_ = false;
};

}  // namespace emulador
