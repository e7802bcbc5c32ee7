// A scratch directory per test, removed afterwards, and small file helpers, so
// that the tests of the configuration layer and of the emulated printer work
// on real files.
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>

class DirectorioTemporal {
  public:
    DirectorioTemporal() {
        std::string plantilla = (std::filesystem::temp_directory_path() / "consola-prueba-XXXXXX").string();
        if (!::mkdtemp(plantilla.data())) throw std::runtime_error("mkdtemp");
        ruta_ = plantilla + "/";
    }
    ~DirectorioTemporal() {
        std::error_code ec;
        // Read-only directories left by a test must not stop the clean-up.
        for (auto it = std::filesystem::recursive_directory_iterator(ruta_, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (it->is_directory()) ::chmod(it->path().c_str(), 0700);
        std::filesystem::remove_all(ruta_, ec);
    }
    DirectorioTemporal(const DirectorioTemporal&) = delete;
    DirectorioTemporal& operator=(const DirectorioTemporal&) = delete;

    // The directory with a trailing '/'.
    const std::string& ruta() const { return ruta_; }

  private:
    std::string ruta_;
};

inline void escribirArchivo(const std::string& ruta, const std::string& contenido) {
    std::filesystem::create_directories(std::filesystem::path(ruta).parent_path());
    std::ofstream f(ruta, std::ios::binary | std::ios::trunc);
    f << contenido;
}

inline std::optional<std::string> leerArchivo(const std::string& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    if (!f) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Sets or unsets an environment variable for one scope.
class VariableEntorno {
  public:
    VariableEntorno(const char* nombre, const char* valor) : nombre_(nombre) {
        if (const char* antes = std::getenv(nombre)) antes_ = antes;
        if (valor)
            ::setenv(nombre, valor, 1);
        else
            ::unsetenv(nombre);
    }
    ~VariableEntorno() {
        if (antes_)
            ::setenv(nombre_.c_str(), antes_->c_str(), 1);
        else
            ::unsetenv(nombre_.c_str());
    }
    VariableEntorno(const VariableEntorno&) = delete;
    VariableEntorno& operator=(const VariableEntorno&) = delete;

  private:
    std::string nombre_;
    std::optional<std::string> antes_;
};
