// The pages a command wrote into the printer's journal (FISCALVE32.db-wal),
// read from the journal's own frames: each frame is one page that a commit
// wrote. A command's frames are those after the ones that were there before
// it, or all of them when the journal started again from its head meanwhile
// (its salt changed). Counting frames rather than the file's growth keeps
// the count right across those restarts.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace bench {

class Diario {
  public:
    explicit Diario(const std::filesystem::path& directorio);

    // Where the journal stands before a command.
    void antes();
    // The page numbers the frames after antes() hold, in order.
    std::vector<uint32_t> despues();

  private:
    struct Posicion {
        uint32_t sal1 = 0, sal2 = 0;
        uint64_t marcos = 0;
    };
    // The valid frames: those of the journal's present salt, up to the last
    // one that ends a commit.
    Posicion lee(std::vector<uint32_t>* paginas, uint64_t desde) const;

    std::filesystem::path ruta_;
    Posicion antes_;
};

// What each page of the store holds: the table or index it belongs to, as
// SQLite's own dbstat names it ("libre" for a page of none).
std::map<uint32_t, std::string> duenosDePaginas(const std::filesystem::path& db);

}  // namespace bench
