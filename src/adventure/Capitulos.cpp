#include "Capitulos.h"

#include "CLstControladores.h"
#include "Escenas.h"
#include "Expresion.h"
#include "FabricasActividades.h"
#include "FabricasAventura.h"
#include "IniFile.h"
#include "MgrScripts.h"
#include "Log.h"
#include "PatternScan.h"
#include "Random.h"
#include "System.h"
#include "TiposDeCtrl.h"
#include "Video.h"

const char* const CCtrlCapitulo::PATRON_POR_DEFECTO = "/actividades/%s(%s).TRAMOVELA";
std::function<CControlador*(const char*, const char*, const char*)> CCtrlCapitulo::FabricaActividad =
    CFabricasActividades::Crear;

namespace {

// The kinds of section a chapter makes a child of. Kinds another unit builds make nothing until
// that unit registers its maker.
const char* const TiposDeHijo[] = {
    "HELPER", "AYUDANTEPERSONAJE", "IDLE", "CAJATEXTO", "PLAYER", "PERSONAJE", "INVENTARIO", "BOTON", "CURSOR",
};

bool EsTipoDeHijo(const std::string& ctrl) {
    for (const char* tipo : TiposDeHijo)
        if (EqualsNoCase(ctrl, tipo)) return true;
    return false;
}

// Fills the "%s" places of a file pattern with the values in order; the place of a single letter,
// when the pattern has one (lugarLetra), may be written "%c" as well. Patterns come from data, so
// they are never handed to a formatting function: any other "%", or more places than values,
// makes the pattern find nothing (false).
bool RellenarPatron(const char* patron, const std::string* valores, int numValores, std::string& out,
                    int lugarLetra = -1) {
    out.clear();
    int usados = 0;
    for (const char* p = patron; *p; p++) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        const bool lugar = p[1] == 's' || (p[1] == 'c' && usados == lugarLetra);
        if (!lugar || usados >= numValores) return false;
        out += valores[usados++];
        p++;
    }
    return true;
}

bool ExisteRecurso(const std::string& nombre) {
    CMgrRecursos* mgr = CIniFile::pMgrRecursos;
    return mgr && !nombre.empty() && mgr->Existe(nombre.c_str());
}

// What the log says of a main-scene file without "Main" in [FILEINFO]: that it cannot be read, or
// the first section with a "Ctrl" it holds instead.
std::string LoQueHay(const CIniFile& file) {
    if (file.NumSections() == 0) return "cannot be read or is empty";
    std::string texto = "has no Main= in [FILEINFO] to name its main section";
    for (int i = 0; i < file.NumSections(); i++) {
        const char* seccion = file.SectionName(i);
        const char* ctrl = seccion ? file.FindValue(seccion, "Ctrl") : nullptr;
        if (ctrl) return texto + " (its section [" + seccion + "] has Ctrl=" + ctrl + ")";
    }
    return texto + " (and no section of it has a Ctrl)";
}

}  // namespace

CCtrlCapitulo::CCtrlCapitulo(const char* fichero, const char* seccion, const char* escenaPrincipal,
                             const char* partidaGuardada)
    : CCtrlBaseActividad(fichero, seccion),
      EscenaPrincipal(escenaPrincipal),
      FicheroGuardado(partidaGuardada),
      Patron(PATRON_POR_DEFECTO),
      Variable("Curso"),
      IndPruebaCursos(false),
      IndActividad(false),
      pSolicitante(nullptr) {}

CCtrlCapitulo::~CCtrlCapitulo() {
    CCtrlImagen::Release();
    LstScripts.Clear();
    LstActividades.Clear();
}

int CCtrlCapitulo::Release() { return CCtrlImagen::Release(); }

void CCtrlCapitulo::Load(CIniFile&) {}

void CCtrlCapitulo::Save(COutputIniFile& file) { file.WriteString("SAVED_MATCH", "Chapter", Fichero); }

// ---------------------------------------------------------------------------------------------
// Building the chapter

EControladorResult CCtrlCapitulo::Init() {
    CLstControladores& lst = *pLstControladores;
    EngineRandomize();
    lst.Actores.Clear();
    if (lst.pMgrScripts) lst.pMgrScripts->Clear();
    Fallo.clear();
    NombreAyudanteHecho = "";

    CIniFile file(Fichero, TIPO_RECURSO);
    std::unique_ptr<CIniFile> guardado;
    if (!FicheroGuardado.IsEmpty()) guardado = std::make_unique<CIniFile>(FicheroGuardado, TIPO_GUARDADO);
    if (guardado && guardado->NumSections() == 0)
        Log(LOG_WARNING, "saved game %s cannot be read from the saved folder; chapter %s starts without its state",
            FicheroGuardado.c_str(), Fichero.c_str());

    std::string main = file.GetString("FILEINFO", "Main");
    // A saved game of a game played on scenes alone names no chapter: the chapter only holds its
    // scene.
    const bool sinCapitulo = Fichero.IsEmpty() && guardado;
    if (main.empty() && !sinCapitulo)
        Fallo = std::string("chapter file not found or without \"Main\": ") + Fichero.str();
    if (!Fallo.empty()) AvisarFallo();
    if (!main.empty()) Nombre = main;
    lst.NombreCapitulo = Nombre;
    lst.Nivel = file.ReadInteger(main.c_str(), "Level", 1);

    // A video loops while the chapter loads.
    std::unique_ptr<CVideo> video;
    std::string mpeg = file.GetString(main.c_str(), "MPEG");
    if (!mpeg.empty() && pSystem && pSystem->pRaster) {
        const CString fichero = ComposeFileName(Fichero.GetPath(), mpeg.c_str());
        video = std::make_unique<CVideo>(pSystem, fichero.c_str(), nullptr, -1);
        video->SetLoop(true);
        video->Play(100);
    }

    DefineFromIniFile(&file, main.c_str());
    LstScripts.Clear();
    lst.LstVariables.Load(guardado ? *guardado : file);
    CrearHijos(file);
    CString escena = NombreEscenaPrincipal(file, main);
    CargarLocuciones(file, main);
    AutoRun = std::make_unique<CScript>();
    AutoRun->Init(file, main.c_str(), "AutoRun", true);
    if (!escena.IsEmpty()) CrearEscenaPrincipal(escena, ComposeFileName(Fichero.GetPath(), escena));
    Ejecuta(*AutoRun);

    if (video) video->Stop();
    video.reset();
    if (pSystem && pSystem->pInput) {
        pSystem->pInput->IndKeyUp = false;
        pSystem->pInput->IndKeyDown = false;
    }
    pSolicitante = nullptr;
    if (guardado) lst.Load(*guardado);
    return CCtrlImagen::Init();
}

void CCtrlCapitulo::CrearHijos(CIniFile& file) {
    for (int i = 0; i < file.NumSections(); i++) {
        const char* seccion = file.SectionName(i);
        std::string ctrl = file.GetString(seccion, "Ctrl");
        if (ctrl.empty()) continue;
        if (EqualsNoCase(ctrl, "SCRIPT")) {
            LstScripts.Add(new CScript(file, seccion, &pLstControladores->LstVariables, nullptr));
        } else if (EqualsNoCase(ctrl, "LSTACTIVIDADES")) {
            LeerTablaDeActividades(file, seccion);
        } else if (EsTipoDeHijo(ctrl)) {
            // A full controller list takes no more children; making them would only set them aside.
            if (pLstControladores->NumControladores >= MAXCONTROLADORES) continue;
            if (CControlador* hijo = CrearHijo(file, seccion, ctrl)) InsertarCtrl(hijo);
        } else {
            AvisarSiTipoDeCtrlDesconocido(file, seccion, ctrl);
        }
    }
}

CControlador* CCtrlCapitulo::CrearHijo(CIniFile& file, const char* seccion, const std::string& ctrl) {
    CLstControladores& lst = *pLstControladores;
    bool ayudante = EqualsNoCase(ctrl, "HELPER") || EqualsNoCase(ctrl, "AYUDANTEPERSONAJE");
    if (ayudante) lst.NombreAyudante = seccion;
    if (EqualsNoCase(ctrl, "CURSOR")) lst.NombreCursor = seccion;
    CControlador* hijo = CFabricasAventura::Crear(ctrl.c_str(), &file, seccion);
    if (hijo && ayudante) NombreAyudanteHecho = seccion;
    return hijo;
}

void CCtrlCapitulo::LeerTablaDeActividades(CIniFile& file, const char* seccion) {
    const std::string enabled = file.GetString(seccion, "Enabled", "true");
    CExpresion::LogBracketFault(file.NombreArchivo.c_str(), seccion, "Enabled", enabled.c_str());
    if (CExpresion::Evaluate(enabled.c_str()) == 0) return;
    Patron = file.GetString(seccion, "Patron", PATRON_POR_DEFECTO);
    Patron2 = file.GetString(seccion, "Patron2", "");
    IndPruebaCursos = EqualsNoCase(file.GetString(seccion, "IndPruebaCursos", "false"), "true");
    Variable = file.GetString(seccion, "Variable", "Curso");
    LstActividades.Clear();
    const CIniFile::CSeccion* s = file.FindSection(seccion);
    if (!s) return;
    const CString carpeta = Fichero.GetPath();
    for (int i = 0; i < s->Idents.Count; i++) {
        const char* key = s->Idents[i].Nombre.c_str();
        if (!StartsWithNoCase(key, "Act")) continue;
        std::vector<SScanField> nombre = ScanPattern(key + 3, "(\"%[^\"]\")");
        if (nombre.empty()) continue;
        SActividad* fila = new SActividad();
        fila->Fichero = ComposeFileName(carpeta, nombre[0].Text.c_str());
        fila->Condicion = std::string(s->Idents[i].Valor.c_str()).substr(0, MAX_CONDICION);
        LstActividades.Add(fila);
    }
}

void CCtrlCapitulo::CargarLocuciones(CIniFile& file, const std::string& main) {
    CMgrLocuciones& locuciones = pLstControladores->MgrLocuciones;
    locuciones.Clear();
    const CIniFile::CSeccion* s = file.FindSection(main.c_str());
    if (!s) return;
    for (int i = 0; i < s->Idents.Count; i++) {
        const CIniFile::SIdent& clave = s->Idents[i];
        if (!StartsWithNoCase(clave.Nombre.c_str(), "Locuciones")) continue;
        const std::string nombradoPor = clave.Nombre.str() + "=" + clave.Valor.str();
        locuciones.AddFile(ComposeFileName(Fichero.GetPath(), clave.Valor),
                           SOrigenLog::Seccion(Fichero.c_str(), main.c_str()), nombradoPor.c_str());
    }
}

// The override of a saved game or of a start file is taken from the top of the game's resources;
// without an override or a "MainScene" there is no main scene.
CString CCtrlCapitulo::NombreEscenaPrincipal(CIniFile& file, const std::string& main) const {
    if (!EscenaPrincipal.IsEmpty()) return CString("/") + EscenaPrincipal;
    return CString(file.GetString(main.c_str(), "MainScene"));
}

// A scene file makes the main scene; any other file is tried as an activity, which then runs with
// the helper shown and paused, and whose end nobody is told of. A file that makes neither leaves
// the chapter running without a main scene.
void CCtrlCapitulo::CrearEscenaPrincipal(const CString& nombre, const CString& ruta) {
    std::string escenaMain, escenaCtrl, hallado;
    {
        CIniFile escena(ruta, TIPO_RECURSO);
        escenaMain = escena.GetString("FILEINFO", "Main");
        if (!escenaMain.empty()) escenaCtrl = escena.GetString(escenaMain.c_str(), "Ctrl");
        else hallado = LoQueHay(escena);
    }
    if (EqualsNoCase(escenaCtrl, "ESCENA")) {
        InsertarCtrl(new CCtrlEscenas(ruta, escenaMain.c_str(), true));
        return;
    }
    CControlador* actividad = CtrlActividad(nombre);
    if (!actividad) {
        if (!Fallo.empty()) return;  // the chapter itself could not be read, and says so
        if (escenaMain.empty())
            Log(LOG_WARNING, "%s: MainScene %s %s; the chapter shows no scene", Fichero.c_str(), ruta.c_str(),
                hallado.c_str());
        else
            Log(LOG_WARNING, "%s: MainScene %s has Ctrl=%s, which makes neither a scene nor an activity; the chapter "
                "shows no scene", Fichero.c_str(), ruta.c_str(), escenaCtrl.c_str());
        return;
    }
    CLstControladores& lst = *pLstControladores;
    if (!NombreAyudanteHecho.IsEmpty())
        if (CControlador* ayudante = lst.BuscarCtrl(NombreAyudanteHecho)) {
            EnviarComando(ayudante, "Set/Visible=true");
            EnviarComando(ayudante, "PauseEngine/true");
        }
    InsertarCtrl(actividad);
}

// The start-up chapter's failure is the program's one line on stderr; any other is logged.
void CCtrlCapitulo::AvisarFallo() const {
    if (!IndArranque) Log(LOG_ERROR, "%s", Fallo.c_str());
}

void CCtrlCapitulo::Ejecuta(CScript& script) {
    if (pLstControladores && pLstControladores->pMgrScripts) pLstControladores->pMgrScripts->ExeScript(script);
}

// The helper reads the activity's help sentences from the open file during the call, through the
// file's handle; it is told also when no activity was made.
CControlador* CCtrlCapitulo::CtrlActividad(const CString& fichero) {
    CIniFile file(fichero, TIPO_RECURSO);
    std::string main = file.GetString("FILEINFO", "Main");
    std::string tipo = main.empty() ? std::string() : file.GetString(main.c_str(), "Ctrl");
    CControlador* actividad =
        tipo.empty() || !FabricaActividad ? nullptr : FabricaActividad(tipo.c_str(), fichero, main.c_str());
    if (!pLstControladores) return actividad;
    CLstControladores& lst = *pLstControladores;
    if (CControlador* ayudante = lst.BuscarCtrl(lst.NombreAyudante)) {
        std::string texto = "LeeFrasesDeAyuda/" + std::to_string(file.Handle());
        EnviarComando(ayudante, texto.c_str());
        ayudante->Mensajes(MSG_PISTA_DE_ACTIVIDAD, 0, this);
    }
    return actividad;
}

// ---------------------------------------------------------------------------------------------
// Every frame

EControladorResult CCtrlCapitulo::Update() {
    // Started anew every frame while enabled (such scripts switch themselves off), but not while
    // the copy started before still waits or runs: those would pile up and never run again.
    if (CCtrlMgrScripts* mgr = pLstControladores->pMgrScripts) mgr->ExeScriptsActivos(LstScripts, CopiasScripts);
    if (IndActividad && (NombreActividad.IsEmpty() || !RefActividad.Get(pLstControladores, NombreActividad)))
        FinActividad();
    return CCtrlImagen::Update();
}

void CCtrlCapitulo::FinActividad() {
    NombreActividad = "";
    AvisarHijos("PauseEngine/false");
    IndActividad = false;
    CControlador* solicitante = pSolicitante;
    pSolicitante = nullptr;
    // Only a requester still in the list, under its own name, is told.
    if (CtrlVivo(pLstControladores, solicitante) && EqualsNoCase(NombreSolicitante, solicitante->Nombre))
        solicitante->Mensajes(MSG_FINALIZADO, 0, this);
}

void CCtrlCapitulo::AvisarHijos(const char* comando) {
    CLst<CControlador> hijos = pLstControladores->BuscarTodosLosHijosCtrl(this);
    for (int i = 0; i < hijos.Count; i++)
        // An earlier child may have removed a later one while it took the command.
        if (CtrlVivo(pLstControladores, &hijos[i])) EnviarComando(&hijos[i], comando);
}

// ---------------------------------------------------------------------------------------------
// Launching activities

intptr_t CCtrlCapitulo::Mensajes(int code, intptr_t param, CControlador* sender) {
    if (code != MSG_COMANDO) return 0;
    SCommand comando = SplitCommand(ParamATexto(param));
    if (comando.Is("RunAct")) return Lanzar(FicheroDeRunAct(comando.Args), sender);
    if (comando.Is("PauseEngine")) return IndActividad ? 1 : Lanzar(PrimeraActividadActiva(), sender);
    return 1;
}

// The file of the course held by the course variable, trying lower courses too when asked; the
// activity's own variable becomes "true" whether or not a file was found. An activity whose
// variable exists already, or a chapter without the course variable, launches nothing.
CString CCtrlCapitulo::FicheroDeRunAct(const std::string& actividad) {
    CLstVariables& variables = pLstControladores->LstVariables;
    if (actividad.empty() || !variables.Is(Variable) || variables.Is(actividad.c_str())) return CString();
    long long curso = variables.Get(Variable);
    CString fichero;
    for (int probados = 0; probados < MAX_CURSOS_PROBADOS && fichero.IsEmpty(); probados++) {
        std::string texto = IndPruebaCursos ? std::to_string(curso) : variables.GetString(Variable).str();
        fichero = FicheroDeCurso(actividad, texto);
        curso--;
        if (!IndPruebaCursos || curso < 1) break;
    }
    variables.Set(actividad.c_str(), "true");
    if (fichero.IsEmpty())
        Log(LOG_WARNING, "%s: RunAct(%s) finds no activity file for %s=%s (pattern %s); nothing is launched",
            Fichero.c_str(), actividad.c_str(), Variable.c_str(), variables.GetString(Variable).c_str(),
            Patron.c_str());
    return fichero;
}

CString CCtrlCapitulo::FicheroDeCurso(const std::string& actividad, const std::string& curso) const {
    std::string fichero;
    if (!Patron2.IsEmpty()) {
        const std::string valores[] = {actividad, curso, std::string(1, (char)('a' + EngineRandom(0, 2)))};
        if (RellenarPatron(Patron2, valores, 3, fichero, 2) && ExisteRecurso(fichero)) return CString(fichero);
    }
    const std::string valores[] = {actividad, curso};
    if (RellenarPatron(Patron, valores, 2, fichero) && ExisteRecurso(fichero)) return CString(fichero);
    return CString();
}

// Read again only after a launch failed.
std::string CCtrlCapitulo::PorQueNoEsActividad(const CString& fichero) {
    CIniFile file(fichero, TIPO_RECURSO);
    std::string main = file.GetString("FILEINFO", "Main");
    if (main.empty()) return "cannot be read or has no Main in [FILEINFO]";
    std::string tipo = file.GetString(main.c_str(), "Ctrl");
    if (tipo.empty()) return "has no Ctrl in its main section [" + main + "]";
    return "has Ctrl=" + tipo + " in [" + main + "], which is no activity (the activities are " +
           CFabricasActividades::Nombres() + ")";
}

CString CCtrlCapitulo::PrimeraActividadActiva() {
    for (int i = 0; i < LstActividades.Count; i++)
        if (CExpresion::Evaluate(LstActividades[i].Condicion) != 0) return LstActividades[i].Fichero;
    return CString();
}

intptr_t CCtrlCapitulo::Lanzar(const CString& fichero, CControlador* sender) {
    if (fichero.IsEmpty()) return 1;
    AvisarHijos("PauseEngine/true");
    IndActividad = true;
    CControlador* actividad = CtrlActividad(fichero);
    if (!actividad) {
        Log(LOG_WARNING, "%s: the activity file %s %s; nothing is launched", Fichero.c_str(), fichero.c_str(),
            PorQueNoEsActividad(fichero).c_str());
        AvisarHijos("PauseEngine/false");
        IndActividad = false;
        return 1;
    }
    NombreActividad = actividad->Nombre;
    pSolicitante = sender;
    NombreSolicitante = sender ? sender->Nombre.str() : std::string();
    InsertarCtrl(actividad);
    return 0;
}
