#include "Log.h"

bool StartLog() { return true; }

void EndLog() {}

void SetLogLevel(ELogType) {}

int Log(ELogType, const char*, ...) { return 1; }
