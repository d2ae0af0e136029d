#pragma once
// windows.h as the Win32 front end includes it: the wide-character names, without the
// min and max macros, with the common controls.
#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <commctrl.h>
