#include "win32/Dialogs.h"

#include "win32/AboutDlg.h"
#include "win32/CloneDlg.h"
#include "win32/ImageViewDlg.h"
#include "win32/ParkObjectsDlg.h"
#include "win32/PropertiesDlg.h"

namespace quarvel {

void RunImageViewer(HWND owner, const ObjectEntry& entry, UserPrompts& prompts) {
  CImageViewDlg viewer(entry, prompts);
  if (viewer.Open()) viewer.Run(owner);
}

void RunPropertiesDialog(HWND owner, const ObjectEntry& entry) {
  CPropertiesDlg dialog(entry);
  dialog.Run(owner);
}

bool RunCloneDialog(HWND owner, const ObjectEntry& entry, UserPrompts& prompts, std::string* writtenPath) {
  CCloneDlg dialog(entry, prompts);
  const bool written = dialog.Run(owner);
  if (written && writtenPath != nullptr) *writtenPath = dialog.Flow().WrittenPath();
  return written;
}

void RunAboutBox(HWND owner) {
  CAboutDlg box;
  box.Run(owner);
}

void RunParkObjectsDialog(HWND owner, ParkObjectsFlow& flow) {
  CParkObjectsDlg dialog(flow);
  dialog.Run(owner);
}

}  // namespace quarvel
