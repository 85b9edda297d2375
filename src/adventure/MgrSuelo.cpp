#include "MgrSuelo.h"

// Placeholder bodies: no floor until the mask, depth table and stamps are built.
CMgrSuelo::CMgrSuelo() = default;
CMgrSuelo::~CMgrSuelo() = default;
void CMgrSuelo::Release() {}
void CMgrSuelo::DefineFromIniFile(CIniFile*, const char*, const char*) {}
bool CMgrSuelo::GetCoorSuelo(int, int, int&, int&) const { return false; }
bool CMgrSuelo::HaySuelo(int, int) const { return false; }
bool CMgrSuelo::HaySueloCELL(int, int) const { return false; }
void CMgrSuelo::GetScale(float, float& scale, int& z) const {
    scale = 100;
    z = 0;
}
void CMgrSuelo::Update() {}
void CMgrSuelo::AddPosPersonaje(int, int, const CString&) {}
