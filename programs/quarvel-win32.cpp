// The window program on Windows: the Win32 front end over the application layer.
#include "win32/WindowProgram.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
  return quarvel::RunWin32Program(instance, showCommand);
}
