// The audit roll through the C API: its download into our file format, the
// conversion of such a file to TXT and RTF, its printing, the names of the
// files, and the refusals of each.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/emulator/printer_fixture.h"

namespace prueba {
namespace {

// Adds helpers to the printer test fixture. They pull the printed text out of a download file and
// out of a TXT conversion, so both can be compared line for line with Papel.txt. They also check
// the printer's directory for half-written files and rewrite the printer's date in the six-digit
// form the detail print takes.
class EmuladorCinta : public CasosDeImpresora {
  protected:
    // The lines of a download file between its head and its closing line.
    static std::vector<std::string> textos(const std::string& descarga) {
        // Only lines that start with "L\t" are kept. Head lines such as SERIAL and the closing FIN
        // line are skipped.
        std::vector<std::string> lista;
        for (const std::string& l : lineasDe(descarga)) {
            if (!l.starts_with("L\t")) continue;
            // Each pass moves p just past the next tab. After four passes p is where the fifth
            // field starts: for "L\tx\t000001\t2024-01-02 12:00\tTEXTO" it lands on "TEXTO". That
            // field is the printed line and runs to the end of the line.
            std::size_t p = 0;
            for (int i = 0; i < 4; ++i) p = l.find('\t', p) + 1;
            lista.push_back(l.substr(p));
        }
        return lista;
    }
    // The printed lines of a TXT conversion, between its two rules of '='.
    static std::vector<std::string> cuerpo(const std::string& txt) {
        const std::vector<std::string> lineas = lineasDe(txt);
        // The 48 '=' characters are the same width as a printed line; the TXT conversion frames
        // its body with two such rules.
        const std::string regla(48, '=');
        const auto inicio = std::find(lineas.begin(), lineas.end(), regla);
        // base() of a reverse iterator points one element past the one it was found at, so
        // subtracting 1 gives the last rule itself, read forward.
        const auto fin = std::find(lineas.rbegin(), lineas.rend(), regla).base() - 1;
        // If there is no rule, or the first and last rule are the same line, there is no body and
        // the result is empty.
        if (inicio == lineas.end() || fin <= inicio) return {};
        return {inicio + 1, fin};
    }
    // Nothing half-written left behind by the library.
    bool sinTemporales() const {
        // Any entry whose name contains ".tmp." counts as a leftover. The tests call this after
        // refusals to show that a failed call leaves no partial output.
        for (const auto& e : std::filesystem::directory_iterator(directorio()))
            if (e.path().filename().string().find(".tmp.") != std::string::npos) return false;
        return true;
    }
    std::string hoyDDMMAA() {
        // The date is read as DD/MM/YYYY. Day, month and the last two year digits are kept, so
        // "05/03/2024" becomes "050324".
        const std::string f = fechaImpresora();
        return f.substr(0, 2) + f.substr(3, 2) + f.substr(8, 2);
    }
};

// Downloads the whole roll, a date range and a COO range. Each one must hold exactly the lines on
// the paper; for the COO range, only those of its document.
TEST_F(EmuladorCinta, DescargaTodoPorFechasYPorCoo) {
    // The clock is pinned at noon today, so every document below carries today's date. The date
    // selections later depend on that.
    ASSERT_EQ(relojAlMediodia(0), 1);
    ASSERT_TRUE(recibo());
    ASSERT_TRUE(recibo());
    ASSERT_TRUE(acepta(FiscalVE_LecturaX()));
    // This snapshot of the paper is the reference every download below must reproduce.
    const std::vector<std::string> papel = lineasDe(leeArchivo(archivo("Papel.txt")));
    const std::string hoy = fechaImpresora();

    // The console's default name lands in the printer's directory.
    ASSERT_TRUE(acepta(FiscalVE_DownloadMFD("C:\\rolloauditoria.mfd", "0", hoy.c_str(), hoy.c_str(), "1")));
    const std::string todo = leeArchivo(archivo("rolloauditoria.mfd"));
    // The head lists the printer and memory serials, the user and the selection before the
    // GENERADO line.
    EXPECT_TRUE(
        todo.starts_with("FISCALVE32 ROLLO DE AUDITORIA 1\nSERIAL 1FC1300001\nSERIAL_MEMORIA MF1FC1300001\n"
                         "USUARIO 1\nSELECCION TODO\nGENERADO "));
    EXPECT_EQ(textos(todo), papel);
    // The closing line carries the number of L lines, which is the same as the number of lines on
    // the paper.
    EXPECT_NE(todo.find("\nFIN " + std::to_string(papel.size()) + " "), std::string::npos);

    // Type "1" selects by date. Today alone covers all three documents, so the result equals the
    // whole roll.
    ASSERT_TRUE(acepta(FiscalVE_DownloadMFD("C:\\rolloauditoria.mfd", "1", hoy.c_str(), hoy.c_str(), "1")));
    EXPECT_EQ(textos(leeArchivo(archivo("rolloauditoria.mfd"))), papel);

    // A Linux path as it is; a plain name in the printer's directory.
    const std::string fuera = temporal_.ruta() + "fuera.mfd";
    // Type "2" selects by COO. "000002" and "2" name the same document, so padded and unpadded
    // forms are both accepted.
    ASSERT_TRUE(acepta(FiscalVE_DownloadMFD(fuera.c_str(), "2", "000002", "2", "1")));
    const std::vector<std::string> segundo = textos(leeArchivo(fuera));
    ASSERT_FALSE(segundo.empty());
    // Every L line of this selection carries COO 000002 in its own field.
    for (const std::string& l : lineasDe(leeArchivo(fuera))) {
        if (l.starts_with("L\t")) {
            EXPECT_NE(l.find("\t000002\t"), std::string::npos) << l;
        }
    }
    // COO 1 to 3 spans the whole roll. A name with no folder is written into the printer's
    // directory.
    ASSERT_TRUE(acepta(FiscalVE_DownloadMFD("rollo.mfd", "2", "1", "3", "1")));
    EXPECT_EQ(textos(leeArchivo(archivo("rollo.mfd"))), papel);
    EXPECT_TRUE(sinTemporales());
    // A download prints nothing and takes no COO.
    EXPECT_EQ(lineasDe(leeArchivo(archivo("Papel.txt"))), papel);
    EXPECT_EQ(consulta(FiscalVE_NumeroCupon, 6), "000003");
}

// The roll is in the order of its COO and its moments but where the COO
// starts again after 999999 or the clock was set back: a selection holds
// every line of its documents and days across those breaks, and no other,
// just as the whole roll filtered line by line.
TEST_F(EmuladorCinta, LasSeleccionesCruzanLosSaltosDelCooYDelReloj) {
    ASSERT_EQ(relojAlMediodia(0), 1);
    ASSERT_TRUE(recibo());  // 000001, today
    // Moving the counter to 999997 makes the next receipt 999998. The X reading after it is
    // 999999, and the one after that wraps back to 000001.
    ASSERT_EQ(sql("UPDATE contadores SET coo = 999997"), SQLITE_OK);
    ASSERT_TRUE(recibo());  // 999998
    // The clock moves two days back, so the 999999 and second 000001 readings fall on a day
    // earlier than today's receipts.
    ASSERT_EQ(relojAlMediodia(-2), 1);
    ASSERT_TRUE(acepta(FiscalVE_LecturaX()));  // 999999, two days ago
    ASSERT_TRUE(acepta(FiscalVE_LecturaX()));  // 000001 again
    ASSERT_EQ(relojAlMediodia(0), 1);
    ASSERT_TRUE(acepta(FiscalVE_LecturaX()));  // 000002, today
    ASSERT_EQ(relojAlMediodia(-1), 1);
    ASSERT_TRUE(acepta(FiscalVE_LecturaX()));  // 000003, yesterday

    struct Linea {
        std::string coo, dia, texto;
    };
    std::vector<Linea> todas;
    // The whole roll, with null dates, is the source every selection's expected lines are filtered
    // from.
    ASSERT_TRUE(acepta(FiscalVE_DownloadMFD("todo.mfd", "0", nullptr, nullptr, "1")));
    for (const std::string& l : lineasDe(leeArchivo(archivo("todo.mfd")))) {
        if (!l.starts_with("L\t")) continue;
        // Each field starts one past a tab. The COO is the six digits after the second tab, and
        // the moment's first ten characters are its date.
        const std::size_t coo = l.find('\t', 2) + 1, momento = l.find('\t', coo) + 1, texto = l.find('\t', momento) + 1;
        todas.push_back({l.substr(coo, 6), l.substr(momento, 10), l.substr(texto)});
    }
    // Rewrites DD/MM/YYYY as YYYY-MM-DD, the form of the moment's date. Plain string comparison
    // then orders the days, as the predicates below need.
    const auto dia = [&](int dias) {
        const std::string f = fechaDentroDe(dias);
        return f.substr(6, 4) + "-" + f.substr(3, 2) + "-" + f.substr(0, 2);
    };
    struct Seleccion {
        const char* tipo;
        std::string inicial, final;
        std::function<bool(const Linea&)> elige;
    };
    // COO "1" to "1" must bring both documents numbered 000001, today's receipt and the reading
    // after the wrap. "3" to "999997" brings only yesterday's 000003. The dates two days ago to
    // yesterday bring the 999999, second 000001 and 000003 readings.
    const Seleccion selecciones[] = {
        {"2", "1", "1", [](const Linea& l) { return l.coo == "000001"; }},
        {"2", "1", "2", [](const Linea& l) { return l.coo <= "000002"; }},
        {"2", "999998", "999999", [](const Linea& l) { return l.coo >= "999998"; }},
        {"2", "3", "999997", [](const Linea& l) { return l.coo >= "000003" && l.coo <= "999997"; }},
        {"1", fechaDentroDe(0), fechaDentroDe(0), [&](const Linea& l) { return l.dia == dia(0); }},
        {"1", fechaDentroDe(-2), fechaDentroDe(-2), [&](const Linea& l) { return l.dia == dia(-2); }},
        {"1", fechaDentroDe(-2), fechaDentroDe(-1), [&](const Linea& l) { return l.dia < dia(0); }},
        {"1", fechaDentroDe(-1), fechaDentroDe(0), [&](const Linea& l) { return l.dia >= dia(-1); }},
    };
    for (const Seleccion& s : selecciones) {
        SCOPED_TRACE(std::string(s.tipo) + " " + s.inicial + " " + s.final);
        std::vector<std::string> esperadas;
        for (const Linea& l : todas)
            if (s.elige(l)) esperadas.push_back(l.texto);
        // An empty expectation would make the comparison below pass trivially, so each selection
        // must match at least one line.
        ASSERT_FALSE(esperadas.empty());
        ASSERT_TRUE(acepta(FiscalVE_DownloadMFD("parte.mfd", s.tipo, s.inicial.c_str(), s.final.c_str(), "1")));
        EXPECT_EQ(textos(leeArchivo(archivo("parte.mfd"))), esperadas);
    }
    // A selection between the breaks, with nothing in it.
    EXPECT_EQ(FiscalVE_DownloadMFD("nada.mfd", "2", "4", "999997", "1"), -28);
}

// Each row has a name, a preparation, the call, and the results it must give. Those are the return
// value, the ACK (6) or NAK (21) byte, and a further status number. Malformed arguments give -2, a
// selection with nothing in it gives -28, and a refusal by the printer returns 1 with NAK.
TEST_F(EmuladorCinta, DescargaRechazos) {
    // Wraps recibo so that it can serve as a row's preparation beside nada and abierto.
    const auto conRecibo = [] { return recibo(); };
    ASSERT_TRUE(recibo());
    const std::string hoy = fechaImpresora();
    // clang-format off
    corre({
        {"tipo 3",                  conRecibo, [] { return FiscalVE_DownloadMFD("r.mfd", "3", "", "", "1"); }, -2, 21, 4},
        {"tipo vacío",              conRecibo, [] { return FiscalVE_DownloadMFD("r.mfd", nullptr, "", "", "1"); }, -2, 21, 4},
        {"sin nombre",              conRecibo, [] { return FiscalVE_DownloadMFD(nullptr, "0", "", "", "1"); }, -2, 21, 4},
        {"solo una unidad",         conRecibo, [] { return FiscalVE_DownloadMFD("C:\\", "0", "", "", "1"); }, -2, 21, 4},
        {"carpeta inexistente",     conRecibo, [] { return FiscalVE_DownloadMFD("/no/existe/r.mfd", "0", "", "", "1"); }, -2, 21, 4},
        {"usuario con letras",      conRecibo, [] { return FiscalVE_DownloadMFD("r.mfd", "0", "", "", "uno"); }, -2, 21, 98},
        {"usuario cero",            conRecibo, [] { return FiscalVE_DownloadMFD("r.mfd", "0", "", "", "0"); }, -2, 21, 4},
        {"usuario vacío",           conRecibo, [] { return FiscalVE_DownloadMFD("r.mfd", "0", "", "", ""); }, -2, 21, 4},
        {"otro usuario",            conRecibo, [] { return FiscalVE_DownloadMFD("r.mfd", "0", "", "", "2"); }, -28, 21, 160},
        {"fecha inicial mala",      conRecibo, [hoy] { return FiscalVE_DownloadMFD("r.mfd", "1", "31/02/2024", hoy.c_str(), "1"); }, 1, 21, 52},
        {"fecha final mala",        conRecibo, [hoy] { return FiscalVE_DownloadMFD("r.mfd", "1", hoy.c_str(), "12/13/26", "1"); }, 1, 21, 53},
        {"fechas al revés",         conRecibo, [hoy] { return FiscalVE_DownloadMFD("r.mfd", "1", hoy.c_str(), "01/01/2020", "1"); }, 1, 21, 53},
        {"fechas sin nada",         conRecibo, [] { return FiscalVE_DownloadMFD("r.mfd", "1", "01/01/2020", "31/12/2020", "1"); }, -28, 21, 160},
        {"COO cero",                conRecibo, [] { return FiscalVE_DownloadMFD("r.mfd", "2", "0", "5", "1"); }, 1, 21, 214},
        {"COO al revés",            conRecibo, [] { return FiscalVE_DownloadMFD("r.mfd", "2", "5", "1", "1"); }, 1, 21, 214},
        {"COO con letras",          conRecibo, [] { return FiscalVE_DownloadMFD("r.mfd", "2", "a", "5", "1"); }, 1, 21, 214},
        {"COO sin nada",            conRecibo, [] { return FiscalVE_DownloadMFD("r.mfd", "2", "7", "9", "1"); }, -28, 21, 160},
        {"rollo vacío",             nada,      [] { return FiscalVE_DownloadMFD("r.mfd", "0", "", "", "1"); }, -28, 21, 160},
        {"con un cupón abierto",    abierto,   [] { return FiscalVE_DownloadMFD("r.mfd", "0", "", "", "1"); }, 1, 6, 0},
    });
    // clang-format on
    EXPECT_TRUE(sinTemporales());
}

// The library's own files are never replaced by a download or a conversion.
TEST_F(EmuladorCinta, LosArchivosPropiosNoSeReemplazan) {
    // One receipt, a serial X reading and a download create the database, log, paper and return
    // files before their names are tried.
    ASSERT_TRUE(recibo());
    ASSERT_TRUE(acepta(FiscalVE_LecturaXSerial()));
    ASSERT_TRUE(acepta(FiscalVE_DownloadMFD("r.mfd", "0", "", "", "1")));
    // The last name reaches the database through "./sub/../". It must be refused even by that
    // detour, which is why sub is created first.
    const std::vector<std::string> propios = {
        "C:\\FISCALVE32.db", "FISCALVE32.db-wal", "C:\\Papel.txt", "Status.txt",
        "Retorno.txt",       "FISCALVE32.log",    rutaIni(),       directorio() + "./sub/../FISCALVE32.db"};
    std::filesystem::create_directory(archivo("sub"));
    const std::string ini = leeArchivo(rutaIni());
    for (const std::string& nombre : propios) {
        // Both a download and a conversion onto each of these names must return -2.
        EXPECT_EQ(FiscalVE_DownloadMFD(nombre.c_str(), "0", "", "", "1"), -2) << nombre;
        EXPECT_EQ(FiscalVE_FormatoDatosMFD("r.mfd", nombre.c_str(), "0", "0", "", "", "1"), -2) << nombre;
    }
    // The ini file, the database's integrity and the grand total of the single receipt are all
    // unchanged.
    EXPECT_EQ(leeArchivo(rutaIni()), ini);
    EXPECT_EQ(valorSql("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(consulta(FiscalVE_GranTotal, 18), "000000000000000600");
}

// A name taken inside the printer's directory stays there: no "..", no
// folder that is a link out of it. And a download or a conversion replaces
// only an empty file or one this library wrote in that same format, wherever
// it is; never a program, the library, another printer's memory, a pipe.
// Every refusal is -2, its reason in the log.
TEST_F(EmuladorCinta, LosNombresNoSalenDelDirectorioNiReemplazanOtrosArchivos) {
    // The receipt gives the roll something to download.
    ASSERT_TRUE(recibo());
    const std::string otra = temporal_.ruta() + "otra/";
    std::filesystem::create_directories(otra);
    std::filesystem::create_directories(archivo("sub"));
    // "enlace" is a folder link inside the printer's directory that points at otra, outside it.
    std::filesystem::create_directory_symlink(otra, archivo("enlace"));
    // A file that starts with the SQLite header stands in that other folder, named like the
    // database.
    escribirArchivo(otra + "FISCALVE32.db", "SQLite format 3" + std::string(100, '\0'));
    // A file with an ELF header and owner execute rights lies in the directory.
    escribirArchivo(archivo("libFiscalVE32.so"),
                    "\x7F"
                    "ELF" +
                        std::string(100, '\0'));
    std::filesystem::permissions(archivo("libFiscalVE32.so"), std::filesystem::perms::owner_all);
    escribirArchivo(archivo("notas.txt"), "mis notas\n");
    escribirArchivo(archivo("vacio.mfd"), "");
    ASSERT_EQ(::mkfifo(archivo("tuberia").c_str(), 0600), 0);
    const std::string absolutaAjena = otra + "FISCALVE32.db";
    const std::string absolutaNueva = otra + "rollo.mfd";
    struct Caso {
        std::string nombre;
        int32_t retorno;
    };
    // Names that climb out with "..", pass through the link, or hit another program's file must be
    // refused. The empty .mfd, a subfolder and a new absolute path are accepted. Repeating a name
    // shows that a download may replace its own earlier download.
    const Caso descargas[] = {
        {"../x.mfd", -2},     {"sub/../../x.mfd", -2},
        {"enlace/x.mfd", -2}, {"../otra/FISCALVE32.db", -2},
        {absolutaAjena, -2},  {"libFiscalVE32.so", -2},
        {"notas.txt", -2},    {"tuberia", -2},
        {"vacio.mfd", 1},     {"sub/rollo.mfd", 1},
        {"C:\\rollo.mfd", 1}, {"C:\\rollo.mfd", 1},  // its own download again
        {absolutaNueva, 1},   {absolutaNueva, 1},
    };
    std::vector<std::pair<std::string, std::string>> ajenos;
    for (const std::string& f : {absolutaAjena, archivo("libFiscalVE32.so"), archivo("notas.txt")})
        ajenos.emplace_back(f, leeArchivo(f));
    for (const Caso& c : descargas)
        EXPECT_EQ(FiscalVE_DownloadMFD(c.nombre.c_str(), "0", "", "", "1"), c.retorno) << c.nombre;
    // A refused "../x.mfd" must not have been created, neither above the directory nor through the
    // link.
    EXPECT_FALSE(std::filesystem::exists(temporal_.ruta() + "x.mfd"));
    EXPECT_FALSE(std::filesystem::exists(otra + "x.mfd"));
    for (const auto& [ruta, contenido] : ajenos) EXPECT_EQ(leeArchivo(ruta), contenido) << ruta;
    EXPECT_TRUE(std::filesystem::is_fifo(archivo("tuberia")));
    EXPECT_NE(leeArchivo(archivo("FISCALVE32.log")).find("FiscalVE_DownloadMFD MOTIVO: "), std::string::npos);

    // A conversion replaces a conversion of its own format, nothing else.
    const Caso conversiones[] = {
        {"rollo.txt", 1}, {"rollo.txt", 1}, {"vacio.mfd", -2}, {"../x.txt", -2}, {"enlace/x.txt", -2},
    };
    // rollo.txt can be written twice because the second call replaces the first conversion.
    // vacio.mfd now holds a download, which a TXT conversion may not replace.
    for (const Caso& c : conversiones)
        EXPECT_EQ(FiscalVE_FormatoDatosMFD("rollo.mfd", c.nombre.c_str(), "0", "0", "", "", "1"), c.retorno)
            << c.nombre;
    // An RTF replaces an earlier RTF. An RTF onto rollo.txt is refused because that file holds a
    // TXT conversion.
    EXPECT_TRUE(acepta(FiscalVE_FormatoDatosMFD("rollo.mfd", "otro.rtf", "1", "0", "", "", "1")));
    EXPECT_TRUE(acepta(FiscalVE_FormatoDatosMFD("rollo.mfd", "otro.rtf", "1", "0", "", "", "1")));
    EXPECT_EQ(FiscalVE_FormatoDatosMFD("rollo.mfd", "rollo.txt", "1", "0", "", "", "1"), -2);
    // Nor read from outside through a name taken inside.
    ASSERT_TRUE(acepta(FiscalVE_DownloadMFD(absolutaNueva.c_str(), "0", "", "", "1")));
    EXPECT_EQ(FiscalVE_FormatoDatosMFD("enlace/rollo.mfd", "rollo.txt", "0", "0", "", "", "1"), -2);
    EXPECT_TRUE(acepta(FiscalVE_FormatoDatosMFD(absolutaNueva.c_str(), "rollo.txt", "0", "0", "", "", "1")));
    EXPECT_TRUE(sinTemporales());
}

// A pipe named as the download to convert does not hold the call (and with
// it every other call of the process) waiting for a writer.
TEST_F(EmuladorCinta, UnaTuberiaNoDetieneLaConversion) {
    ASSERT_TRUE(recibo());
    const std::string tuberia = archivo("tuberia.mfd");
    ASSERT_EQ(::mkfifo(tuberia.c_str(), 0600), 0);
    // terminada tells the watcher the call has returned. detenida records that the watcher found
    // the call still reading the pipe.
    std::atomic<bool> terminada{false}, detenida{false};
    // Should the call still wait after two seconds, a writer frees it.
    std::thread vigia([&] {
        // The watcher checks up to 20 times at 100 ms intervals, about two seconds in all, and
        // stops early once the call is done.
        for (int i = 0; i < 20 && !terminada; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (terminada) return;
        // Opening a FIFO for writing with O_NONBLOCK succeeds only while some reader holds it
        // open. Success therefore means the call was stuck opening or reading the pipe, and
        // closing the writer releases it.
        const int fd = ::open(tuberia.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
            detenida = true;
            ::close(fd);
        }
    });
    // The pipe is refused with -2 instead of being read.
    EXPECT_EQ(FiscalVE_FormatoDatosMFD("tuberia.mfd", "rollo.txt", "0", "0", "", "", "1"), -2);
    terminada = true;
    vigia.join();
    EXPECT_FALSE(detenida) << "the call waited on the pipe";
    // The log names the reason: the file is not a regular file.
    EXPECT_NE(leeArchivo(archivo("FISCALVE32.log")).find("no es un archivo regular"), std::string::npos);
}

// Downloaded and converted with the console's defaults, the TXT holds the
// lines the printer printed that day, exactly.
TEST_F(EmuladorCinta, ConvierteATxtYRtf) {
    ASSERT_EQ(relojAlMediodia(0), 1);
    ASSERT_TRUE(recibo());
    // The Latin-1 é and the braces in the address are used later to check the RTF escaping.
    ASSERT_TRUE(acepta(FiscalVE_AbreComprobanteDeVentaEx("10.123.154-98", "Jos\xE9 P\xE9rez", "{Caracas}")));
    ASSERT_TRUE(acepta(FiscalVE_AnulaCupon()));
    const std::vector<std::string> papel = lineasDe(leeArchivo(archivo("Papel.txt")));
    const std::string hoy = fechaImpresora();
    ASSERT_TRUE(acepta(FiscalVE_DownloadMFD("C:\\rolloauditoria.mfd", "1", hoy.c_str(), hoy.c_str(), "1")));
    // Format "0" is TXT and type "1" selects by date, using the same day as the download.
    ASSERT_TRUE(acepta(FiscalVE_FormatoDatosMFD("C:\\rolloauditoria.mfd", "C:\\rolloauditoria.txt", "0", "1",
                                                hoy.c_str(), hoy.c_str(), "1")));
    const std::string txt = leeArchivo(archivo("rolloauditoria.txt"));
    EXPECT_EQ(cuerpo(txt), papel);
    EXPECT_TRUE(
        txt.starts_with("ROLLO DE AUDITOR\xCD"
                        "A\nIMPRESORA: 1FC1300001\n"));
    EXPECT_NE(
        txt.find("\nSELECCI\xD3N: FECHAS " + hoy.substr(0, 2) + "-" + hoy.substr(3, 2) + "-" + hoy.substr(6) + " A "),
        std::string::npos);
    // The TXT ends with the count of body lines, which equals the paper's lines.
    EXPECT_TRUE(txt.ends_with("\nL\xCDNEAS: " + std::to_string(papel.size()) + "\n"));

    // A narrower selection of the same file: the second document only.
    ASSERT_TRUE(acepta(FiscalVE_FormatoDatosMFD("C:\\rolloauditoria.mfd", "segundo.txt", "0", "2", "2", "2", "1")));
    const std::vector<std::string> segundo = cuerpo(leeArchivo(archivo("segundo.txt")));
    ASSERT_FALSE(segundo.empty());
    EXPECT_EQ(segundo.back(), "MH                                    1FC1300001");
    EXPECT_LT(segundo.size(), papel.size());

    ASSERT_TRUE(
        acepta(FiscalVE_FormatoDatosMFD("C:\\rolloauditoria.mfd", "C:\\rolloauditoria.rtf", "1", "0", "", "", "1")));
    const std::string rtf = leeArchivo(archivo("rolloauditoria.rtf"));
    // The RTF header declares code page 1252.
    EXPECT_TRUE(rtf.starts_with("{\\rtf1\\ansi\\ansicpg1252"));
    // Each Latin-1 byte becomes a \' hex escape, and each line ends with \par.
    EXPECT_NE(rtf.find("RAZ\\'d3N SOCIAL: Jos\\'e9 P\\'e9rez\\par\n"), std::string::npos);
    // Braces in the text are escaped with a backslash so the RTF keeps its structure.
    EXPECT_NE(rtf.find("DIRECCI\\'d3N: \\{Caracas\\}\\par\n"), std::string::npos);
    EXPECT_TRUE(sinTemporales());
}

TEST_F(EmuladorCinta, ConversionRechazos) {
    ASSERT_TRUE(recibo());
    ASSERT_TRUE(acepta(FiscalVE_DownloadMFD("r.mfd", "0", "", "", "1")));
    // The source's bytes are kept to prove that no case below alters it.
    const std::string original = leeArchivo(archivo("r.mfd"));
    struct Caso {
        const char* nombre;
        const char* origen;
        const char* destino;
        const char* formato;
        const char* tipo;
        const char* usuario;
        int32_t retorno;
    };
    // clang-format off
    const Caso casos[] = {
        {"a TXT",                 "r.mfd",     "r.txt", "0", "0", "1", 1},
        {"a RTF",                 "r.mfd",     "r.rtf", "1", "0", "1", 1},
        {"a MDB",                 "r.mfd",     "r.mdb", "2", "0", "1", -2},
        {"formato 3",             "r.mfd",     "r.txt", "3", "0", "1", -2},
        {"formato vacío",         "r.mfd",     "r.txt", nullptr, "0", "1", -2},
        {"origen inexistente",    "nada.mfd",  "r.txt", "0", "0", "1", -2},
        {"origen que no es nuestro", "FISCALVE32.log", "r.txt", "0", "0", "1", -2},
        {"sobre sí mismo",        "r.mfd",     "C:\\r.mfd", "0", "0", "1", -2},
        {"sin destino",           "r.mfd",     nullptr, "0", "0", "1", -2},
        {"destino sin carpeta",   "r.mfd",     "/no/existe/r.txt", "0", "0", "1", -2},
        {"tipo 5",                "r.mfd",     "r.txt", "0", "5", "1", -2},
        {"otro usuario",          "r.mfd",     "r.txt", "0", "0", "7", -28},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Removing r.txt before each case keeps its result independent of what earlier rows wrote.
        std::filesystem::remove(archivo("r.txt"));
        EXPECT_EQ(FiscalVE_FormatoDatosMFD(c.origen, c.destino, c.formato, c.tipo, "", "", c.usuario), c.retorno);
        // Every call answers ACK only on success. Both -2 and -28 go with NAK.
        EXPECT_EQ(ultimoEstado().ack, c.retorno == 1 ? 6 : 21);
    }
    EXPECT_EQ(leeArchivo(archivo("r.mfd")), original);
    // Format "2" was refused, so no MDB file may exist.
    EXPECT_FALSE(std::filesystem::exists(archivo("r.mdb")));

    // A file changed after its download is refused whole, and the TXT of an
    // earlier conversion stays as it was.
    ASSERT_TRUE(acepta(FiscalVE_FormatoDatosMFD("r.mfd", "r.txt", "0", "0", "", "", "1")));
    const std::string txt = leeArchivo(archivo("r.txt"));
    std::string cambiado = original;
    // A single changed byte in the text is enough for the whole file to be refused.
    cambiado[cambiado.find("Leche")] = 'N';
    escribirArchivo(archivo("r.mfd"), cambiado);
    EXPECT_EQ(FiscalVE_FormatoDatosMFD("r.mfd", "r.txt", "0", "0", "", "", "1"), -2);
    // A file cut in half is refused too, for RTF as for TXT.
    escribirArchivo(archivo("r.mfd"), original.substr(0, original.size() / 2));
    EXPECT_EQ(FiscalVE_FormatoDatosMFD("r.mfd", "r.txt", "1", "0", "", "", "1"), -2);
    // A refused conversion leaves the earlier TXT with the same name untouched.
    EXPECT_EQ(leeArchivo(archivo("r.txt")), txt);
    EXPECT_TRUE(sinTemporales());
}

TEST_F(EmuladorCinta, ImpresionDeLaCinta) {
    ASSERT_EQ(relojAlMediodia(0), 1);
    ASSERT_TRUE(recibo());
    const std::vector<std::string> antes = lineasDe(leeArchivo(archivo("Papel.txt")));
    // The detail print takes its dates as six digits, DDMMYY.
    const std::string hoy = hoyDDMMAA();
    // Printing the tape is a document itself and takes COO 000002.
    ASSERT_TRUE(acepta(FiscalVE_ImpresionCintaDetalle("1", hoy.c_str(), hoy.c_str(), "1")));
    EXPECT_EQ(consulta(FiscalVE_NumeroCupon, 6), "000002");
    const std::vector<std::string> despues = lineasDe(leeArchivo(archivo("Papel.txt")));
    // Only the lines added after the receipt are kept, which is the printed copy of the tape.
    const std::vector<std::string> copia(despues.begin() + static_cast<long>(antes.size()), despues.end());
    EXPECT_NE(std::find(copia.begin(), copia.end(), "                 CINTA DETALLE"), copia.end());
    // The receipt's lines again, in their order, between the head and the foot.
    const auto inicio = std::search(copia.begin(), copia.end(), antes.begin(), antes.end());
    EXPECT_NE(inicio, copia.end());

    // clang-format off
    corre({
        {"todo",                [] { return recibo(); }, [] { return FiscalVE_ImpresionCintaDetalle("0", "", "", "1"); }, 1, 6, 0},
        {"por COO",             [] { return recibo(); }, [] { return FiscalVE_ImpresionCintaDetalle("2", "000001", "000001", "1"); }, 1, 6, 0},
        {"con un cupón abierto", abierto,                [] { return FiscalVE_ImpresionCintaDetalle("0", "", "", "1"); }, 1, 21, 7},
        {"rollo vacío",         nada,                    [] { return FiscalVE_ImpresionCintaDetalle("0", "", "", "1"); }, -28, 21, 160},
        {"fecha mala",          [] { return recibo(); }, [hoy] { return FiscalVE_ImpresionCintaDetalle("1", "320124", hoy.c_str(), "1"); }, 1, 21, 52},
        {"tipo 4",              [] { return recibo(); }, [] { return FiscalVE_ImpresionCintaDetalle("4", "", "", "1"); }, -2, 21, 4},
        {"sin usuario",         [] { return recibo(); }, [] { return FiscalVE_ImpresionCintaDetalle("0", "", "", nullptr); }, -2, 21, 4},
    });
    // clang-format on
    ASSERT_EQ(configura("Papel=agotado"), 1);
    // With the paper out the call still returns 1, and the printer's status reports the paper as
    // out.
    EXPECT_EQ(FiscalVE_ImpresionCintaDetalle("0", "", "", "1"), 1);
    EXPECT_EQ(ultimoEstado().st3, 11);
}

}  // namespace
}  // namespace prueba
