#include "Escenas.h"

#include <SDL/SDL.h>

#include <strings.h>

#include <cstdio>
#include <map>

#include "CLstControladores.h"
#include "Expresion.h"
#include "FabricasAventura.h"
#include "IniFile.h"
#include "Log.h"
#include "MgrScripts.h"
#include "PatternScan.h"
#include "Random.h"
#include "System.h"
#include "TiposDeCtrl.h"

namespace {

// The scene that last built itself in each list: it owns the list's scene name and floor until it
// goes, so an older scene released later (its chapter removed after a script inserted a new one)
// leaves the new scene's name and floor alone.
std::map<const CLstControladores*, const CCtrlEscenas*>& EscenasActuales() {
    static std::map<const CLstControladores*, const CCtrlEscenas*> actuales;
    return actuales;
}

bool EsElemento(const std::string& ctrl) {
    return EqualsNoCase(ctrl, "IDLE") || EqualsNoCase(ctrl, "LAYER") || EqualsNoCase(ctrl, "staticLAYER");
}

}  // namespace

CCtrlEscenas::CCtrlEscenas(const char* fichero, const char* seccion, bool interactiva)
    : CCtrlBaseActividad(fichero, seccion),
      IndInteractiva(interactiva),
      IndAutorun(true),
      IndPausa(false),
      IndArrastrando(false),
      MaxYPlayer(MAX_Y_PLAYER_POR_DEFECTO) {}

CCtrlEscenas::~CCtrlEscenas() {
    Soltar();
    CCtrlImagen::Release();
    LstScripts.Clear();
}

int CCtrlEscenas::Release() {
    Soltar();
    return CCtrlImagen::Release();
}

void CCtrlEscenas::Load(CIniFile&) {}

void CCtrlEscenas::Save(COutputIniFile& file) { file.WriteString("SAVED_MATCH", "Scene", Fichero); }

// ---------------------------------------------------------------------------------------------
// Building the scene

EControladorResult CCtrlEscenas::Init() {
    CLstControladores& lst = *pLstControladores;
    EngineRandomize();
    Reclamar();
    lst.NombreEscena = Nombre;
    lst.LstVariables.Set("SceneBrightness", "100");
    // Children made by an earlier build go once the new ones exist.
    CLst<CControlador> anteriores = lst.BuscarTodosLosHijosCtrl(this);

    CIniFile file(Fichero, TIPO_RECURSO);
    std::string main = file.GetString("FILEINFO", "Main");
    if (main.empty() && OrigenCambio.Nombrado())
        LogDesde(LOG_WARNING, OrigenCambio, "Scene.GoTo(%s): the file %s cannot be read or has no Main in [FILEINFO]; "
                 "the scene is empty", Nombre.c_str(), Fichero.c_str());
    else if (main.empty())
        Log(LOG_WARNING, "scene %s: the file %s cannot be read or has no Main in [FILEINFO]; the scene is empty",
            Nombre.c_str(), Fichero.c_str());
    DefineFromIniFile(&file, main.c_str());
    MaxYPlayer = file.ReadInteger(main.c_str(), "MaxYPlayer", MAX_Y_PLAYER_POR_DEFECTO);
    lst.AnchoMundo = 800;
    lst.AltoMundo = 0;
    LstScripts.Clear();
    CrearElementos(file);
    DefinirSuelo(file);
    AvisarAyudante(file);
    lst.MgrLocuciones.SetFromIniFile(&file);
    if (IndInteractiva && IndAutorun) EjecutarAutorun();

    RefInventario.Olvidar();
    for (int i = 0; i < anteriores.Count; i++) lst.EliminarCtrl(&anteriores[i]);
    return CCtrlImagen::Init();
}

void CCtrlEscenas::CrearElementos(CIniFile& file) {
    for (int i = 0; i < file.NumSections(); i++) {
        const char* seccion = file.SectionName(i);
        std::string ctrl = file.GetString(seccion, "Ctrl");
        if (ctrl.empty()) continue;
        if (EqualsNoCase(ctrl, "SCRIPT"))
            LstScripts.Add(new CScript(file, seccion, &pLstControladores->LstVariables, nullptr));
        else if (EsElemento(ctrl) || EqualsNoCase(ctrl, "POSPERSONAJE"))
            CrearElemento(file, seccion, ctrl);
        else
            AvisarSiTipoDeCtrlDesconocido(file, seccion, ctrl);
    }
}

// An element's hotspot script covers the element's image where it stands; a kind no maker makes
// yet gives neither an element nor a script.
void CCtrlEscenas::CrearElemento(CIniFile& file, const char* seccion, const std::string& ctrl) {
    if (pLstControladores->NumControladores >= MAXCONTROLADORES) return;
    CControlador* hijo = CFabricasAventura::Crear(ctrl.c_str(), &file, seccion);
    if (!hijo) return;
    InsertarCtrl(hijo);
    if (!EsElemento(ctrl)) return;
    // Drawn shifted by the camera, unless fixed on the screen.
    if (!EqualsNoCase(ctrl, "staticLAYER")) EnviarComando(hijo, "Set/Scroll=0");
    CCtrlImagen* imagen = dynamic_cast<CCtrlImagen*>(hijo);
    if (!imagen || !CtrlVivo(pLstControladores, hijo)) return;
    CHotArea area(imagen->X, imagen->Y, (int)((long long)imagen->X + imagen->Ancho - 1),
                  (int)((long long)imagen->Y + imagen->Alto - 1));
    CScript* script = new CScript(file, seccion, &pLstControladores->LstVariables, &area);
    if (script->IsScript())
        LstScripts.Add(script);
    else
        delete script;
}

std::string CCtrlEscenas::VariableMascara() const { return Id + ".MascaraSuelo"; }

void CCtrlEscenas::DefinirSuelo(CIniFile& file) {
    CLstControladores& lst = *pLstControladores;
    lst.MgrSuelo.Release();
    std::string variable = VariableMascara();
    std::string modo =
        lst.LstVariables.Is(variable.c_str()) ? lst.LstVariables.GetString(variable.c_str()).str() : "Default";
    lst.MgrSuelo.DefineFromIniFile(&file, "Suelo", modo.c_str());
}

// The helper reads its help sentences from the open file during the call, through the file's
// handle.
void CCtrlEscenas::AvisarAyudante(CIniFile& file) {
    CLstControladores& lst = *pLstControladores;
    CControlador* ayudante = lst.BuscarCtrl(lst.NombreAyudante);
    if (!ayudante) return;
    std::string texto = "LeeFrasesDeAyuda/" + std::to_string(file.Handle());
    EnviarComando(ayudante, texto.c_str());
}

void CCtrlEscenas::EjecutarAutorun() {
    for (int i = 0; i < LstScripts.Count; i++)
        if (LstScripts[i].Name == "autorun") {
            Ejecuta(LstScripts[i]);
            return;
        }
}

// A scene change defines the image afresh: the old scene's banks and animations would otherwise
// stay ahead of the new ones.
void CCtrlEscenas::OlvidarImagen() {
    CCtrlImagen::Release();
    LstBancos.Clear();
    Animaciones.clear();
    NumAnimaciones = 0;
    LstImagesLink.Clear();
    BancoAct = ImagenAct = AnimacionAct = FrameAct = -1;
    NombreImagen.clear();
}

void CCtrlEscenas::Reclamar() { EscenasActuales()[pLstControladores] = this; }

bool CCtrlEscenas::EsLaActual() const {
    auto found = EscenasActuales().find(pLstControladores);
    return pLstControladores && found != EscenasActuales().end() && found->second == this;
}

void CCtrlEscenas::Soltar() {
    if (!EsLaActual()) return;
    EscenasActuales().erase(pLstControladores);
    pLstControladores->NombreEscena = "";
    pLstControladores->MgrSuelo.Release();
}

// ---------------------------------------------------------------------------------------------
// Clicks, every frame

EControladorResult CCtrlEscenas::Update() {
    pLstControladores->MgrSuelo.Update();
    if (IndInteractiva && !IndPausa) AtenderRaton();
    return CCtrlImagen::Update();
}

CInventarioEscena* CCtrlEscenas::Inventario() { return RefInventario.Get(pLstControladores, "Inventario"); }

CControlador* CCtrlEscenas::PlayerConControl() {
    CControlador* player = RefPlayer.Get(pLstControladores, pLstControladores->NombrePlayer);
    return player && EnviarComando(player, "Get/ControlEnabled") != 0 ? player : nullptr;
}

CCajaTexto* CCtrlEscenas::Caja() { return RefCaja.Get(pLstControladores, "CAJA TEXTO"); }

bool CCtrlEscenas::CajaOcupada() {
    CCajaTexto* caja = Caja();
    return caja && !caja->IsEmpty();
}

bool CCtrlEscenas::CajaEsperaEleccion() {
    CCajaTexto* caja = Caja();
    return caja && caja->EsperaEleccion();
}

// The name of the script the manager runs, without copying it.
const char* CCtrlEscenas::ScriptEnCurso() const {
    const CCtrlMgrScripts* mgr = pLstControladores->pMgrScripts;
    if (!mgr || mgr->LstScripts.Count <= 0) return "";
    const CScript* cima = mgr->LstScripts.Lista[mgr->LstScripts.Count - 1];
    return cima ? cima->Name.c_str() : "";
}

bool CCtrlEscenas::EsElQueCorre(const CScript& script) const { return script.Name == ScriptEnCurso(); }

void CCtrlEscenas::AtenderRaton() {
    CLstControladores& lst = *pLstControladores;
    SInputInfo* input = pSystem ? pSystem->pInput : nullptr;
    CControlador* player = PlayerConControl();
    if (!input || !player || strcasecmp(ScriptEnCurso(), "Autorun") == 0 || CajaOcupada()) {
        // Choices waiting for their click wait on the player: the ordinary pointer, not the
        // spinner, away from them (over them the box asks for its own).
        lst.SetCursor(CajaEsperaEleccion() ? "HandPoint" : "waiting");
        return;
    }
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    CInventarioEscena* inventario = Inventario();
    if (!IndArrastrando && inventario && inventario->IsInside(x, y)) {
        if (input->IndLeftDown && inventario->Coger(x, y)) {
            IndArrastrando = true;
            EnviarComando(player, "Abort");
        }
        lst.SetCursor("Take");
        return;
    }
    const int mundoX = (int)((long long)x + lst.ScrollX);
    const int mundoY = (int)((long long)y + lst.ScrollY);
    if (IndArrastrando && !Arrastrar(mundoX, mundoY)) return;
    ApuntarYClicar(mundoX, mundoY, player);
}

CScript* CCtrlEscenas::ScriptEn(int x, int y, bool aceptaObjetos) {
    for (int i = 0; i < LstScripts.Count; i++) {
        CScript& script = LstScripts[i];
        if (script.IsInside(x, y) && (!aceptaObjetos || script.AcceptObjects())) return &script;
    }
    return nullptr;
}

// While the button is held the dragged object is the pointer; on release it is dropped on the
// accepting hotspot under it, if any. True when the frame goes on with the hover step.
bool CCtrlEscenas::Arrastrar(int x, int y) {
    CScript* script = ScriptEn(x, y, true);
    CInventarioEscena* inventario = Inventario();
    if (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON(1)) {
        pLstControladores->SetCursor("");
        if (inventario) script ? inventario->Sel() : inventario->UnSel();
        return false;
    }
    CString objeto = inventario ? inventario->Soltar() : CString();
    if (script && !EsElQueCorre(*script)) {
        pLstControladores->LstVariables.Set("ObjCursor", objeto.c_str());
        Ejecuta(*script);
        pSystem->pInput->IndLeftDown = false;
    }
    IndArrastrando = false;
    return true;
}

// A click on a hotspot is consumed even when its script is the one running; a click on the bare
// floor above MaxYPlayer walks the player there and is left for later controllers.
void CCtrlEscenas::ApuntarYClicar(int x, int y, CControlador* player) {
    SInputInfo* input = pSystem->pInput;
    const char* cursor = "HandPoint";
    if (CScript* script = ScriptEn(x, y, false)) {
        cursor = script->Cursor.c_str();
        if (input->IndLeftDown) {
            if (!EsElQueCorre(*script)) {
                CString objeto = ObjetoPorDefecto(*script);
                pLstControladores->LstVariables.Set("ObjCursor", objeto.c_str());
                Ejecuta(*script);
                EnviarComando(player, "Abort");
                if (script->IsTransparent()) Caminar(x, y, player);
            }
            input->IndLeftDown = false;
        }
    } else if (input->IndLeftDown) {
        Caminar(x, y, player);
    }
    pLstControladores->SetCursor(cursor);
}

void CCtrlEscenas::Caminar(int x, int y, CControlador* player) {
    if (y >= MaxYPlayer) return;
    int sueloX = 0, sueloY = 0;
    if (!pLstControladores->MgrSuelo.GetCoorSuelo(x, y, sueloX, sueloY)) return;
    char texto[64];
    snprintf(texto, sizeof(texto), "goto/%i,%i,-1", sueloX, sueloY);
    EnviarComando(player, texto);
}

// The first of the hotspot's default objects that the inventory holds, in the hotspot's order.
CString CCtrlEscenas::ObjetoPorDefecto(CScript& script) {
    CInventarioEscena* inventario = Inventario();
    if (!script.AcceptObjects() || !inventario || inventario->AcceptSel() || script.DefaultObject.IsEmpty())
        return CString();
    std::vector<SScanField> nombres =
        ScanPattern(script.DefaultObject.str(), " %[^, ] , %[^, ] , %[^, ] , %[^, ] , %[^, ] ");
    for (const SScanField& nombre : nombres)
        if (!nombre.Text.empty() && inventario->Esta(nombre.Text.c_str())) return CString(nombre.Text);
    return CString();
}

void CCtrlEscenas::Ejecuta(CScript& script) {
    if (pLstControladores->pMgrScripts) pLstControladores->pMgrScripts->ExeScript(script);
}

// ---------------------------------------------------------------------------------------------
// Commands

intptr_t CCtrlEscenas::Mensajes(int code, intptr_t param, CControlador* sender) {
    if (code != MSG_COMANDO) return 0;
    SCommand comando = SplitCommand(ParamATexto(param));
    if (comando.Is("GoTo"))
        CambiarEscena(comando.Args, sender);
    else if (comando.Is("CheckScript"))
        CheckScript(comando.Args);
    else if (comando.Is("PauseEngine"))
        IndPausa = CExpresion::Evaluate(comando.Args.c_str()) != 0;
    else if (comando.Is("SetMask"))
        SetMask(comando.Args);
    return 1;
}

// The same controller reloads itself from the scene file of that name beside the current one.
// A script's call is named by the log when the new scene cannot be read.
void CCtrlEscenas::CambiarEscena(const std::string& args, CControlador* sender) {
    std::vector<SScanField> campos = ScanPattern(args, " %[^,)] , %s ");
    std::string escena = ScanText(campos, 0);
    while (!escena.empty() && IsSpace(escena.back())) escena.pop_back();
    if (escena.empty()) return;
    IndAutorun = EqualsNoCase(ScanText(campos, 1, "true"), "true");
    EliminarHijos();
    Fichero = ComposeFileName(Fichero.GetPath(), escena.c_str(), Fichero.GetExtension());
    pLstControladores->LstVariables.Set("LastScene", Nombre.c_str());
    Nombre = escena;
    OlvidarImagen();
    CCtrlMgrScripts* mgr = pLstControladores->pMgrScripts;
    if (mgr && sender == mgr) OrigenCambio = mgr->OrigenDelComando();
    Init();
    OrigenCambio = SIN_ORIGEN;
}

void CCtrlEscenas::CheckScript(const std::string& args) {
    std::vector<SScanField> campos = ScanPattern(args, " %[^/] / %[^(] ( %[^)] ) ");
    if (campos.size() < 2) return;
    for (int i = 0; i < LstScripts.Count; i++) {
        CScript& script = LstScripts[i];
        if (!(script.Name == campos[0].Text.c_str())) continue;
        if (EqualsNoCase(campos[1].Text, "Set"))
            script.Set(ScanText(campos, 2).c_str());
        else if (EqualsNoCase(campos[1].Text, "Exec"))
            Ejecuta(script);
        return;
    }
}

// The mode is kept in a variable, so the scene's next build uses it again.
void CCtrlEscenas::SetMask(const std::string& modo) {
    CLstControladores& lst = *pLstControladores;
    CIniFile file(Fichero, TIPO_RECURSO);
    lst.LstVariables.Set(VariableMascara().c_str(), modo.c_str());
    lst.MgrSuelo.Release();
    lst.MgrSuelo.DefineFromIniFile(&file, "Suelo", modo.c_str());
}
