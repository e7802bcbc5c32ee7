// A saved session as fiscalve replays it: every record checked against the
// command table, the signature list and the keys the console writes, before
// the first call, so that a file from anywhere can stop a replay but never
// make it call with what the library would not take. Lines are bounded, so
// that one endless line is refused at once.
//
// A record that a killed writer left cut short (the emulated printer's
// recording, or `fiscalve ejecutar --json >> dia.jsonl`, killed mid-line) is
// skipped with a warning rather than losing the day: the last line of the
// file without its line feed, or a cut head glued to a whole record, which
// is kept. Any other line that does not read refuses the file.
//
// A session may be a day of a million calls: it is read a line at a time.
// LectorSesion hands each call over as it is read and keeps nothing of it;
// SesionLeida keeps of each call only where its line is and how pairing
// knows it, and reads the record again from the file when it is wanted.
#pragma once

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "console/core/call/call_record.h"

struct LineaSesion {
    int numero;  // of the line in the file, from 1
    RegistroLlamada registro;
};

struct OpcionesLectura {
    // A configuration record may write any key of FISCALVE32.ini, not only
    // those the console writes.
    bool cualquierClave = false;
    // Told each line skipped, one sentence naming the file and the line, as
    // the reading meets it; without it SesionLeida keeps them in `avisos`.
    std::function<void(const QString&)> avisar;
};

struct Entrada;

// The slots of a record that kept only the arguments (a program's own call,
// recorded by the emulated printer): each slot's text is the argument the
// entry's row made from it. Nothing when a slot has no argument or an
// argument is not of its slot's kind.
std::optional<std::vector<RanuraUsada>> ranurasDeArgumentos(const Entrada& e, const RegistroLlamada& r);

// The calls of a session one at a time, each checked, in constant memory.
class LectorSesion {
  public:
    // Reads `origen`, open and at its start, as the session `nombre` (which
    // its messages name).
    LectorSesion(QIODevice& origen, const QString& nombre, OpcionesLectura opciones);
    ~LectorSesion();
    LectorSesion(const LectorSesion&) = delete;
    LectorSesion& operator=(const LectorSesion&) = delete;

    // The next call; nothing at the end of the file, or at a line that
    // refuses it, and then error() says why (Spanish, naming the file and
    // the line). A file without a single call is refused at its end.
    std::optional<LineaSesion> siguiente();
    const QString& error() const { return error_; }
    // Where the line of the call last handed over starts, and its print:
    // enough to read that call again and know it is the same line.
    qint64 inicio() const { return inicio_; }
    uint64_t huella() const { return huella_; }

    // The call of line `numero`, which starts at `inicio`, read again and
    // checked again. Nothing, and why in `error`, when the line is no longer
    // the one of that print (the file changed since).
    std::optional<RegistroLlamada> releer(qint64 inicio, uint64_t huella, int numero, QString* error);

  private:
    class Lineas;
    void avisar(const QString& aviso);

    std::unique_ptr<Lineas> lineas_;
    QString nombre_;
    OpcionesLectura opciones_;
    QString error_;
    int numero_ = 0;
    std::size_t llamadas_ = 0;
    qint64 inicio_ = 0;
    uint64_t huella_ = 0;
};

// A session whose every record has been read and checked: the count of its
// calls, each one's line and pairing key, and its record read again from
// the file on demand. It keeps the file open; it may be moved, not copied.
class SesionLeida {
  public:
    SesionLeida(SesionLeida&&) noexcept;
    SesionLeida& operator=(SesionLeida&&) noexcept;
    ~SesionLeida();

    std::size_t size() const { return llamadas_.size(); }
    // The line of call i in the file, from 1.
    int numero(std::size_t i) const { return llamadas_[i].numero; }
    // How pairing knows call i: its function, or the key it wrote (clavePareo).
    const QString& clave(std::size_t i) const { return claves_[llamadas_[i].clave]; }
    // Call i as the first reading checked it. Nothing, and why in `error`,
    // when its line is no longer what was read (the file changed meanwhile).
    std::optional<RegistroLlamada> registro(std::size_t i, QString* error) const;

    // The lines skipped, one sentence each, unless OpcionesLectura::avisar took them.
    QStringList avisos;

  private:
    friend std::optional<SesionLeida> leerSesion(const QString&, const OpcionesLectura&, QString*);
    SesionLeida();

    struct Llamada {
        qint64 inicio;
        uint64_t huella;
        int numero;
        uint32_t clave;
    };
    std::vector<Llamada> llamadas_;
    std::vector<QString> claves_;  // each pairing key once
    std::unique_ptr<QIODevice> archivo_;
    std::unique_ptr<LectorSesion> lector_;  // on archivo_
};

// The whole session checked, or nothing and why in `error` (Spanish, naming
// the file and the line). A session without a single call is refused too.
std::optional<SesionLeida> leerSesion(const QString& ruta, const OpcionesLectura& opciones, QString* error);

// A session file opened for reading: a regular file only. Nothing, and why
// in `error`, otherwise.
std::unique_ptr<QIODevice> abrirSesion(const QString& ruta, QString* error);
