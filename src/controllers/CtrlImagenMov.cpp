// The moving image and the cursor.
#include <SDL/SDL.h>

#include "CtrlImagen.h"
#include "CtrlImagenDefs.h"
#include "SDLTimer.h"
#include "System.h"

using namespace CtrlImagenDefs;

CCtrlImagenMov::CCtrlImagenMov(CIniFile* file, const char* section, int x, int y, int z)
    : CCtrlImagen(file, section, x, y, z),
      PosX((float)X),
      PosY((float)Y),
      VelX(0),
      VelY(0),
      AcelX(0),
      AcelY(0) {}

// Velocity first, then position with the new velocity. Animation steps added to X and Y do not
// reach PosX and PosY, so the next update puts the image back on its float position.
EControladorResult CCtrlImagenMov::Update() {
    const float dt = pSystem && pSystem->pTimer ? pSystem->pTimer->GetElapsedTime() : 0.0f;
    VelX += AcelX * dt;
    VelY += AcelY * dt;
    PosX += VelX * dt;
    PosY += VelY * dt;
    X = Truncar(PosX);
    Y = Truncar(PosY);
    return CCtrlImagen::Update();
}

// ---------------------------------------------------------------------------------------------

CCtrlCursor::CCtrlCursor(CIniFile* file, const char* section) : CCtrlImagen(file, section, 0, 0, 300) {
    Layer = 3;  // above everything of layers 1 and 2, whatever its z
}

EControladorResult CCtrlCursor::Update() {
    // A request repeated while the image it led to is still shown changes nothing: a name the
    // cursor lacks would otherwise restart its "default" animation in every update.
    if (!(EqualsNoCase(ImagenPedida, UltimaPedida.c_str()) && EqualsNoCase(UltimaResuelta, NombreImagen.c_str()))) {
        SetImagen(ImagenPedida.c_str(), false, true);
        UltimaPedida = ImagenPedida;
        UltimaResuelta = NombreImagen;
    }
    ImagenPedida = "HandPoint";
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    X = x;
    Y = y;
    return CCtrlImagen::Update();
}

// The request lasts for one cursor update; the last one before it wins.
bool CCtrlCursor::PedirCursor(const char* nombre) {
    if (!nombre) nombre = "";
    ImagenPedida = nombre;
    return true;
}
