#pragma once

// Marks what the shared library Zovo exports: the classes the application uses. Everything else
// is hidden, so it can change without the application noticing. ZOVO_BUILDING is defined while
// the library's sources compile; ZOVO_STATIC where a program links the library's objects
// directly (the tests), which needs no import.
#if defined(ZOVO_STATIC)
#define ZOVO_EXPORT
#elif defined(_WIN32) || defined(__CYGWIN__)
#if defined(ZOVO_BUILDING)
#define ZOVO_EXPORT __declspec(dllexport)
#else
#define ZOVO_EXPORT __declspec(dllimport)
#endif
#else
#define ZOVO_EXPORT __attribute__((visibility("default")))
#endif
