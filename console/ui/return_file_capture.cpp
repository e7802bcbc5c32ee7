/*
 * Reads the return file in blocks of 8192 bytes through a descriptor that closes itself on leaving
 * scope, even when a read error throws. Each block is added to a pending buffer, every complete
 * line ending in '\n' is cut off and appended to the memo, and the unterminated rest waits for the
 * next block. Each line loses one trailing '\r' and goes from CP1252 to UTF-8. Only when at least
 * one byte was read does the memo scroll and the button get enabled.
 */
#include "console/ui/return_file_capture.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <cerrno>
#include <string>

#include "common/console_error.h"
#include "common/cp1252.h"
#include "common/ruta_archivo_ini.h"
#include "console/ui/message_box.h"

namespace {

// Sole owner of a descriptor: closed once on destruction, and copying is deleted so two objects
// never close the same one. A negative value means nothing to close.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

void agregarLinea(QPlainTextEdit* memo, std::string linea) {
    // Drops one carriage return, so a CRLF line shows without it.
    if (!linea.empty() && linea.back() == '\r') linea.pop_back();
    memo->appendPlainText(QString::fromStdString(cp1252::toUtf8(linea)));
}

}  // namespace

QString rutaRetorno() {
    return QString::fromStdString(DirectorioArchivosLibreria() + "Retorno.txt");
}

void capturarRetorno(const QString& ruta, QPlainTextEdit* memo, QPushButton* cmdRetorno, QWidget* parent) {
    const QFileInfo info(ruta);
    if (!info.exists() || info.isDir()) return;

    // O_CLOEXEC keeps the descriptor out of any program started afterwards.
    Descriptor fd(::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) {
        avisar(parent, QStringLiteral("Hay un error al abrir el archivo Returno.txt. Verificálo, por favor."));
        return;
    }

    std::string pendiente;
    bool algo = false;
    char bloque[8192];
    for (;;) {
        const ssize_t leidos = ::read(fd.get(), bloque, sizeof bloque);
        if (leidos < 0) {
            // An interrupted read is retried rather than reported.
            if (errno == EINTR) continue;
            throw ConsoleError("I/O error " + std::to_string(errno));
        }
        if (leidos == 0) break;
        algo = true;
        pendiente.append(bloque, static_cast<std::size_t>(leidos));
        std::size_t inicio = 0;
        // With pendiente "ab\ncd", "ab" is appended and inicio becomes 3, so the erase below
        // leaves "cd" to join the next block.
        for (std::size_t fin; (fin = pendiente.find('\n', inicio)) != std::string::npos; inicio = fin + 1)
            agregarLinea(memo, pendiente.substr(inicio, fin - inicio));
        pendiente.erase(0, inicio);
    }
    // An empty file appends nothing, leaves the scroll bar alone and does not touch the button.
    if (!algo) return;
    if (!pendiente.empty()) agregarLinea(memo, pendiente);

    // Appending leaves the view at the end; one page-up click above the thumb
    // then shows the page before it.
    memo->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
    cmdRetorno->setEnabled(true);
}
