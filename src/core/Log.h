// Logging interface. The engine keeps the calls in place but writes no log.
#pragma once

enum ELogType {
    LOG_NONE = 0,
    LOG_ERROR = 1,
    LOG_WARNING = 2,
    LOG_INFO = 3,
    LOG_DEBUG = 4,
    LOG_ALL = 5,
};

bool StartLog();
void EndLog();
void SetLogLevel(ELogType level);
// The format is never taken from data; the arguments are ignored.
int Log(ELogType type, const char* format, ...);
