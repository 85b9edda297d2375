// The dialogue controller "Dialogo": one conversation through the text box. The single-line form
// makes one actor say one line; the group form walks a branching conversation between two speakers
// written as catalogue codes (group "_" actor "_" number, level digit, option digit): the second
// speaker opens, the first speaker's unused options are offered, the second answers the chosen
// one, one level further down and back up until nothing is left or a line ends it.
#pragma once

#include <string>

#include "Controlador.h"
#include "GeneralFuntions.h"
#include "Log.h"

class CCajaTexto;

class CCtrlDialogo : public CControlador {
public:
    enum EEstado {
        DECIR_LINEA = 0,
        ESPERA_LINEA = 1,
        INICIAR_GRUPO = 2,
        SIGUIENTE_TURNO = 3,
        ESPERA_TURNO = 4,
        FIN = 5,
    };

    // One row of the redirection table: dialogue Numero of a group is dialogue Numero2 of Grupo2.
    struct CElemDlgs {
        int Numero = 0;
        CString Grupo2;
        int Numero2 = 0;
    };
    struct CElemEscenas {
        CString Grupo;
        CLst<CElemDlgs> Dlgs;
    };
    // Filled by MgrDialogos.SetTbl; running dialogues do not read it.
    static CLst<CElemEscenas> LstDlg;

    CString Actor;
    CString Linea;
    CString Grupo;
    CString Hablante1;
    CString Hablante2;
    int Estado = FIN;
    CControlador* pEspera = nullptr;  // not owned; checked before use
    int NumDialogo = -1;
    int HablanteAct = 2;
    int Nivel = 0;
    int Elegidos[3] = {};
    CLst<CString> Historia;
    // "origin: " of the script line that asked for the dialogue, empty when none did. Written
    // out here, in place, because that script may be gone before the dialogue logs.
    char Origen[256] = {};

    // verb "SetTbl": reloads LstDlg from the definition file named by the argument. Any other verb:
    // the argument is "Talk(actor,line)", "Speak(number)" or "group,number".
    // `origen` names the script line that asked for the dialogue, for the log ("" when none did).
    CCtrlDialogo(const CString& verbo, const CString& argumento, const SOrigenLog& origen = SIN_ORIGEN);

    int Release() override;
    EControladorResult Update() override;
    intptr_t Mensajes(int code, intptr_t param, CControlador* sender) override;

    static void CargarTabla(const char* fichero);
    // The same from a definition file already open.
    static void CargarTabla(const CIniFile& tabla);

private:
    bool IndCajaGuardada = false;  // the box was saved when first taken, restored at the end
    std::string GrupoConstruido;   // the group as given, for the resume variable

    void Construir(const CString& argumento);
    CCajaTexto* Caja() const;
    CControlador* ControlDe(const CString& actor, bool conIdle) const;
    void Avisar(const CString& actor, const char* comando, bool conIdle);
    bool Ofrecer(CLst<CString>& lineas, int r, int g, int b);

    void DecirLinea();
    void IniciarGrupo();
    void BuscarHablantes();
    void SiguienteTurno();
    bool PasoDeTurno();
    std::string Patron() const;
    std::string Prefijo(const CString& hablante) const;
    EControladorResult Terminar();
    void LineaElegida(const std::string& texto);
    void Anotar(const std::string& texto);
    bool EnHistoria(const CString& linea) const;
};
