// Shows each dialog on the screen and saves a picture of it, as the screen shows it:
//   quarvel_win32_dialog_shots.exe FOLDER [SHARED]
// writes FOLDER\viewer-opened.bmp (the viewer at its opening size), viewer-enlarged.bmp
// (enlarged, with the grid), properties.bmp, clone.bmp, clone-hint.bmp and about.bmp. The object shown is
// a real one of SHARED\corpus where there is one, else one of the test kit. With SHARED,
// also park-objects.bmp: Park Objects over a real OpenRCT2 park of SHARED\parks, dropped
// onto the main window after a Check of SHARED\corpus\ffa, whose objects it needs, and
// the viewer and Properties over real OpenRCT2 object files of SHARED\objects-openrct2:
// viewer-parkobj.bmp (a custom ride's PNG images), viewer-parkobj-recolourable.bmp (a
// scenery object with remap colours) and properties-parkobj.bmp.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "app/AppSettings.h"
#include "inspect/ViewerGeometry.h"
#include "kit/Corpus.h"
#include "openrct2/OpenRct2Object.h"
#include "win32/AboutDlg.h"
#include "res/win32/DialogIds.h"
#include "win32/CloneDlg.h"
#include "win32/DialogPlacement.h"
#include "win32/DialogText.h"
#include "win32/ImageViewDlg.h"
#include "win32/MainDlg.h"
#include "win32/PropertiesDlg.h"

using namespace quarvel;

namespace fs = std::filesystem;

namespace {

// Lets the window draw itself and the screen catch up.
void Settle(HWND window) {
  ShowWindow(window, SW_SHOW);
  SetForegroundWindow(window);
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  for (int i = 0; i < 40; ++i) {
    PumpMessages();
    Sleep(10);
  }
}

// The window's rectangle of the screen as a 24-bit bottom-up BMP file.
bool SaveWindowPicture(HWND window, const fs::path& file) {
  RECT rect{};
  GetWindowRect(window, &rect);
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return false;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
  GdiFlush();
  const uint32_t stride = ((uint32_t(width) * 24 + 31) / 32) * 4;
  const uint32_t pixels = stride * uint32_t(height);
  BITMAPFILEHEADER head{};
  head.bfType = 0x4D42;
  head.bfOffBits = sizeof head + sizeof info.bmiHeader;
  head.bfSize = head.bfOffBits + pixels;
  info.bmiHeader.biSizeImage = pixels;
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&head), sizeof head);
  out.write(reinterpret_cast<const char*>(&info.bmiHeader), sizeof info.bmiHeader);
  out.write(static_cast<const char*>(bits), pixels);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return bool(out);
}

// A real object with images where there is one, else one of the kit.
ObjectEntry ObjectToShow(const std::string& shared, ObjectFolder& folder) {
  if (!shared.empty()) {
    const fs::path corpus = CorpusCopy(shared);
    if (fs::is_directory(corpus)) {
      for (const auto& item : fs::recursive_directory_iterator(corpus)) {
        ObjectEntry entry{};
        if (!item.is_regular_file()) continue;
        const VerifyOutcome outcome = VerifyObjectPath(item.path().string().c_str(), entry, VerifyOptions{});
        if (outcome == VerifyOutcome::Listed && entry.imageCount > 0 && entry.stringText[0] != '\0') return entry;
      }
    }
  }
  return folder.Write("SHOWN", {BitmapImage(12, 10, PatternPixels(12, 10, 4))}, "A test object\r\nof the kit");
}

// Park Objects as dropping `park` onto the main window opens it after a Check of `folder`.
bool ShowParkObjects(const fs::path& folder, const fs::path& park, ScriptedPrompts& prompts,
                     const std::function<void(HWND)>& save) {
  CMainDlg main(&prompts);
  if (!main.Create(GetModuleHandleW(nullptr))) return false;
  ShowWindow(main.Window(), SW_SHOW);
  if (!main.Controller().CheckFolder(Utf8FromWide(folder.wstring()))) return false;
  for (int waited = 0; main.IsScanning() && waited < 6000; ++waited) {
    PumpMessages();
    Sleep(10);
  }
  PumpMessages();
  const std::string dropped = LocalFromWide(park.wstring());
  const bool shown = WhileModal([&] { main.AddDroppedFile(dropped.c_str()); }, save);
  main.CloseDialog(IDCANCEL);
  return shown;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: quarvel_win32_dialog_shots FOLDER [SHARED]\n");
    return 2;
  }
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  const fs::path out = argv[1];
  fs::create_directories(out);
  ObjectFolder folder;
  const ObjectEntry entry = ObjectToShow(argc > 2 ? argv[2] : "", folder);
  ScriptedPrompts prompts;
  OwnerWindow owner(RECT{140, 100, 1000, 700});
  int failures = 0;
  auto save = [&](HWND window, const char* name) {
    Settle(window);
    if (!SaveWindowPicture(window, out / name)) {
      std::fprintf(stderr, "could not save %s\n", name);
      ++failures;
    }
  };

  {
    CImageViewDlg viewer(entry, prompts);
    if (!viewer.Open()) return 1;
    WhileModal([&] { viewer.Run(owner.Get()); }, [&](HWND dialog) {
      // The smallest image among the first few, so that it is shown enlarged.
      int32_t smallest = 0;
      int64_t smallestArea = INT64_MAX;
      for (int32_t i = 0; i < std::min(entry.imageCount, 40); ++i) {
        SendMessageW(dialog, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, i), LPARAM(GetDlgItem(dialog, 1029)));
        const CImageDib& dib = viewer.Viewer().bitmap();
        const int64_t area = int64_t(dib.Width()) * dib.Height();
        if (viewer.Viewer().currentIndex() == i && area >= 16 && area < smallestArea) {
          smallest = i;
          smallestArea = area;
        }
      }
      SendMessageW(dialog, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, smallest), LPARAM(GetDlgItem(dialog, 1029)));
      save(dialog, "viewer-opened.bmp");
      // Large enough for a scale of 6, so that the grid shows.
      const CImageDib& dib = viewer.Viewer().bitmap();
      const RECT area = viewer.ImageArea();
      const SettingsRect frame = FrameRectOf(dialog);
      const int width = frame.right - frame.left - (area.right - area.left) + dib.Width() * 6;
      const int height = frame.bottom - frame.top - (area.bottom - area.top) + dib.Height() * 6;
      SetWindowPos(dialog, nullptr, 0, 0, std::max<int>(width, frame.right - frame.left),
                   std::max<int>(height, frame.bottom - frame.top), SWP_NOMOVE | SWP_NOZORDER);
      save(dialog, "viewer-enlarged.bmp");
    });
  }
  {
    CPropertiesDlg properties(entry);
    WhileModal([&] { properties.Run(owner.Get()); }, [&](HWND dialog) { save(dialog, "properties.bmp"); });
  }
  {
    CCloneDlg clone(entry, prompts);
    WhileModal([&] { clone.Run(owner.Get()); }, [&](HWND dialog) { save(dialog, "clone.bmp"); });
  }
  {
    // A name Windows cannot hold: OK greyed, the line under the name says why.
    CCloneDlg clone(entry, prompts);
    WhileModal([&] { clone.Run(owner.Get()); }, [&](HWND dialog) {
      SetDlgItemTextW(dialog, IDC_CLONE_NEW_NAME, L"NEW|ONE");
      UpdateWindow(dialog);
      save(dialog, "clone-hint.bmp");
    });
  }
  {
    CAboutDlg about;
    WhileModal([&] { about.Run(owner.Get()); }, [&](HWND dialog) { save(dialog, "about.bmp"); });
  }
  if (argc > 2) {
    const fs::path folder = CorpusCopy(argv[2]) / "ffa";
    const fs::path park = SharedFolderCopy(argv[2], "parks") / "park" / "jungly_mtn-economy.park";
    if (fs::is_directory(folder) && fs::is_regular_file(park) &&
        !ShowParkObjects(folder, park, prompts, [&](HWND dialog) { save(dialog, "park-objects.bmp"); })) {
      std::fprintf(stderr, "no Park Objects dialog for %s\n", park.string().c_str());
      ++failures;
    }
  }
  if (argc > 2) {
    const fs::path samples = SharedFolderCopy(argv[2], "objects-openrct2");
    const struct {
      const char* file;
      const char* viewer;
      const char* properties;
    } shown[] = {
        {"openrct2.ride.alp1@b83e297d.parkobj", "viewer-parkobj.bmp", "properties-parkobj.bmp"},
        {"fidwell.v2.scenery_large.1x2glama.parkobj", "viewer-parkobj-recolourable.bmp", nullptr},
    };
    for (const auto& object : shown) {
      if (samples.empty()) break;
      ObjectEntry sample{};
      const std::string path = (samples / object.file).string();
      if (CheckOpenRct2ObjectPath(path.c_str(), sample, VerifyOptions{}) != VerifyOutcome::Listed) {
        std::fprintf(stderr, "%s is not listed\n", path.c_str());
        ++failures;
        continue;
      }
      CImageViewDlg viewer(sample, prompts);
      if (!viewer.Open()) {
        std::fprintf(stderr, "the viewer does not open %s\n", path.c_str());
        ++failures;
        continue;
      }
      WhileModal([&] { viewer.Run(owner.Get()); }, [&](HWND dialog) { save(dialog, object.viewer); });
      if (object.properties == nullptr) continue;
      CPropertiesDlg properties(sample);
      WhileModal([&] { properties.Run(owner.Get()); }, [&](HWND dialog) { save(dialog, object.properties); });
    }
  }
  for (const auto& message : prompts.messages) std::fprintf(stderr, "told: %s\n", message.text.c_str());
  return failures == 0 ? 0 : 1;
}
