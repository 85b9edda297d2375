#include "PuntoDeControl.h"

#include <gtest/gtest.h>

#include <string>

#include "CLstControladores.h"
#include "IndiceSinCaso.h"
#include "IniFile.h"

namespace {

// A checkpoint of many variables stays linear: every key it writes costs a look-up of its
// section and one of the key, each visiting a few slots of an index, never a pass over the keys
// already written. Work is counted, not timed, so the test holds on a loaded machine.
TEST(PuntoDeControl, EachVariableCostsTheSameWorkHoweverManyThereAre) {
#ifdef NDEBUG
    GTEST_FAIL() << "the indexes count their work only in builds with assertions";
#else
    const unsigned long long n = 20000;
    CLstControladores lst;
    for (unsigned long long i = 0; i < n; i++) lst.LstVariables.Set(("Variable_" + std::to_string(i)).c_str(), (int)i);
    CIndiceSinCaso::Trabajo = {};
    TomarPuntoDeControl(lst, 0);
    const CIndiceSinCaso::STrabajo trabajo = CIndiceSinCaso::Trabajo;
    EXPECT_GE(trabajo.Busquedas, 2 * n) << "keys found without the writer's index";
    EXPECT_LE(trabajo.Busquedas, 3 * n);
    EXPECT_LE(trabajo.Sondeos, 8 * n);
    EXPECT_STREQ(lst.MatchGuardado.FindValue("VARIABLES", "variable_19999"), "19999");
#endif
}

}  // namespace
