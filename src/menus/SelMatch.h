// The saved-game slots of a menu: a fixed set of boxes, each bound to a file of the saved-files
// folder. Occupied slots show a CCtrlMatch display; clicks select a slot and report it through
// script variables, and the commands "SaveMatch/n" and "DeleteMatch/n" write the checkpoint into
// slot n or delete its file.
#pragma once

#include "CtrlImagen.h"
#include "GeneralFuntions.h"
#include "Match.h"

class CIniFile;

class CCtrlSelMatch : public CCtrlImagen {
public:
    struct SElemSelMatch {
        int Number = 0;
        int X = 0, Y = 0, W = 0, H = 0;
        CString File;      // in the saved-files folder
        CString FullPath;  // where the file was last opened; empty before
        CCtrlMatch* pMatch = nullptr;  // the display, owned through the controller list
        // Only a bare file name is ever read, written or deleted; any other makes an empty slot.
        bool IndNombreValido = false;
        bool IndOcupado = false;  // the display shows a saved game
        // A saved game that the engine would not resume counts as an empty slot when selected,
        // so a Load button enabled by the selection stays off.
        bool IndReanudable = false;
    };

    CLst<SElemSelMatch> LstSlots;  // in key order
    int Index;                     // the selected slot's number
    int IndexDefault;              // the number that stands for no selection
    CString Variable;              // receives the selected occupied slot
    CString VariableUnsel;         // receives the selected empty slot; empty: those cannot be selected
    CLst<SElemLevelText> LstLevelTexts;
    CString DateFormat;
    CString Cursor;
    int ColorR, ColorG, ColorB;

    CCtrlSelMatch(CIniFile* file, const char* section);
    ~CCtrlSelMatch() override;

    EControladorResult Init() override;
    // The image controller's, after forgetting the displays it removes with the children.
    int Release() override;
    EControladorResult Update() override;
    int Render(int render) override;
    // "SaveMatch/n" and "DeleteMatch/n"; answers 1 to everything.
    intptr_t Mensajes(int code, intptr_t param, CControlador* sender) override;

private:
    void LeerClaves(CIniFile& file, const char* section);
    SElemSelMatch* SlotEn(int x, int y);
    SElemSelMatch* SlotNumero(int n);
    void Seleccionar(const SElemSelMatch& slot);
    void PonerVariable(const CString& nombre, int valor);

    // Opens the slot's file and makes its display (not inserted); false when it does not open.
    bool CrearDisplay(SElemSelMatch& slot);
    void QuitarDisplay(SElemSelMatch& slot);
    void BorrarFichero(SElemSelMatch& slot);
    void SaveMatch(int n);
    void DeleteMatch(int n);
};
