// The script manager's built-in verbs: the calls it carries out itself instead of sending them to
// a controller. The verbs that read and write files are in MgrScriptsArchivos.cpp.
#include "MgrScripts.h"

#include "CLstControladores.h"
#include "CtrlDelay.h"
#include "CtrlFade.h"
#include "CtrlSound.h"
#include "Dialogos.h"
#include "Expresion.h"
#include "IniFile.h"
#include "Log.h"
#include "MgrRecursos.h"
#include "PatternScan.h"
#include "SDLRaster.h"
#include "System.h"
#include "Video.h"

// In the order in which a call's object is compared.
const char* const CCtrlMgrScripts::ObjetosIntegrados[] = {
    "Dialogo", "Fade",          "Variables", "System",        "KeySystem", "SoundSystem", "MediaSystem",
    "MgrRecursos", "Paks",      "MgrLocuciones", "MgrDialogos", "this",      "Match",       "Config",
    nullptr,
};

// Each row maps an object and verb to the member that carries it out. The table ends with an
// all-null row, as ObjetosIntegrados ends with null. WaitOne and WaitAll share VerboEsperar, which
// tells them apart by the call's verb.
const CCtrlMgrScripts::SVerboIntegrado CCtrlMgrScripts::VerbosIntegrados[] = {
    {"Dialogo", "new", &CCtrlMgrScripts::VerboDialogoNew},
    {"Dialogo", "Talk", &CCtrlMgrScripts::VerboDialogoTalk},
    {"Fade", "new", &CCtrlMgrScripts::VerboFadeNew},
    {"Variables", "Define", &CCtrlMgrScripts::VerboDefine},
    {"Variables", "Clear", &CCtrlMgrScripts::VerboClearVariables},
    {"System", "HttpShell", &CCtrlMgrScripts::VerboHttpShell},
    {"KeySystem", "ClearKeyDown", &CCtrlMgrScripts::VerboClearKeyDown},
    {"SoundSystem", "Play", &CCtrlMgrScripts::VerboPlaySound},
    {"SoundSystem", "StopAll", &CCtrlMgrScripts::VerboStopAll},
    {"SoundSystem", "SetVolume", &CCtrlMgrScripts::VerboSetVolume},
    {"MediaSystem", "Play", &CCtrlMgrScripts::VerboPlayVideo},
    {"MediaSystem", "SetMusic", &CCtrlMgrScripts::VerboSetMusic},
    {"MediaSystem", "SetMusicVolume", &CCtrlMgrScripts::VerboSetMusicVolume},
    {"MediaSystem", "SetMusicMute", &CCtrlMgrScripts::VerboSetMusicMute},
    {"MgrRecursos", "SetIdioma", &CCtrlMgrScripts::VerboSetIdioma},
    {"Paks", "RegistrarArchivo", &CCtrlMgrScripts::VerboRegistrarPak},
    {"MgrLocuciones", "AddFile", &CCtrlMgrScripts::VerboAddLocuciones},
    {"MgrLocuciones", "SetTbl", &CCtrlMgrScripts::VerboSetTblLocuciones},
    {"MgrLocuciones", "AceptaRamas", &CCtrlMgrScripts::VerboAceptaRamas},
    {"MgrDialogos", "SetTbl", &CCtrlMgrScripts::VerboSetTblDialogos},
    {"this", "return", &CCtrlMgrScripts::VerboReturn},
    {"this", "EliminarCtrl", &CCtrlMgrScripts::VerboEliminarCtrl},
    {"this", "InsertarCtrlFromIniFile", &CCtrlMgrScripts::VerboInsertarCtrl},
    {"this", "WaitOne", &CCtrlMgrScripts::VerboEsperar},
    {"this", "WaitAll", &CCtrlMgrScripts::VerboEsperar},
    {"this", "Delay", &CCtrlMgrScripts::VerboDelay},
    {"Match", "Save", &CCtrlMgrScripts::VerboMatchSave},
    {"Config", "Save", &CCtrlMgrScripts::VerboConfigSave},
    {"Config", "Load", &CCtrlMgrScripts::VerboConfigLoad},
    {nullptr, nullptr, nullptr},
};

// Static storage is default-constructed, so both makers start empty and InsertarCtrlFromIniFile
// makes nothing until the menu and chapter controllers fill them in.
CCtrlMgrScripts::SFabricasActividad CCtrlMgrScripts::FabricasActividad;

namespace {

// Turns the argument text into an int through the expression evaluator; the volume, mute and
// AceptaRamas verbs read their value this way.
int Valor(const std::string& expresion) { return CExpresion::Evaluate(expresion.c_str()); }

// Percent-encodes everything but the unreserved characters of an address.
std::string CodificarUrl(const std::string& texto) {
    // Each byte outside the unreserved set becomes '%' and two upper-case hex digits: a space,
    // 0x20, gives c >> 4 = 2 and c & 15 = 0, so "%20".
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : texto) {
        if (isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += (char)c;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace

// May be null; every verb that uses it checks first.
CMgrRecursos* CCtrlMgrScripts::Recursos() { return CIniFile::pMgrRecursos; }

// A file named in a script is taken from the folder of the definition file the script came from.
CString CCtrlMgrScripts::Relativo(const CScript& script, const std::string& nombre) {
    // Joins the folder of the script's FileName with the name, so scripts in different folders can
    // use the same relative names.
    return ComposeFileName(script.FileName.GetPath(), CString(nombre));
}


// ---------------------------------------------------------------------------------------------
// Dialogues

void CCtrlMgrScripts::VerboDialogoNew(SLlamada& llamada) {
    // The dialogue gets the call's origin so its own log lines can point at the script line that
    // made it.
    InsertarCtrl(new CCtrlDialogo("New", llamada.Args, OrigenEnLog(llamada)));
}

// Talk(actor,line) makes the same dialogue as new with "Talk(actor,line)".
void CCtrlMgrScripts::VerboDialogoTalk(SLlamada& llamada) {
    // Example: Talk(actor, 12) has args "actor, 12" and reaches the dialogue as "Talk(actor, 12)".
    InsertarCtrl(new CCtrlDialogo("Talk", "Talk(" + llamada.Args + ")", OrigenEnLog(llamada)));
}

// Refills the dialogue redirection table; no controller is inserted.
void CCtrlMgrScripts::VerboSetTblDialogos(SLlamada& llamada) { CCtrlDialogo::CargarTabla(llamada.Args.c_str()); }

// ---------------------------------------------------------------------------------------------
// Fade, Variables, System, KeySystem

void CCtrlMgrScripts::VerboFadeNew(SLlamada& llamada) {
    // Any fade already in the list is removed first, so at most one FADE runs at a time.
    pLstControladores->EliminarCtrl("FADE");
    InsertarCtrl(new CCtrlFade(llamada.Args.c_str(), this));
}

void CCtrlMgrScripts::VerboDefine(SLlamada& llamada) {
    // Define(name, type): the type defaults to "int", and only a type that begins with "global"
    // (any case) makes the variable global. "Puntos, global int" is global; "Puntos" alone is
    // local.
    std::vector<SScanField> campos = ScanPattern(llamada.Args, " %[^,] , %[^\n] ");
    std::string tipo = ScanText(campos, 1, "int");
    ETipoVariable kind = StartsWithNoCase(tipo.c_str(), "global") ? TIPOVAR_GLOBAL : TIPOVAR_LOCAL;
    pLstControladores->LstVariables.Add(ScanText(campos, 0).c_str(), -1, nullptr, kind);
}

// Empties the whole variable list, global and local alike.
void CCtrlMgrScripts::VerboClearVariables(SLlamada&) { pLstControladores->LstVariables.Clear(); }

// Builds "http://host/path" and appends the parameters the script names; runs nothing. The texts
// taken from variables and language lists are percent-encoded.
void CCtrlMgrScripts::VerboHttpShell(SLlamada& llamada) {
    // Arguments are host, path, then a comma-separated list of names that the loop below peels off
    // one at a time.
    std::vector<SScanField> campos = ScanPattern(llamada.Args, " %[^,] , %[^,] , %[^\n]");
    std::string direccion = "http://" + ScanText(campos, 0) + "/" + ScanText(campos, 1);
    std::string resto = ScanText(campos, 2);
    const CLstVariables& variables = pLstControladores->LstVariables;
    CMgrRecursos* recursos = Recursos();
    bool primero = true;
    while (!resto.empty()) {
        std::vector<SScanField> partes = ScanPattern(resto, " %[^,] , %[^\n] ");
        // Nothing scanned means nothing usable is left; without this break the loop would never
        // end.
        if (partes.empty()) break;
        std::string nombre = partes[0].Text;
        resto = ScanText(partes, 1);
        std::string parametro;
        // INFO adds the fixed engine fields and the two current languages; with no resource
        // manager both languages are empty.
        if (EqualsNoCase(nombre, "INFO")) {
            std::string idioma0 = recursos ? recursos->GetIdioma(0).str() : "";
            std::string idioma1 = recursos ? recursos->GetIdioma(1).str() : "";
            parametro = "engine=0201&game=Tolbe2&idioma1=" + CodificarUrl(idioma0) + "," + CodificarUrl(idioma1);
        } else if (variables.Is(nombre.c_str())) {
            parametro = CodificarUrl(nombre) + "=" + CodificarUrl(variables.GetString(nombre.c_str()).str());
        } else {
            // resto has already been shortened, so a name that is neither INFO nor a variable is
            // dropped and the loop still moves on.
            continue;
        }
        direccion += (primero ? "?" : "&") + parametro;
        primero = false;
    }
    DireccionWeb = direccion;
}

void CCtrlMgrScripts::VerboClearKeyDown(SLlamada&) {
    // Clears the input's key-down flag when both the system and its input exist.
    if (pSystem && pSystem->pInput) pSystem->pInput->IndKeyDown = false;
}

// ---------------------------------------------------------------------------------------------
// SoundSystem, MediaSystem

void CCtrlMgrScripts::VerboPlaySound(SLlamada& llamada) {
    if (!pSystem) return;
    // Arguments are file, loop, volume and delay in that order. The second field also stops at
    // ')', and loop holds only for "true" in any case. Volume defaults to 100 and delay to 0.
    std::vector<SScanField> campos = ScanPattern(llamada.Args, " %[^,] , %[^,)] , %i, %i ");
    CString ruta = Relativo(llamada.Script, ScanText(campos, 0));
    bool loop = EqualsNoCase(ScanText(campos, 1, "false"), "true");
    int volumen = ScanNumber(campos, 2, 100);
    int retardo = ScanNumber(campos, 3, 0);
    // Only a delayed one-shot sound goes to a CCtrlSound child. A looping sound ignores its delay
    // and starts at once.
    if (retardo != 0 && !loop) {
        InsertarCtrl(new CCtrlSound(ruta.c_str(), false, volumen, retardo));
        return;
    }
    auto* sonido = new CAudio(pSystem, ruta, -1);
    sonido->Init(&pLstControladores->MgrAudio);
    sonido->SetVolumenRelativo(volumen);
    sonido->Play(loop);
    sonido->SetVolumenRelativo(volumen);
    // The manager owns the sound from here; LiberarSonidosTerminados or StopAll frees it.
    LstSonidos.Add(sonido);
}

// Clearing the owned list stops and frees every one-shot sound started by scripts; delayed sounds
// held by CCtrlSound children are not in it.
void CCtrlMgrScripts::VerboStopAll(SLlamada&) { LstSonidos.Clear(); }

void CCtrlMgrScripts::VerboSetVolume(SLlamada& llamada) {
    // The evaluated argument becomes the master volume as it is, with no range check here.
    if (pSystem) pSystem->MasterVolume = Valor(llamada.Args);
}

// The script waits until the video has ended or Escape has stopped it.
void CCtrlMgrScripts::VerboPlayVideo(SLlamada& llamada) {
    if (!pSystem) return;
    // The fade, the music and the one-shot sounds are all stopped so that only the video and its
    // own sound play.
    pLstControladores->EliminarCtrl("FADE");
    pLstControladores->Musica.Stop();
    std::vector<SScanField> campos = ScanPattern(llamada.Args, "%[^,] , %[^\n]");
    CString video = Relativo(llamada.Script, ScanText(campos, 0));
    // The optional second argument names a sound file, taken from the script's folder like the
    // video itself.
    CString sonido = campos.size() > 1 ? Relativo(llamada.Script, campos[1].Text) : CString();
    BorrarVideo();  // a video still held is never leaked
    pVideo = new CVideo(pSystem, video.c_str(), campos.size() > 1 ? sonido.c_str() : nullptr, -1);
    LstSonidos.Clear();
    pVideo->Play(100);
    // Suspending stops the interpreter for this frame; the video check in Update decides when the
    // script goes on.
    Estado = ESTADO_SUSPENDIDO;
}

void CCtrlMgrScripts::VerboSetMusic(SLlamada& llamada) {
    CAudio& musica = pLstControladores->Musica;
    // Loads the named file into the list's shared music track and starts it looping.
    musica.Init(Relativo(llamada.Script, llamada.Args), -1);
    musica.Play(true);
}

void CCtrlMgrScripts::VerboSetMusicVolume(SLlamada& llamada) {
    pLstControladores->Musica.SetVolume(Valor(llamada.Args));
}

void CCtrlMgrScripts::VerboSetMusicMute(SLlamada& llamada) {
    // Any nonzero value mutes the music, and 0 unmutes it.
    pLstControladores->Musica.SetMute(Valor(llamada.Args) != 0);
}

// ---------------------------------------------------------------------------------------------
// MgrRecursos, Paks, MgrLocuciones

void CCtrlMgrScripts::VerboSetIdioma(SLlamada& llamada) {
    // Arguments are "index,name". A missing index reaches SetIdioma as -1.
    std::vector<SScanField> campos = ScanPattern(llamada.Args, "%i,%[^\n]");
    if (CMgrRecursos* recursos = Recursos())
        recursos->SetIdioma(ScanNumber(campos, 0, -1), ScanText(campos, 1).c_str());
}

// An archive that cannot be registered completes the call all the same.
void CCtrlMgrScripts::VerboRegistrarPak(SLlamada& llamada) {
    CMgrRecursos* recursos = Recursos();
    // When registration fails, the raster keeps its list of missing files.
    if (!recursos || !recursos->RegistrarArchivoPak(llamada.Args.c_str())) return;
    // Images missed so far may be in the new archive.
    if (pSystem && pSystem->pRaster) pSystem->pRaster->ForgetMissingFiles();
}

void CCtrlMgrScripts::VerboAddLocuciones(SLlamada& llamada) {
    // Names the call in the voice manager's messages. For example, args "voces.ini" give
    // "MgrLocuciones.AddFile(voces.ini)".
    const std::string nombradoPor = "MgrLocuciones.AddFile(" + llamada.Args + ")";
    pLstControladores->MgrLocuciones.AddFile(Relativo(llamada.Script, llamada.Args), OrigenEnLog(llamada),
                                             nombradoPor.c_str());
}

void CCtrlMgrScripts::VerboSetTblLocuciones(SLlamada& llamada) {
    std::vector<SScanField> campos = ScanPattern(llamada.Args, "%[^,],%[^,],%s");
    // All three fields are needed, otherwise the table stays as it is. The third field is a file
    // name relative to the script, and %s stops it at the first blank.
    if (campos.size() < 3) return;
    pLstControladores->MgrLocuciones.SetTbl(CString(campos[0].Text), CString(campos[1].Text),
                                             Relativo(llamada.Script, campos[2].Text));
}

void CCtrlMgrScripts::VerboAceptaRamas(SLlamada& llamada) {
    // Any nonzero value turns branch acceptance on.
    pLstControladores->MgrLocuciones.AceptaRamas = Valor(llamada.Args) != 0;
}

// ---------------------------------------------------------------------------------------------
// this

// The words a script asks the list's result codes with, in code order from 1.
void CCtrlMgrScripts::VerboReturn(SLlamada& llamada) {
    // Matching ignores case, and a word that matches none leaves CTRL_CONTINUAR. For example,
    // "Dormir" is index 2 and gives code 3.
    static const char* const palabras[] = {"FinalizarTodo", "Eliminarme", "Dormir", "Despertar", "Exit"};
    int codigo = CTRL_CONTINUAR;
    for (int i = 0; i < 5; i++)
        if (EqualsNoCase(llamada.Args, palabras[i])) codigo = i + 1;
    // These three codes end the current set of controllers, so a copy of the script at its current
    // PC becomes the list's pending script, replacing and freeing any earlier one. Moving PC to
    // the token count then ends this copy here.
    if (codigo == CTRL_FINALIZARTODO || codigo == CTRL_DORMIR || codigo == CTRL_DESPERTAR) {
        // The rest of the script runs in the manager of the set that comes next.
        CLstControladores& lst = *pLstControladores;
        delete lst.ScriptPendiente;
        lst.ScriptPendiente = new CScript(llamada.Script);
        llamada.Script.PC = llamada.Script.LstTokens.Count;
    }
    // EjecutarLlamada returns this code, and the manager passes it on to the list.
    llamada.Retorno = codigo;
}

// Removes from the list the controllers named by the arguments.
void CCtrlMgrScripts::VerboEliminarCtrl(SLlamada& llamada) { pLstControladores->EliminarCtrl(llamada.Args.c_str()); }

// One or two names; "Player" stands for the current player. Names no controller bears are skipped.
void CCtrlMgrScripts::VerboEsperar(SLlamada& llamada) {
    // WaitAll waits for every named controller and WaitOne for any of them. The flag is set only
    // when at least one name is found.
    bool todos = EqualsNoCase(llamada.Verbo, "WaitAll");
    std::vector<SScanField> nombres = ScanPattern(llamada.Args, " %[^,] , %[^,] ) ");
    for (const SScanField& campo : nombres) {
        // "Player", in any case, is replaced by the name of the current player.
        std::string nombre = EqualsNoCase(campo.Text, "Player") ? pLstControladores->NombrePlayer.str() : campo.Text;
        CControlador* ctrl = pLstControladores->BuscarCtrl(nombre.c_str());
        if (!ctrl) continue;
        llamada.Script.AddEspera(ctrl);
        llamada.Script.IndEsperaTodos = todos;
    }
}

void CCtrlMgrScripts::VerboDelay(SLlamada& llamada) {
    // Arguments that do not start with an integer give the default of 1000.
    auto* delay = new CCtrlDelay(ParseIntPrefix(llamada.Args.c_str(), 1000), this);
    delay->pPadre = this;
    // A full list refuses the delay; the script then does not wait for a report that never comes.
    if (pLstControladores->InsertarCtrl(delay)) llamada.Script.AddEspera(delay);
}
