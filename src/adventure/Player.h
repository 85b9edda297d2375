// The player: the character the user steers. Several may exist in a chapter; only the current one
// (the list's NombrePlayer) is updated and drawn, moves the camera with itself and stores the
// picture a saved game shows in its slot.
// The position keeper: sends a character that got outside the screen band back to the last of
// its spots that lies inside it.
#pragma once

#include "Personaje.h"

class CCtrlPlayer : public CCtrlPersonaje {
public:
    static const int ANCHO_MINIATURA = 121;
    static const int ALTO_MINIATURA = 73;
    static const int TAMANO_MINIATURA = 32768;

    CCtrlPlayer(CIniFile* file, const char* seccion);

    EControladorResult Init() override;
    EControladorResult Update() override;
    int Render(int render) override;

protected:
    bool Active;  // this player is the current player

    void SeguirActivo(bool activo);
    void PasoMiniatura();
    // True when a picture was stored.
    bool TomarMiniatura();
    void Camara();
};

class CCtrlPosPersonaje : public CControlador {
public:
    struct ElemTblPosiciones {
        int x = 0;
        int y = 0;
        int Direccion = 0;
    };

    CLst<ElemTblPosiciones> Posiciones;
    CString Personaje;

    CCtrlPosPersonaje(CIniFile* file, const char* seccion);

    EControladorResult Init() override;
    int Release() override;
    EControladorResult Update() override;

private:
    // The kept character, looked for again only when controllers were made or destroyed since.
    CControlador* pPersonaje = nullptr;
    int NumCreados = -1;
    int NumEnMemoria = -1;

    CControlador* BuscarPersonaje();
};
