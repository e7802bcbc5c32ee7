// Status.txt is written over in place at every answer: a shorter status
// leaves nothing of the longer one behind, and a link or a pipe in its place
// is replaced, never written through or waited on.
#include "emulator/output/output_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/common/temp_dir.h"

TEST(EmuladorArchivosDeSalida, ElEstadoSeSobrescribeEnSuSitio) {
    const DirectorioTemporal dir;
    const std::string estado = dir.ruta() + "Status.txt";
    ASSERT_TRUE(emulador::sobrescribeArchivo(estado, "FiscalVE_VendeArticulo\nACK: 21\nST3: 11\n"));
    const auto inodo = std::filesystem::status(estado).type();
    struct stat antes {};
    ASSERT_EQ(::stat(estado.c_str(), &antes), 0);
    ASSERT_TRUE(emulador::sobrescribeArchivo(estado, "FiscalVE_X\nACK: 6\n"));
    EXPECT_EQ(leerArchivo(estado), "FiscalVE_X\nACK: 6\n");
    struct stat despues {};
    ASSERT_EQ(::stat(estado.c_str(), &despues), 0);
    EXPECT_EQ(antes.st_ino, despues.st_ino) << "written in place, not renamed over";
    EXPECT_EQ(inodo, std::filesystem::file_type::regular);

    // A link planted in its place: the link goes, its target stays as it was.
    const std::string fuera = dir.ruta() + "ajeno.txt";
    escribirArchivo(fuera, "no tocar");
    std::filesystem::remove(estado);
    std::filesystem::create_symlink(fuera, estado);
    ASSERT_TRUE(emulador::sobrescribeArchivo(estado, "ACK: 6\n"));
    EXPECT_EQ(leerArchivo(fuera), "no tocar");
    EXPECT_FALSE(std::filesystem::is_symlink(estado));
    EXPECT_EQ(leerArchivo(estado), "ACK: 6\n");

    // A pipe in its place is replaced without waiting for a reader.
    std::filesystem::remove(estado);
    ASSERT_EQ(::mkfifo(estado.c_str(), 0644), 0);
    ASSERT_TRUE(emulador::sobrescribeArchivo(estado, "ACK: 21\n"));
    EXPECT_TRUE(std::filesystem::is_regular_file(estado));
    EXPECT_EQ(leerArchivo(estado), "ACK: 21\n");

    // A directory in its place is refused, and stays.
    std::filesystem::remove(estado);
    std::filesystem::create_directory(estado);
    EXPECT_FALSE(emulador::sobrescribeArchivo(estado, "ACK: 6\n"));
    EXPECT_TRUE(std::filesystem::is_directory(estado));
}
