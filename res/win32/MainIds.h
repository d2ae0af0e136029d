// The identifiers of the main window's resources, shared by the resource script and the
// Win32 front end.
#pragma once

// Resources; the program's icon is IDR_MAINFRAME (128) of DialogIds.h.
#include "DialogIds.h"

#define IDD_MAINDLG 129
#define IDR_CONTEXT 204
#define IDR_MAINKEYS 205
#define IDB_FLAGS 1000
#define IDS_OLDWINDOWS 129

// Controls of the main dialog.
#define IDC_PATHBOX 1000
#define IDC_OBJECTLIST 1001
#define IDC_STATUSLINE 1002
#define IDC_SUBFOLDERS 1004
#define ID_OPEN_PARK 1003
#define IDC_SIZEGRIP 59393

// Commands.
#define ID_CHECK 57665
#define ID_APP_ABOUT 57664
#define ID_OBJECT_VIEW 32779
#define ID_OBJECT_PROPERTIES 32774
#define ID_OBJECT_REMOVE 32784
#define ID_OBJECT_ARCHIVE 32782
#define ID_OBJECT_CLONE 32778
#define ID_OBJECT_DELETE 32776
