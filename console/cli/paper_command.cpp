/*
 * Prints the emulated printer's paper file in the terminal and, with -f, keeps printing as the
 * file changes. papel first requires the configuration file, then builds a SeguidorPapel and an
 * Impresion over it. Impresion keeps the one piece of shared state, the byte position printed so
 * far. Existing bytes are printed up to the size read at the start. With -f, each change signal
 * from the follower moves or keeps that position, and the new bytes are then printed inside Qt's
 * event loop until an exit is requested.
 */
#include "console/cli/paper_command.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cerrno>
#include <string>

#include "common/cp1252.h"
#include "common/ruta_archivo_ini.h"
#include "common/system/system.h"
#include "console/cli/commands.h"
#include "console/core/printer/emulator_settings.h"
#include "console/core/printer/paper_follower.h"

namespace fiscalve {

namespace {

// A paper line as a terminal can show it: control characters other than the
// tab and the line feed (a stray escape in the file, the undefined bytes of
// the code page) become '?', so a file cannot drive the terminal.
std::string textoVisible(const QByteArray& bytes) {
    // The bytes are copied into a std::string and masked in place, one byte at a time, before the
    // code-page conversion.
    std::string limpio(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    for (char& c : limpio) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\n' && c != '\t') || u == 0x7F || u == 0x81 || u == 0x8D || u == 0x8F || u == 0x90 ||
            u == 0x9D)
            c = '?';
    }
    // Windows-1252 is one byte per character. That is why the blocks in hasta can be cut at any
    // byte without splitting a character.
    return cp1252::toUtf8(limpio);
}

// Prints the paper's bytes from a place on, and remembers how far it got.
class Impresion {
  public:
    Impresion(const SeguidorPapel& seguidor, std::FILE* salida) : seguidor_(seguidor), salida_(salida) {}

    // Reads from posicion_ up to fin in 64 KiB blocks and writes each block as soon as it is
    // converted. For example, with posicion_ 0 and fin 150000, it reads 65536, 65536 and then
    // 18928 bytes. An empty read ends the loop early, for a file that shrank. Only a failed write
    // or flush returns false.
    bool hasta(qint64 fin) {
        constexpr qint64 kBloque = 64 * 1024;
        while (posicion_ < fin) {
            const QByteArray bytes = seguidor_.lector().leerBytes(posicion_, std::min(kBloque, fin - posicion_));
            if (bytes.isEmpty()) break;
            // The position moves forward by the bytes actually read, which can be fewer than asked
            // for.
            posicion_ += bytes.size();
            const std::string texto = sys::terminalText(textoVisible(bytes));
            if (std::fwrite(texto.data(), 1, texto.size(), salida_) != texto.size()) return false;
        }
        return std::fflush(salida_) == 0;
    }
    void desde(qint64 posicion) { posicion_ = posicion; }

  private:
    // Held by reference, so an Impresion must not outlive the follower it was built with. In papel
    // both are locals of the same scope.
    const SeguidorPapel& seguidor_;
    std::FILE* salida_;
    qint64 posicion_ = 0;
};

QString situacion(const SeguidorPapel& s) {
    const QString ruta = s.ruta();
    // The folder is the path up to and including its last '/'. For example, "/x/y/Papel.txt" gives
    // "/x/y/". A path with no '/' gives an empty folder.
    const QString carpeta = ruta.left(ruta.lastIndexOf(u'/') + 1);
    switch (s.estado()) {
        case SeguidorPapel::Estado::SinPapel:
            return QStringLiteral("la impresora aún no ha impreso: no hay Papel.txt en %1").arg(carpeta);
        case SeguidorPapel::Estado::Desaparecio:
            return QStringLiteral("Papel.txt ya no está en %1 (se movió o se borró)").arg(carpeta);
        case SeguidorPapel::Estado::SinCarpeta:
            return QStringLiteral("la carpeta de la impresora %1 no existe").arg(carpeta);
        case SeguidorPapel::Estado::Ilegible:
            return QStringLiteral("no se puede leer %1: %2").arg(ruta, s.error());
        case SeguidorPapel::Estado::Siguiendo:
            break;
    }
    // In the Siguiendo state, there is nothing to report.
    return {};
}

}  // namespace

int papel(const PedidoPapel& pedido, std::FILE* salida, QTextStream& err) {
    // The paper's location comes from the configuration, so a missing FISCALVE32.ini stops the
    // command before the follower is built.
    const std::string ini = RutaArchivoIni();
    if (!QFileInfo(QString::fromStdString(ini)).isFile()) {
        err << QStringLiteral(
                   "fiscalve: no hay archivo de configuración FISCALVE32.ini (%1): no se sabe dónde "
                   "imprime la impresora.\n")
                   .arg(QString::fromStdString(ini));
        return kRechazada;
    }
    SeguidorPapel seguidor(rutaPapel, rutaConfiguracion);
    Impresion impresion(seguidor, salida);
    const auto avisar = [&](const QString& texto) {
        err << QStringLiteral("fiscalve: ") << texto << '\n' << Qt::flush;
    };

    if (seguidor.estado() == SeguidorPapel::Estado::Siguiendo) {
        // As tail: the whole file alone, its last ten lines when followed.
        const int ultimas = pedido.lineas.value_or(pedido.seguir ? 10 : -1);
        // The size is read once, before printing. Bytes added after that are left to the change
        // events.
        const qint64 tamano = seguidor.lector().tamano();
        impresion.desde(ultimas < 0 ? 0 : seguidor.lector().inicioUltimas(ultimas));
        if (!impresion.hasta(tamano)) return kRechazada;
    } else {
        avisar(situacion(seguidor) +
               (pedido.seguir ? QStringLiteral("; se mostrará cuando imprima.") : QStringLiteral(".")));
        // Without -f, a missing or unreadable paper means failure, after the note has been
        // written.
        if (!pedido.seguir) return kRechazada;
    }
    if (!pedido.seguir) return kAceptada;

    using S = SeguidorPapel::Suceso;
    // The handler captures locals by reference. That is valid because exec() below does not return
    // while they are still in scope.
    QObject::connect(&seguidor, &SeguidorPapel::cambio, [&](S suceso) {
        switch (suceso) {
            case S::Abierto:
                // A file that appears after the start is printed from its beginning.
                impresion.desde(0);
                break;
            case S::Reemplazado:
                avisar(QStringLiteral("Papel.txt fue reemplazado por otro archivo; sigue el nuevo desde su comienzo."));
                impresion.desde(0);
                break;
            case S::Truncado:
                avisar(QStringLiteral("Papel.txt se acortó o se reescribió; sigue desde su final."));
                // After a cut, the old position may lie past the new end, so printing resumes at
                // the current size, and the rewritten part is skipped.
                impresion.desde(seguidor.lector().tamano());
                break;
            case S::Cerrado:
            // These events print nothing. A note is written only when the follower has lost the
            // file.
            case S::Ninguno:
                if (seguidor.estado() != SeguidorPapel::Estado::Siguiendo)
                    avisar(situacion(seguidor) + QStringLiteral("; se mostrará cuando imprima."));
                return;
            case S::Crecio:
                break;
        }
        // A terminal or a pipe that is gone ends the follow.
        if (!impresion.hasta(seguidor.lector().tamano())) QCoreApplication::exit(kRechazada);
    });
    return QCoreApplication::exec();
}

}  // namespace fiscalve
