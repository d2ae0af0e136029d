#!/usr/bin/env python3
"""The layer check: every file includes only from its own layer and the layers below it,
and window systems appear only where they belong.

    tools/check_layers.py [TOP]

Reads every .h and .cpp under TOP (the project's top folder, the default). Exits with 1
and one line per offence when a file of a layer includes from a layer it may not use,
when Qt or a generated Qt form is included outside the Qt front end (and its tests and
benchmark), when windows.h or another Windows header is included outside the Windows
twins of platform/ and the Win32 front end, or when a header of the application layer
declares a name that windows.h defines as a macro (the Win32 front end includes both).
"""
import os
import re
import sys

# What each layer may use besides itself, bottom to top.
LAYERS = {
    "platform": set(),
    "text": {"platform"},
    "objfile": {"text", "platform"},
    "openrct2": {"objfile", "text", "platform"},
    "park": {"openrct2", "objfile", "text", "platform"},
    "inspect": {"openrct2", "objfile", "text", "platform"},
    "ops": {"objfile", "text", "platform"},
    "app": {"ops", "inspect", "park", "openrct2", "objfile", "text", "platform"},
}
BELOW_FRONT_ENDS = {"app"} | LAYERS["app"]
LAYERS["qt"] = set(BELOW_FRONT_ENDS)
LAYERS["win32"] = set(BELOW_FRONT_ENDS)
LAYERS["cli"] = set(BELOW_FRONT_ENDS)
# The programs' mains use their front end only.
LAYERS["programs"] = {"qt", "win32", "cli"}

# Folders that are no layer but may use every layer: tests, benchmarks, fuzz targets.
FREE = ("tests", "bench", "fuzz")

# Where a window system may be included.
QT_PLACES = ("qt/", "tests/qt/", "bench/ObjectListBench.cpp")
# (and the check that the application layer compiles beside windows.h)
WINDOWS_PLACES = ("win32/", "tests/windows/", "tests/win32/", "tests/core/WindowsNamesTest.cpp")
WINDOWS_TWIN = re.compile(r"(^|/)[A-Za-z0-9]+_win\.cpp$")

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
QT_HEADER = re.compile(r"^(Q[A-Za-z]*|Qt[A-Za-z]*/.*|q[a-z]+\.h|ui_[A-Za-z0-9_]+\.h)$")
WINDOWS_HEADERS = {
    "windows.h", "winbase.h", "winuser.h", "wingdi.h", "winnt.h", "shlobj.h", "shellapi.h",
    "commctrl.h", "commdlg.h", "objbase.h", "ole2.h", "shlwapi.h", "windowsx.h", "winsock2.h",
}
# Names that windows.h defines as macros (the A/W pairs and a few others): an identifier
# of the application layer spelled like one of them is rewritten behind its back.
WINDOWS_MACROS = {
    "min", "max", "near", "far", "IN", "OUT", "OPTIONAL", "ERROR", "DELETE", "TRANSPARENT", "OPAQUE",
    "CreateWindow", "CreateWindowEx", "CreateDialog", "DialogBox", "DrawText", "DrawTextEx", "GetObject",
    "LoadImage", "LoadIcon", "LoadCursor", "LoadBitmap", "LoadMenu", "LoadString", "LoadLibrary",
    "SendMessage", "PostMessage", "GetMessage", "PeekMessage", "DispatchMessage", "MessageBox",
    "ReplaceFile", "CopyFile", "MoveFile", "DeleteFile", "CreateFile", "CreateDirectory", "RemoveDirectory",
    "FindFirstFile", "FindNextFile", "GetFullPathName", "GetFileAttributes", "SetFileAttributes",
    "GetCurrentDirectory", "SetCurrentDirectory", "GetTempPath", "GetModuleFileName", "GetCommandLine",
    "CompareString", "FormatMessage", "GetClassName", "RegisterClass", "UnregisterClass", "SetWindowText",
    "GetWindowText", "GetWindowLong", "SetWindowLong", "CallWindowProc", "DefWindowProc", "IsDialogMessage",
    "TranslateAccelerator", "AppendMenu", "InsertMenu", "ModifyMenu", "CreateFont", "TextOut",
    "GetTextMetrics", "ShellExecute", "GetProp", "SetProp", "RemoveProp", "ChooseColor", "ChooseFont",
    "FindText", "ReplaceText", "PrintDlg", "GetOpenFileName", "GetSaveFileName", "StartDoc", "CreateDC",
    "GetDateFormat", "GetTimeFormat", "GetNumberFormat", "GetLocaleInfo", "CreateEvent", "CreateMutex",
    "OutputDebugString", "GetEnvironmentVariable", "SetEnvironmentVariable", "GetVersionEx",
    "GetUserName", "GetComputerName", "RegisterWindowMessage", "FindWindow", "EnumFonts", "Yield",
    "GetCurrentTime", "GetFreeSpace", "CharLower", "CharUpper", "IsCharAlpha", "wsprintf", "lstrcmp",
    "lstrcpy", "lstrlen", "GetDriveType", "GetDiskFreeSpace", "UpdateResource", "FindResource",
    "CreateAcceleratorTable", "LoadAccelerators", "GetMonitorInfo", "EnumDisplaySettings",
    "ChangeDisplaySettings", "GetClassInfo", "CreateProcess", "GetStartupInfo", "ExpandEnvironmentStrings",
    "GetShortPathName", "GetLongPathName", "SearchPath", "GetPrivateProfileString", "WritePrivateProfileString",
}
IDENTIFIER = re.compile(r"\b[A-Za-z_][A-Za-z0-9_]*\b")


def strip_comments_and_strings(text):
    text = re.sub(r"//[^\n]*", "", text)
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    return re.sub(r'"(\\.|[^"\\\n])*"', '""', text)


def check_file(top, path):
    """The offences of one file, as lines."""
    rel = os.path.relpath(path, top).replace(os.sep, "/")
    layer = rel.split("/", 1)[0]
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    problems = []
    for kind, name in INCLUDE.findall(text):
        first = name.split("/", 1)[0]
        if kind == '"' and "/" in name and first in LAYERS and layer in LAYERS:
            if first != layer and first not in LAYERS[layer]:
                problems.append(f"{rel}: includes {name}: layer {layer} may not use {first}")
        base = name.rsplit("/", 1)[-1]
        if QT_HEADER.match(name) or (kind == "<" and first.startswith("Qt")):
            if not rel.startswith(QT_PLACES):
                problems.append(f"{rel}: includes {name}: Qt belongs to qt/ and its tests")
        if base.lower() in WINDOWS_HEADERS and kind == "<":
            if not (rel.startswith(WINDOWS_PLACES) or WINDOWS_TWIN.search(rel)):
                problems.append(f"{rel}: includes {name}: Windows headers belong to the _win twins and win32/")
    if layer == "app" and rel.endswith(".h"):
        for name in sorted(set(IDENTIFIER.findall(strip_comments_and_strings(text))) & WINDOWS_MACROS):
            problems.append(f"{rel}: declares or uses {name}, a macro of windows.h")
    return problems


def check_tree(top):
    problems = []
    for folder in sorted(set(LAYERS) | set(FREE)):
        root = os.path.join(top, folder)
        for dirpath, dirnames, filenames in os.walk(root):
            dirnames.sort()
            for filename in sorted(filenames):
                if filename.endswith((".h", ".cpp")):
                    problems += check_file(top, os.path.join(dirpath, filename))
    return problems


def main(argv):
    top = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    problems = check_tree(os.path.abspath(top))
    for line in problems:
        print(line)
    if problems:
        print(f"layer check: {len(problems)} offence(s)", file=sys.stderr)
        return 1
    print("layer check: every include points down")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
