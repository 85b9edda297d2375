#include "Idle.h"

#include <string>

#include "CLstControladores.h"
#include "CtrlImagenDefs.h"
#include "Expresion.h"
#include "IniFile.h"
#include "PatternScan.h"

using CtrlImagenDefs::Saturar;

namespace {

// The current image's name read as a number the way "%i" reads it; fallback when it is none.
long long NumeroDeImagen(const std::string& nombre, long long fallback) {
    size_t pos = 0;
    long long valor = 0;
    return ScanInt(nombre.c_str(), pos, valor) ? valor : fallback;
}

}  // namespace

CCtrlIdle::CCtrlIdle(CIniFile* file, const char* section)
    : CCtrlImagen(file, section, 0, 0, 300),
      Modo(MODO_SCRIPT),
      Estado(NUEVO),
      Actor(section),
      pEspera(nullptr),
      IndScroll(false),
      Visible("true") {
    if (!file || !section) return;
    file->ReadString(section, "ACTOR", Actor);
    Modo = ModoDePalabra(file->GetString(section, "mode", "Script").c_str());
    file->ReadString(section, "visible", Visible);
    CExpresion::LogBracketFault(file->NombreArchivo.c_str(), section, "visible", Visible.c_str());
    if (const char* defTalk = file->FindValue(section, "DefTalk")) Ajuste("DefTalk", defTalk);
}

CCtrlIdle::~CCtrlIdle() = default;

int CCtrlIdle::ModoDePalabra(const char* palabra) {
    if (EqualsNoCase("Repeat", palabra)) return MODO_REPEAT;
    if (EqualsNoCase("Random", palabra)) return MODO_RANDOM;
    return MODO_SCRIPT;
}

std::string CCtrlIdle::Variable(const char* sufijo) const { return Id + sufijo; }

bool CCtrlIdle::EsVisible() const {
    if (Visible == "true") return true;  // compared ignoring case, with no copy
    if (Visible == "false") return false;
    return CExpresion::Evaluate(Visible) != 0;
}

// ---------------------------------------------------------------------------------------------
// Life cycle

EControladorResult CCtrlIdle::Init() {
    if (pLstControladores) {
        // What scripts left here the last time this element existed.
        const CLstVariables& vars = pLstControladores->LstVariables;
        const std::string visible = Variable(".Visible"), imagen = Variable(".Image"), modo = Variable(".Mode");
        if (vars.Is(visible.c_str())) Visible = vars.GetString(visible.c_str());
        if (vars.Is(imagen.c_str())) SetImagen(vars.GetString(imagen.c_str()), false, true);
        if (vars.Is(modo.c_str())) Modo = ModoDePalabra(vars.GetString(modo.c_str()));
        if (!(Actor == Nombre)) pLstControladores->AddActor(Actor, Nombre);
    }
    EControladorResult result = CCtrlImagen::Init();
    // Images placed at the world's left or top edge make the world as wide or tall as they are.
    if (pLstControladores && (X == 0 || Y == 0)) {
        ActualizarBancos(BancoAct, true);  // the shown image's size is known once its bank is read
        if (X == 0 && pLstControladores->AnchoMundo < Ancho) pLstControladores->AnchoMundo = Ancho;
        if (Y == 0 && pLstControladores->AltoMundo < Alto) pLstControladores->AltoMundo = Alto;
    }
    return result;
}

int CCtrlIdle::Release() {
    if (pLstControladores && !(Actor == Nombre)) pLstControladores->EliminarActorDeControl(Nombre);
    return CCtrlImagen::Release();
}

void CCtrlIdle::Save(COutputIniFile&) {}

void CCtrlIdle::Load(CIniFile&) {}

// ---------------------------------------------------------------------------------------------
// Frame

EControladorResult CCtrlIdle::Update() {
    const bool visible = EsVisible();
    switch (Estado) {
        case NUEVO:
            if (Modo == MODO_SCRIPT) TiempoInicio = -1;
            Estado = REPOSO;
            break;
        case REPOSO:
            // A "Script" element rests on its first frame until a script plays it.
            if (Modo == MODO_SCRIPT) TiempoInicio = -1;
            break;
        case UNA_VEZ:
            // Out of sight, or on an image that never runs through, nothing would ever end the play:
            // it counts as run through, so its waiter is told and a later "Wait" answers at once.
            if (!visible || !Recorrible()) IndFinCiclo = true;
            if (IndFinCiclo) {
                Estado = TERMINADO;
                AvisarEspera();
            }
            break;
        default:
            break;
    }
    if (!visible) return CTRL_CONTINUAR;
    return CCtrlImagen::Update();
}

bool CCtrlIdle::Recorrible() const {
    if (IndAnimacion != 1 || IndOculta || AnimacionAct < 0 || AnimacionAct >= (int)Animaciones.size()) return false;
    const SAnimacion& a = Animaciones[(size_t)AnimacionAct];
    // A strip runs on its bank, which is looked up at its first step.
    return a.NumFrames > 0 || LstBancos.Is(a.IndBanco) || (!a.IndBancoBuscado && !a.Banco.empty());
}

// The waiter is told only while it is still a live controller of the list: it may have gone
// since it asked.
void CCtrlIdle::AvisarEspera() {
    CControlador* espera = pEspera;
    pEspera = nullptr;
    if (espera && pLstControladores && pLstControladores->Contiene(espera))
        espera->Mensajes(MSG_FINALIZADO, 0, this);
}

int CCtrlIdle::Render(int render) {
    if (!EsVisible()) return 0;
    if (!IndScroll || !pLstControladores) return CCtrlImagen::Render(render);
    const int x = X, y = Y;
    X = Saturar((long long)X - pLstControladores->ScrollX);
    Y = Saturar((long long)Y - pLstControladores->ScrollY);
    int result = CCtrlImagen::Render(render);
    X = x;
    Y = y;
    return result;
}

// ---------------------------------------------------------------------------------------------
// Commands

intptr_t CCtrlIdle::Mensajes(int code, intptr_t param, CControlador* sender) {
    if (code != MSG_COMANDO) return 1;
    return Comando(ParamATexto(param), sender);
}

intptr_t CCtrlIdle::Comando(const char* texto, CControlador* sender) {
    // A text box sends the line it shows in every frame: the same text again is not read again.
    if (TieneTextoDeComando(texto)) return 1;
    const SCommand command = SplitCommand(texto);
    if (command.Is("Set")) {
        std::vector<SScanField> campos = ScanPattern(command.Args, "%[^= ] = %[^\n]");
        if (!campos.empty()) Ajuste(campos[0].Text, ScanText(campos, 1));
        return 1;
    }
    if (command.Is("Get")) {
        if (EqualsNoCase(command.Args, "TieneZonaTexto")) return TextW >= 1 && Alto >= 1 ? 1 : 0;
        return 1;
    }
    if (command.Is("Wait")) return Esperar(sender);
    if (command.Is("Loop")) {
        const std::string imagen = "Set/Image=" + command.Args;
        Mensajes(MSG_COMANDO, TextoAParam(imagen.c_str()), sender);
        Mensajes(MSG_COMANDO, TextoAParam("Set/Loop=false"), sender);
        return 1;
    }
    if (command.Is("WaitEndLoop")) {
        const std::string imagen = "Set/Image=" + command.Args;
        Mensajes(MSG_COMANDO, TextoAParam(imagen.c_str()), sender);
        // A bank image (or a name that ends at one) has nothing to play: it counts as played.
        if (IndAnimacion == 1) IndFinCiclo = false;
        Estado = UNA_VEZ;
        return Mensajes(MSG_COMANDO, TextoAParam("Wait/"), sender);
    }
    if (command.Is("Talk")) Hablar(true);
    if (command.Is("StopTalk")) Hablar(false);
    return 1;
}

// An animation that has run through answers at once. Otherwise the waiter stays, also while the
// element rests: the end of a later play-once tells it.
intptr_t CCtrlIdle::Esperar(CControlador* sender) {
    if (IndFinCiclo) return 1;
    pEspera = sender;  // a former waiter is replaced without being told
    return 0;
}

void CCtrlIdle::Ajuste(const std::string& clave, const std::string& valor) {
    CLstVariables* vars = pLstControladores ? &pLstControladores->LstVariables : nullptr;
    if (EqualsNoCase(clave, "visible")) {
        Visible = valor;
        if (vars) vars->Set(Variable(".Visible").c_str(), valor.c_str());
    } else if (EqualsNoCase(clave, "mode")) {
        Modo = ModoDePalabra(valor.c_str());
        if (vars) vars->Set(Variable(".Mode").c_str(), valor.c_str());
    } else if (EqualsNoCase(clave, "image")) {
        SetImagen(valor.c_str(), false, true);
        if (vars) vars->Set(Variable(".Image").c_str(), valor.c_str());
    } else if (EqualsNoCase(clave, "DefTalk")) {
        std::vector<SScanField> nombres = ScanPattern(valor, " ( %[^, ] , %[^) ] ) ");
        if (nombres.size() > 0) AnimReposo = nombres[0].Text;
        if (nombres.size() > 1) AnimHablar = nombres[1].Text;
    } else if (EqualsNoCase(clave, "Loop")) {
        Rewind();
        IndLoop = false;  // plays once
        Estado = UNA_VEZ;
    } else if (EqualsNoCase(clave, "Text")) {
        SetText(valor.c_str());
    } else if (EqualsNoCase(clave, "Scroll")) {
        IndScroll = true;
    }
}

// Without its own talking and resting animations, an element talks with the image numbered one
// more than the one it shows, and rests with the one numbered one less.
void CCtrlIdle::Hablar(bool empieza) {
    const CString& propia = empieza ? AnimHablar : AnimReposo;
    if (!propia.IsEmpty()) {
        SetImagen(propia, false, true);
    } else {
        const long long n = NumeroDeImagen(NombreImagen, empieza ? 0 : 1);
        SetImagen(std::to_string(Saturar(empieza ? n + 1 : n - 1)).c_str(), false, true);
    }
    if (empieza || IndLoop) return;
    // A play-once animation counts as long finished, so it shows its last frame at once.
    TiempoInicio = 0;
    CCtrlIdle::Update();
}
