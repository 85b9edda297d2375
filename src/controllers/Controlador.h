// Root of every controller: life cycle driven by the controller list, render passes, ownership of
// children, result codes and the one message channel between controllers.
#pragma once

#include <cstdint>

#include "GeneralFuntions.h"

struct SSystem;
class CLstControladores;
class CIniFile;
class COutputIniFile;

// Render passes a controller may draw per frame.
#define MAXZORDERS 5

// What Update() asks the controller list to do next.
enum EControladorResult {
    CTRL_CONTINUAR = 0,
    CTRL_FINALIZARTODO = 1,  // destroy every controller, live and suspended, and start afresh
    CTRL_ELIMINARME = 2,     // remove this controller
    CTRL_DORMIR = 3,         // suspend the live set and start a new one
    CTRL_DESPERTAR = 4,      // destroy the live set and resume the suspended one
    CTRL_EXIT = 5,           // destroy everything; the program ends
};

// First argument of Mensajes. Between an activity and its own pieces codes 0 to 5 are that
// activity's private event numbers instead.
enum ETipoMensaje {
    MSG_COMANDO = 1,     // param carries a "verb/arguments" text
    MSG_FINALIZADO = 2,  // the receiver of an earlier command reports it finished
    MSG_CANCELADO = 3,   // ... or cancelled / superseded
    // The chapter, launching an activity, asks the helper for the activity's hint: unlike a
    // "ForzarAyuda" command it holds until a frame runs the hint test. No param.
    MSG_PISTA_DE_ACTIVIDAD = 6,
};

class CControlador {
public:
    SSystem* pSystem;
    CLstControladores* pLstControladores;
    bool IndDestruirHijos;
    bool IndInicializado;
    int Layer;
    int ZOrder;
    int ZOrders[MAXZORDERS];
    CString Nombre;
    CControlador* pPadre;

    static int NumCreados;
    static int NumEnMemoria;

    CControlador(const char* nombre, CControlador* padre);
    CControlador(const CControlador&) = delete;
    CControlador& operator=(const CControlador&) = delete;
    virtual ~CControlador();

    virtual int Init(SSystem* system, CLstControladores* lst);
    // Overrides do their own start-up and call the base last.
    virtual EControladorResult Init();
    virtual int Release();
    virtual EControladorResult Update();
    virtual int PreRender();
    virtual int Render(int render);
    virtual int NumRenders();
    // code: ETipoMensaje; param: for MSG_COMANDO the address of the command text. The result is
    // wide enough to carry a pointer; integer replies stay integers.
    virtual intptr_t Mensajes(int code, intptr_t param, CControlador* sender);
    virtual void Save(COutputIniFile& file);
    virtual void Load(CIniFile& file);

    // Asked by the list for the controller named as the cursor; only the cursor controller takes
    // the request (returns true), so no other class under that name is ever written to.
    virtual bool PedirCursor(const char* nombre);

    // Makes this controller the child's owner and hands the child to the list, which initialises
    // it at once.
    int InsertarCtrl(CControlador* child);
    // Asked by many controllers every frame: the name is taken as it is, with no copy.
    bool SetCursor(const char* nombre);

    // Sends a text command to another controller with this one as the sender.
    intptr_t EnviarComando(CControlador* receiver, const char* text);

    static intptr_t TextoAParam(const char* text) { return reinterpret_cast<intptr_t>(text); }
    // The text a MSG_COMANDO parameter carries; "" for none.
    static const char* ParamATexto(intptr_t param) {
        const char* text = reinterpret_cast<const char*>(param);
        return text ? text : "";
    }

protected:
    void EliminarHijos();
};
