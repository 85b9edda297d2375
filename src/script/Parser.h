// The script language: compiled scripts and their tokens, the compiler and the command splitter.
#pragma once

#include "ComandoYArgumentos.h"
#include "HotArea.h"
#include "PatternScan.h"
#include "Script.h"
#include "ScriptCompiler.h"
#include "Token.h"
