// A controller for tests: records every call the list makes and every message it receives,
// answers messages from a table, and runs hooks where a test needs to act from inside a call.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "CLstControladores.h"
#include "Controlador.h"
#include "GeneralFuntions.h"

class ProbeControlador : public CControlador {
public:
    struct SMensaje {
        int Code;
        intptr_t Param;
        std::string Texto;  // the command text for MSG_COMANDO, else empty
        CControlador* Sender;
    };

    // Shared, ordered trace of the calls made on every probe ("Update A", "Render B 1", ...),
    // for tests that check the order across controllers. Tests clear it in their setup.
    static std::vector<std::string>& Traza() {
        static std::vector<std::string> traza;
        return traza;
    }

    std::vector<SMensaje> Mensajes_;
    int NumInit = 0;
    int NumUpdate = 0;
    int NumRelease = 0;
    int NumPreRender = 0;
    std::vector<int> Renders;  // pass numbers in call order
    int NumPasses = 1;
    std::vector<std::string> CursoresPedidos;
    bool EsCursor = false;
    bool InitLlegaALaBase = true;
    CControlador* Esperando = nullptr;  // the last sender answered 0

    // Update results, consumed one per Update; CTRL_CONTINUAR when empty.
    std::deque<int> Resultados;
    // Replies by command text or by verb, both ignoring case; full texts are tried first.
    std::vector<std::pair<std::string, intptr_t>> Respuestas;
    intptr_t RespuestaPorDefecto = 1;

    std::function<void(ProbeControlador&)> AlInit;
    std::function<void(ProbeControlador&)> AlUpdate;
    std::function<void(ProbeControlador&)> AlRelease;
    std::function<void(ProbeControlador&)> AlRender;
    std::function<void(ProbeControlador&)> AlDestruir;
    std::function<void(ProbeControlador&, const SMensaje&)> AlMensaje;

    explicit ProbeControlador(const char* nombre, CControlador* padre = nullptr) : CControlador(nombre, padre) {}
    ~ProbeControlador() override {
        Anota("Delete");
        if (AlDestruir) AlDestruir(*this);
    }

    ProbeControlador& Responde(const char* textoOVerbo, intptr_t respuesta) {
        Respuestas.emplace_back(textoOVerbo, respuesta);
        return *this;
    }

    EControladorResult Init() override {
        ++NumInit;
        Anota("Init");
        if (AlInit) AlInit(*this);
        return InitLlegaALaBase ? CControlador::Init() : CTRL_CONTINUAR;
    }

    int Release() override {
        ++NumRelease;
        Anota("Release");
        if (AlRelease) AlRelease(*this);
        return CControlador::Release();
    }

    EControladorResult Update() override {
        ++NumUpdate;
        Anota("Update");
        if (AlUpdate) AlUpdate(*this);
        if (Resultados.empty()) return CTRL_CONTINUAR;
        int result = Resultados.front();
        Resultados.pop_front();
        return static_cast<EControladorResult>(result);
    }

    int PreRender() override {
        ++NumPreRender;
        return 0;
    }

    int Render(int render) override {
        Renders.push_back(render);
        Anota("Render", std::to_string(render));
        if (AlRender) AlRender(*this);
        return 0;
    }

    int NumRenders() override { return NumPasses; }

    intptr_t Mensajes(int code, intptr_t param, CControlador* sender) override {
        SMensaje mensaje{code, param, code == MSG_COMANDO ? ParamATexto(param) : "", sender};
        Mensajes_.push_back(mensaje);
        Anota("Mensaje", mensaje.Texto);
        if (AlMensaje) AlMensaje(*this, mensaje);
        intptr_t reply = Respuesta(mensaje);
        if (code == MSG_COMANDO && reply == 0) Esperando = sender;
        return reply;
    }

    bool PedirCursor(const char* nombre) override {
        if (!EsCursor) return false;
        CursoresPedidos.emplace_back(nombre);
        return true;
    }

    // Reports to the controller that was last answered 0.
    intptr_t Informa(int code, intptr_t param = 0) {
        CControlador* waiter = Esperando;
        Esperando = nullptr;
        return waiter ? waiter->Mensajes(code, param, this) : 0;
    }

    // The command texts received, in order.
    std::vector<std::string> Comandos() const {
        std::vector<std::string> textos;
        for (const SMensaje& m : Mensajes_)
            if (m.Code == MSG_COMANDO) textos.push_back(m.Texto);
        return textos;
    }

private:
    intptr_t Respuesta(const SMensaje& mensaje) const {
        if (mensaje.Code != MSG_COMANDO) return RespuestaPorDefecto;
        for (const auto& r : Respuestas)
            if (EqualsNoCase(r.first, mensaje.Texto.c_str())) return r.second;
        SCommand command = SplitCommand(mensaje.Texto.c_str());
        for (const auto& r : Respuestas)
            if (command.Is(r.first.c_str())) return r.second;
        return RespuestaPorDefecto;
    }

    void Anota(const char* what, const std::string& extra = "") {
        std::string line = std::string(what) + " " + Nombre.str();
        if (!extra.empty()) line += " " + extra;
        Traza().push_back(line);
    }
};
