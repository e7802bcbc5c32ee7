// How much resident memory a benchmark's work added at its peak (Linux):
// the peak is reset by writing "5" to /proc/self/clear_refs, and read back as
// VmHWM from /proc/self/status.
#pragma once

#include <fstream>
#include <string>

namespace bench {

// A field of /proc/self/status in KiB ("VmRSS:", "VmHWM:"); -1 when absent.
inline long kibEstado(const char* campo) {
    std::ifstream status("/proc/self/status");
    std::string linea;
    while (std::getline(status, linea))
        if (linea.rfind(campo, 0) == 0) return std::stol(linea.substr(std::string(campo).size()));
    return -1;
}

// Resets the peak to what is resident now, and answers that.
inline long reiniciaPico() {
    std::ofstream("/proc/self/clear_refs") << "5";
    return kibEstado("VmRSS:");
}

}  // namespace bench
