// The recording machinery behind each exported function of the recording
// library: capture the arguments, then answer from the script.
#pragma once

#include <cstring>
#include <thread>

#include "library/FiscalVE32.h"
#include "tests/recording/recorder.h"

extern "C" FISCALVE_API Grabador* grabador();

class Registro {
  public:
    explicit Registro(const char* funcion) { llamada_.funcion = funcion; }

    // One overload per kind of parameter, chosen by the C type the header gives it.
    void anota(const char* t) {
        if (t == nullptr)
            llamada_.argumentos.push_back(nulo());
        else
            llamada_.argumentos.push_back({ArgumentoGrabado::Tipo::Texto, t, 0, 0});
    }
    void anota(int32_t v) { llamada_.argumentos.push_back({ArgumentoGrabado::Tipo::Entero, {}, v, 0}); }
    void anota(char* b) {
        const std::size_t ancho = b == nullptr ? 0 : std::strlen(b);
        llamada_.argumentos.push_back({ArgumentoGrabado::Tipo::Buffer, b ? std::string(b, ancho) : "", 0, ancho});
        buffers_.push_back({b, ancho});
    }
    void anota(int32_t* p) {
        llamada_.argumentos.push_back({ArgumentoGrabado::Tipo::Estado, {}, 0, 0});
        estados_.push_back(p);
    }

    int32_t fin() {
        Grabador& g = *grabador();
        g.llamadas.push_back(llamada_);
        Guion* guion = nullptr;
        if (auto it = g.guiones.find(llamada_.funcion); it != g.guiones.end()) guion = &it->second;
        if (guion != nullptr) {
            if (guion->durante) guion->durante();
            if (guion->demora.count() > 0) std::this_thread::sleep_for(guion->demora);
            // Never past the n+1 bytes the caller made; the caller's zero after
            // them stays, so a script without a zero fills the buffer whole.
            for (std::size_t i = 0; i < buffers_.size() && i < guion->buffers.size(); ++i) {
                const auto& [destino, ancho] = buffers_[i];
                if (destino != nullptr)
                    std::memcpy(destino, guion->buffers[i].data(), std::min(guion->buffers[i].size(), ancho));
            }
        }
        const auto valores = guion != nullptr && guion->estado ? *guion->estado : g.estado;
        for (std::size_t i = 0; i < estados_.size() && i < 4; ++i)
            if (estados_[i] != nullptr) *estados_[i] = valores[i];
        int32_t retorno = 1;
        if (guion != nullptr && !guion->retornos.empty()) {
            retorno = guion->retornos.front();
            guion->retornos.pop_front();
        }
        return retorno;
    }

  private:
    Llamada llamada_;
    std::vector<std::pair<char*, std::size_t>> buffers_;
    std::vector<int32_t*> estados_;
};

// What every exported function of the recording library does.
template <typename... A>
int32_t grabar(const char* funcion, A... argumentos) {
    Registro r(funcion);
    (r.anota(argumentos), ...);
    return r.fin();
}
