// The log on the frame path: a message said again, and a flood of new ones past the bound, cost
// no allocation, so a game that brings a message every frame keeps its memory flat.
#include <gtest/gtest.h>

#include "ContadorAsignaciones.h"
#include "ListaDePrueba.h"
#include "Log.h"
#include "MgrScripts.h"
#include "ScriptCompiler.h"

namespace {

TEST(LogSinAsignaciones, RepeatsAndAFloodAllocateNothing) {
    StartLog();
    SetLogLevel(LOG_INFO);  // notes: no stderr, every message still goes through the table
    const char* const format = "%s, section [%s]: image file %s of bank %d not found";
    Log(LOG_INFO, format, "defs/scene.TRAMOVELA", "Sign", "sing.png", 0);
    long long before = AsignacionesHechas();
    for (int i = 0; i < 1000; i++) Log(LOG_INFO, format, "defs/scene.TRAMOVELA", "Sign", "sing.png", 0);
    EXPECT_EQ(AsignacionesHechas() - before, 0) << "repeats";

    ::testing::internal::CaptureStderr();  // the line that says the log is full
    before = AsignacionesHechas();
    for (int i = 1; i < 4 * LOG_MAX_MENSAJES; i++) Log(LOG_INFO, format, "defs/scene.TRAMOVELA", "Sign", "sing.png", i);
    const long long flood = AsignacionesHechas() - before;
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(flood, 0) << "a flood of new messages";
    StartLog();
}

// A script that calls a controller no one bears, round and round: the line, with the script's
// file and line, is written once, and the calls after it (their origin included) allocate nothing.
TEST(LogSinAsignaciones, ARepeatedCallOnAMissingControllerAllocatesNothing) {
    StartLog();
    ListaDePrueba lista;
    CCtrlMgrScripts::RegistrarFabrica();
    CLstControladores::MgrScriptsHooks.Crear(lista.Lst);
    ASSERT_NE(lista.Lst.pMgrScripts, nullptr);
    CScript script;
    script.FileName = "defs/a_rather_long_scene_name.TRAMOVELA";
    script.Id = "AnotherLongSectionName.Script1";
    {
        CScriptCompiler compilador(script.LstTokens);
        compilador.Linea = 2;
        compilador.CompileLine(":round");
        compilador.Linea = 3;
        compilador.CompileLine("NoOneOfThatName.Wave(1)");
        compilador.CompileLine("GotoLabel(round)");
    }
    lista.Lst.pMgrScripts->ExeScript(script);

    ::testing::internal::CaptureStderr();
    lista.Frame();  // writes the line
    const long long before = AsignacionesHechas();
    lista.Frame();  // a frame's share of calls, all repeats
    const long long repeats = AsignacionesHechas() - before;
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "engine: warning: defs/a_rather_long_scene_name.TRAMOVELA, script AnotherLongSectionName.Script1, "
              "line 3: \"NoOneOfThatName.Wave\" names no controller (no controller \"NoOneOfThatName\" exists); the "
              "call does nothing\n");
    EXPECT_EQ(repeats, 0);
    lista.Lst.pMgrScripts->Clear();
    StartLog();
}

}  // namespace
