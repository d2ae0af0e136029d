// The row commands of the main dialog. Each takes the selected row's record itself;
// with no row selected the user is told "No object selected." and nothing else happens.
#include "mainwnd/MainDlg.h"

#include "inspect/ImageViewDlg.h"
#include "inspect/PropertiesDlg.h"

#include "ops/Archive.h"
#include "ops/CloneDlg.h"
#include "ops/DeleteObject.h"
#include "ops/OpsWindow.h"

void CMainDlg::OnViewObject() {
  const ObjectEntry* entry = GetSelectedObject();
  if (entry == nullptr) return;
  ViewObjectImages(*entry, this);
}

void CMainDlg::OnObjectProperties() {
  const ObjectEntry* entry = GetSelectedObject();
  if (entry == nullptr) return;
  ShowObjectProperties(*entry, this);
}

void CMainDlg::OnRemoveObject() {
  const ObjectEntry* entry = GetSelectedObject();
  if (entry == nullptr) return;
  // Only the row goes; the file stays.
  RemoveObjectRow(entry);
}

void CMainDlg::OnArchiveObject() {
  const ObjectEntry* entry = GetSelectedObject();
  if (entry == nullptr) return;
  WindowPrompts prompts(this);
  ListRows<CMainDlg> rows(*this);
  // The archive lives in the working directory.
  ArchiveObject(*entry, kArchiveName, prompts, rows);
}

void CMainDlg::OnCloneObject() {
  const ObjectEntry* entry = GetSelectedObject();
  if (entry == nullptr) return;
  // The dialog works on its own copy of the record, whatever happens to the rows meanwhile.
  const ObjectEntry selected = *entry;
  WindowPrompts prompts(this);
  CCloneDlg dialog(selected, prompts, this);
  prompts.SetOwner(&dialog);
  // A clone that ends with OK scans the path box's folder again.
  if (dialog.exec() == QDialog::Accepted) StartScan();
}

void CMainDlg::OnDeleteObject() {
  const ObjectEntry* entry = GetSelectedObject();
  if (entry == nullptr) return;
  WindowPrompts prompts(this);
  ListRows<CMainDlg> rows(*this);
  DeleteObject(*entry, prompts, rows);
}
