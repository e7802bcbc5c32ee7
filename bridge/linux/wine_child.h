// The Windows half as a child process: started with the Wine loader
// directly, spoken to over two pipes, waited for against a deadline, and
// stopped by its process id. No read or write here can block past its
// deadline or raise SIGPIPE in the caller.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace puente {

// What the Windows half's environment needs for Wine to read and write file
// names as UTF-8, as Linux names are here, when the caller's locale has
// another character set (the C locale of a program started by a service):
// Wine turns a Windows name into a Linux one by that set, and a path that
// Windows-1252 cannot spell would not be found. Empty when nothing is
// needed.
std::vector<std::string> localeUtf8ParaWine();

class ProcesoWindows {
  public:
    using Reloj = std::chrono::steady_clock;

    ProcesoWindows() = default;
    ProcesoWindows(const ProcesoWindows&) = delete;
    ProcesoWindows& operator=(const ProcesoWindows&) = delete;
    ~ProcesoWindows();

    // Starts `argumentos` (the loader first) in the caller's working
    // directory with `entorno` added to the environment, standard error
    // appended to `registro`. Empty on success, else the system's reason.
    std::string inicia(const std::vector<std::string>& argumentos, const std::vector<std::string>& entorno,
                       int registro);

    bool envia(const std::string& bytes);

    enum class Lectura { Bien, Cerrado, Tiempo };
    // One message of the framing, its length taken off.
    Lectura recibe(std::string& cuerpo, Reloj::time_point limite);

    // Stops the process at once and reaps it; how it ended, in words.
    std::string detiene();
    // Closes its input, so that it ends by itself, and reaps it within a
    // moment or stops it.
    void cierra();

    pid_t pid() const { return pid_; }

  private:
    Lectura leeExacto(char* destino, std::size_t n, Reloj::time_point limite);
    void cierraTuberias();

    pid_t pid_ = -1;
    int haciaHijo_ = -1;
    int desdeHijo_ = -1;
};

}  // namespace puente
