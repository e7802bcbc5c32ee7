// A replay meant to hold a day against a fresh printer must not run on the
// printer of yesterday's tests: its counters, its open receipt and its Z
// report of today would make differences that say nothing about the day.
// This is a new emulated printer for the length of one replay: a directory
// of its own in the temporary directory with a FISCALVE32.ini that switches
// the emulator on and keeps its files there, named by FISCALVE32_INI (which
// the library's location rule takes before any other), and removed with
// everything in it afterwards. fiscalve's --impresora-nueva and the history
// window's replay both use it.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <optional>

class ImpresoraTemporal {
  public:
    // Makes the directory and its configuration and names it in
    // FISCALVE32_INI; nothing, and why in Spanish, when it cannot. The
    // library reads the new configuration at its first call or its next
    // FiscalVE_ReloadINIFile.
    static std::unique_ptr<ImpresoraTemporal> crear(QString* error);
    // Gives FISCALVE32_INI back as it was (if `devolver` was not called) and
    // removes the directory.
    ~ImpresoraTemporal();
    ImpresoraTemporal(const ImpresoraTemporal&) = delete;
    ImpresoraTemporal& operator=(const ImpresoraTemporal&) = delete;

    // FISCALVE32_INI as it was before. The caller that keeps the library
    // reloads it after this, so that the printer's store in the directory is
    // let go before the directory goes.
    void devolver();
    // FISCALVE32_INI names a file that is not there: a reload then lets go
    // of the new printer's store without reading any configuration, so that
    // nothing is said in the user's own printer or its recording.
    void soltar();

    QString directorio() const { return dir_.path(); }
    QString configuracion() const;

  private:
    ImpresoraTemporal() = default;

    QTemporaryDir dir_{QDir::tempPath() + QStringLiteral("/fiscalve-impresora-nueva-XXXXXX")};
    std::optional<QByteArray> antes_;  // FISCALVE32_INI before; none when it was not set
    bool devuelta_ = false;
};
