#pragma once
// Sanitizer builds: leak checking is off. Coroutine frames still suspended when a program ends
// (a request or a secure-store call nobody answered) are reported as leaks at exit. Included by
// each program's main file, where the runtime looks the options up.

#ifdef KELVRA_SANITIZE_BUILD
extern "C" const char *__asan_default_options()
{
    return "detect_leaks=0";
}
#endif
