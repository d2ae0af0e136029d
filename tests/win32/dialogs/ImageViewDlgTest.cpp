// The image viewer under Wine: opening, every scroll code, captions and size lines, the
// clipboard, failures, the pixels it paints at a known scale with its grid, the resize
// map, and every image of the test kit's sample folder and of real objects.
#include <gtest/gtest.h>

#include <cstring>

#include "DialogTestSupport.h"
#include "app/AppSettings.h"
#include "inspect/Sprite.h"
#include "kit/Corpus.h"
#include "kit/SampleFolder.h"
#include "res/win32/DialogIds.h"
#include "win32/DialogBase.h"
#include "win32/DialogPlacement.h"
#include "win32/DialogResize.h"
#include "win32/DialogText.h"
#include "win32/Dialogs.h"
#include "win32/ImageViewDlg.h"

using namespace quarvel;

namespace fs = std::filesystem;

namespace {

const std::vector<KitImage> kThree = {BitmapImage(1, 1, {255}), RunLengthImage(1, 5, {10, 20, 0, 40, 50}),
                                      BitmapImage(3, 2, {0, 2, 3, 4, 5, 6})};

using ViewerTest = DialogTest;

void Scroll(HWND dialog, int code, int thumb = 0) {
  HWND bar = GetDlgItem(dialog, IDC_IMAGE_SCROLL);
  SendMessageW(dialog, WM_HSCROLL, MAKEWPARAM(code, thumb), reinterpret_cast<LPARAM>(bar));
}
int ScrollPosition(HWND dialog) { return GetScrollPos(GetDlgItem(dialog, IDC_IMAGE_SCROLL), SB_CTL); }
std::string SizeLine(HWND dialog) { return TextOf(ChildWithId(dialog, IDC_STATIC)); }
void PressCopy(HWND dialog) { SendMessageW(GetDlgItem(dialog, IDC_IMAGE_COPY), BM_CLICK, 0, 0); }

// What the clipboard holds as CF_DIB, or nothing.
std::optional<std::vector<uint8_t>> ClipboardDib() {
  if (!OpenClipboard(nullptr)) return std::nullopt;
  std::optional<std::vector<uint8_t>> bytes;
  if (HANDLE data = GetClipboardData(CF_DIB)) {
    if (const auto* from = static_cast<const uint8_t*>(GlobalLock(data))) {
      bytes.emplace(from, from + GlobalSize(data));
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return bytes;
}

void PutTextOnClipboard(const wchar_t* text) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  const size_t size = (wcslen(text) + 1) * sizeof(wchar_t);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  std::memcpy(GlobalLock(block), text, size);
  GlobalUnlock(block);
  SetClipboardData(CF_UNICODETEXT, block);
  CloseClipboard();
}

bool ClipboardHasDib() {
  return IsClipboardFormatAvailable(CF_DIB) != FALSE;
}

}  // namespace

TEST_F(ViewerTest, StepsThroughTheImagesByEveryScrollCode) {
  const ObjectEntry entry = folder_.Write("THREE", kThree);
  SettingsRect closedAt;
  const bool opened = WhileModal([&] { RunImageViewer(owner_.Get(), entry, prompts_); }, [&](HWND dialog) {
    EXPECT_EQ(TextOf(dialog), "Image #1 of 3");
    EXPECT_EQ(SizeLine(dialog), "1 x 1 pixel");
    int low = -1, high = -1;
    GetScrollRange(GetDlgItem(dialog, IDC_IMAGE_SCROLL), SB_CTL, &low, &high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 2);
    EXPECT_EQ(ScrollPosition(dialog), 0);

    struct Step {
      int code, thumb;
      const char* caption;
      int position;
    };
    const Step steps[] = {
        {SB_RIGHT, 0, "Image #3 of 3", 2},         {SB_LINERIGHT, 0, "Image #3 of 3", 2},
        {SB_LINELEFT, 0, "Image #2 of 3", 1},      {SB_PAGELEFT, 0, "Image #1 of 3", 0},
        {SB_LINELEFT, 0, "Image #1 of 3", 0},      {SB_PAGERIGHT, 0, "Image #3 of 3", 2},
        {SB_LEFT, 0, "Image #1 of 3", 0},          {SB_THUMBTRACK, 2, "Image #1 of 3", 0},
        {SB_ENDSCROLL, 0, "Image #1 of 3", 0},     {SB_THUMBPOSITION, 1, "Image #2 of 3", 1},
        {SB_THUMBPOSITION, 40, "Image #3 of 3", 2}, {SB_THUMBPOSITION, 0xFFFF, "Image #1 of 3", 0},
        {SB_TOP + 100, 0, "Image #1 of 3", 0},
    };
    for (const Step& s : steps) {
      Scroll(dialog, s.code, s.thumb);
      EXPECT_EQ(TextOf(dialog), s.caption) << "code " << s.code << " thumb " << s.thumb;
      EXPECT_EQ(ScrollPosition(dialog), s.position) << "code " << s.code << " thumb " << s.thumb;
    }
    Scroll(dialog, SB_LINERIGHT);
    EXPECT_EQ(SizeLine(dialog), "1 x 5 pixels");
    Scroll(dialog, SB_LINERIGHT);
    EXPECT_EQ(SizeLine(dialog), "3 x 2 pixels");
    EXPECT_TRUE(prompts_.messages.empty());
    closedAt = WindowRectOf(dialog);
    SendMessageW(dialog, WM_COMMAND, IDOK, 0);
  });
  ASSERT_TRUE(opened);
  EXPECT_EQ(AppSettings.ObjViewPos, closedAt) << "closing stores the window rectangle";
}

TEST_F(ViewerTest, OpensAtItsRememberedPlaceAndOverItsOwnerWithout) {
  const ObjectEntry entry = folder_.Write("PLACE", kThree);
  AppSettings.ObjViewPos = SettingsRect{};
  SettingsRect centred, centredArea, owner = FrameRectOf(owner_.Get());
  ASSERT_TRUE(WhileModal([&] { RunImageViewer(owner_.Get(), entry, prompts_); }, [&](HWND dialog) {
    centred = FrameRectOf(dialog);
    centredArea = WindowRectOf(dialog);
  }));
  EXPECT_NEAR((centred.left + centred.right) / 2, (owner.left + owner.right) / 2, 1);
  EXPECT_NEAR((centred.top + centred.bottom) / 2, (owner.top + owner.bottom) / 2, 1);
  EXPECT_EQ(AppSettings.ObjViewPos, centredArea) << "Cancel stores the rectangle too";

  const SettingsRect stored{50, 60, 450, 560};
  AppSettings.ObjViewPos = stored;
  ASSERT_TRUE(WhileModal([&] { RunImageViewer(owner_.Get(), entry, prompts_); },
                         [&](HWND dialog) { EXPECT_EQ(WindowRectOf(dialog), stored); }));
}

TEST_F(ViewerTest, AViewerThatCannotLoadNeverOpensAndTellsWhy) {
  const ObjectEntry entry = folder_.Write("GONE", kThree);
  fs::remove(entry.path);
  AppSettings.ObjViewPos = SettingsRect{};
  EXPECT_FALSE(WhileModal([&] { RunImageViewer(owner_.Get(), entry, prompts_); }, [](HWND) {}));
  ASSERT_EQ(prompts_.messages.size(), 1u);
  EXPECT_EQ(prompts_.messages[0].text, "Could not read in existing .DAT file.");
  EXPECT_EQ(prompts_.messages[0].caption, "Quarvel");
  EXPECT_EQ(prompts_.messages[0].icon, MessageIcon::Error);
  EXPECT_TRUE(AppSettings.ObjViewPos.IsEmpty()) << "a viewer that never opened stores nothing";
}

TEST_F(ViewerTest, KeepsTheResourceTextsWhenTheFirstImageFailsToRender) {
  std::vector<KitImage> images = kThree;
  images[0].flags = 0;
  const ObjectEntry entry = folder_.Write("BADFIRST", images);
  ASSERT_TRUE(WhileModal([&] { RunImageViewer(owner_.Get(), entry, prompts_); }, [&](HWND dialog) {
    EXPECT_EQ(TextOf(dialog), "Object Image");
    EXPECT_EQ(SizeLine(dialog), "IDC_IMAGE_INFO");
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].text, "Unrecognized image data format.");
    EXPECT_EQ(prompts_.messages[0].icon, MessageIcon::Error);

    PutTextOnClipboard(L"kept");
    PressCopy(dialog);
    EXPECT_FALSE(ClipboardHasDib()) << "nothing shown, nothing copied";

    // Line right from nothing shown asks for the first image again, which fails again.
    Scroll(dialog, SB_LINERIGHT);
    EXPECT_EQ(TextOf(dialog), "Object Image");
    EXPECT_EQ(ScrollPosition(dialog), 0);
    EXPECT_EQ(prompts_.messages.size(), 2u);
    Scroll(dialog, SB_RIGHT);
    EXPECT_EQ(TextOf(dialog), "Image #3 of 3");
    EXPECT_EQ(ScrollPosition(dialog), 2);
    Scroll(dialog, SB_LEFT);
    EXPECT_EQ(TextOf(dialog), "Image #3 of 3") << "a failed render keeps what was shown";
    EXPECT_EQ(ScrollPosition(dialog), 2) << "and the thumb goes back to it";
  }));
}

TEST_F(ViewerTest, CopiesTheImageShownOnceAsTheBitmapItself) {
  const ObjectEntry entry = folder_.Write("COPY", kThree);
  CImageViewDlg viewer(entry, prompts_);
  ASSERT_TRUE(viewer.Open());
  ASSERT_TRUE(WhileModal([&] { viewer.Run(owner_.Get()); }, [&](HWND dialog) {
    Scroll(dialog, SB_RIGHT);
    PutTextOnClipboard(L"before");
    PressCopy(dialog);
    const std::span<const uint8_t> packed = viewer.Viewer().bitmap().Packed();
    const std::optional<std::vector<uint8_t>> copied = ClipboardDib();
    ASSERT_TRUE(copied);
    ASSERT_GE(copied->size(), packed.size());
    EXPECT_TRUE(std::equal(packed.begin(), packed.end(), copied->begin()))
        << "the clipboard holds the packed bitmap: header, then the bottom-up rows";
    EXPECT_EQ(packed.size(), 40u + 2 * 12) << "3 x 2 pixels, rows of 12 bytes";

    PutTextOnClipboard(L"someone else's");
    PressCopy(dialog);
    EXPECT_FALSE(ClipboardHasDib()) << "a second press for the same image copies nothing";

    // Another image is copied; back on the first, it is copied again.
    Scroll(dialog, SB_LEFT);
    PressCopy(dialog);
    const std::optional<std::vector<uint8_t>> other = ClipboardDib();
    ASSERT_TRUE(other);
    EXPECT_EQ(other->size(), 40u + 4) << "the 1 x 1 image";
    Scroll(dialog, SB_RIGHT);
    PressCopy(dialog);
    const std::optional<std::vector<uint8_t>> again = ClipboardDib();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->size(), packed.size());
  }));
}

namespace {

// The pixels of the image at `area`, as the viewer must paint them at a whole scale S:
// each source pixel S x S, and with a grid the first row and column of each in the
// button face.
void ExpectPaintedAtWholeScale(const Pixels& painted, const RECT& area, const CImageDib& dib, bool grid,
                               const std::string& what) {
  const std::optional<ImagePlacement> placed =
      PlaceImage(area.right - area.left, area.bottom - area.top, dib.Width(), dib.Height());
  ASSERT_TRUE(placed) << what;
  const int scale = int(placed->scale);
  ASSERT_EQ(double(scale), placed->scale) << what;
  const uint32_t face = SystemColour(COLOR_BTNFACE);
  int wrong = 0;
  for (int y = 0; y < placed->height && wrong < 5; ++y) {
    for (int x = 0; x < placed->width && wrong < 5; ++x) {
      const bool line = grid && (x % scale == 0 || y % scale == 0);
      const uint32_t expected = line ? face : dib.Pixel(x / scale, dib.Height() - 1 - y / scale);
      const uint32_t got = painted.At(area.left + x, area.top + y);
      if (got != expected) {
        ++wrong;
        ADD_FAILURE() << what << ": pixel " << x << ", " << y << " of the image is " << std::hex << got
                      << ", not " << expected;
      }
    }
  }
  // Nothing to the right of the image or below it.
  EXPECT_EQ(painted.At(area.left + placed->width, area.top), face) << what;
  EXPECT_EQ(painted.At(area.left, area.top + placed->height), face) << what;
}

}  // namespace

TEST_F(ViewerTest, PaintsEnlargedPixelsWithTheirGridAtEveryScale) {
  const ObjectEntry entry =
      folder_.Write("PAINT", {BitmapImage(2, 1, {100, 200}), RunLengthImage(10, 10, PatternPixels(10, 10, 3)),
                              BitmapImage(7, 3, PatternPixels(7, 3, 5))});
  for (const bool grid : {true, false}) {
    AppSettings.grid = grid;
    AppSettings.ObjViewPos = SettingsRect{};
    CImageViewDlg viewer(entry, prompts_);
    ASSERT_TRUE(viewer.Open());
    ASSERT_TRUE(WhileModal([&] { viewer.Run(owner_.Get()); }, [&](HWND dialog) {
      const std::string how = grid ? "grid" : "no grid";
      for (int index = 0; index < 3; ++index) {
        Scroll(dialog, SB_THUMBPOSITION, index);
        ExpectPaintedAtWholeScale(PrintClient(dialog), viewer.ImageArea(), viewer.Viewer().bitmap(),
                                  grid && PlaceImage(viewer.ImageArea().right - viewer.ImageArea().left,
                                                     viewer.ImageArea().bottom - viewer.ImageArea().top,
                                                     viewer.Viewer().bitmap().Width(),
                                                     viewer.Viewer().bitmap().Height())
                                                  ->scale >= 5,
                                  how + ", image " + std::to_string(index + 1) + " at the opening size");
      }
      // Enlarged: the image area grows with the window and the image is drawn bigger.
      const RECT before = viewer.ImageArea();
      const SettingsRect frame = FrameRectOf(dialog);
      SetWindowPos(dialog, nullptr, 0, 0, frame.right - frame.left + 300, frame.bottom - frame.top + 200,
                   SWP_NOMOVE | SWP_NOZORDER);
      const RECT after = viewer.ImageArea();
      EXPECT_EQ(after.right - after.left, before.right - before.left + 300);
      EXPECT_EQ(after.bottom - after.top, before.bottom - before.top + 200);
      Scroll(dialog, SB_THUMBPOSITION, 0);
      const Pixels painted = PrintClient(dialog);
      // 2 x 1 at scale 16: lines at x = 0 and 16 and y = 0 of the image.
      const uint32_t face = SystemColour(COLOR_BTNFACE);
      auto at = [&](int x, int y) { return painted.At(after.left + x, after.top + y); };
      EXPECT_EQ(at(8, 8), ViewerPalette[100]) << how;
      EXPECT_EQ(at(31, 15), ViewerPalette[200]) << how;
      EXPECT_EQ(at(32, 8), face) << how;
      EXPECT_EQ(at(8, 16), face) << how;
      EXPECT_EQ(at(16, 8), grid ? face : ViewerPalette[200]) << how;
      EXPECT_EQ(at(8, 0), grid ? face : ViewerPalette[100]) << how;
      EXPECT_EQ(at(15, 15), ViewerPalette[100]) << "no line after the last row; " << how;
      Scroll(dialog, SB_RIGHT);
      ExpectPaintedAtWholeScale(PrintClient(dialog), after, viewer.Viewer().bitmap(), grid, how + ", enlarged");
    }));
  }
}

TEST_F(ViewerTest, OpensLargeEnoughForTheFirstImageAtItsOwnSizeAndItsCaption) {
  const ObjectEntry entry = folder_.Write("WIDEPX", {BitmapImage(220, 160, std::vector<uint8_t>(220 * 160, 150))});
  AppSettings.ObjViewPos = SettingsRect{};
  CImageViewDlg viewer(entry, prompts_);
  ASSERT_TRUE(viewer.Open());
  ASSERT_TRUE(WhileModal([&] { viewer.Run(owner_.Get()); }, [&](HWND dialog) {
    const RECT area = viewer.ImageArea();
    EXPECT_GE(area.right - area.left, 220);
    EXPECT_GE(area.bottom - area.top, 160);
    const std::optional<ImagePlacement> placed = PlaceImage(area.right - area.left, area.bottom - area.top, 220, 160);
    ASSERT_TRUE(placed);
    EXPECT_GE(placed->scale, 1.0);
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    HFONT font = CreateFontIndirectW(&metrics.lfCaptionFont);
    HDC dc = GetDC(dialog);
    HGDIOBJ old = SelectObject(dc, font);
    const std::wstring caption = WindowTextWide(dialog);
    SIZE size{};
    GetTextExtentPoint32W(dc, caption.c_str(), int(caption.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(dialog, dc);
    ::DeleteObject(font);
    const SettingsRect frame = FrameRectOf(dialog);
    EXPECT_GT(frame.right - frame.left, size.cx + metrics.iCaptionWidth) << "the caption shows whole";
  }));
}

TEST_F(ViewerTest, ShrinksAnImageTooBigForItsArea) {
  // Wider than any screen the tests run on: the window cannot grow for it.
  constexpr int kWidth = 4000, kHeight = 40;
  const ObjectEntry entry =
      folder_.Write("BIGPX", {BitmapImage(kWidth, kHeight, std::vector<uint8_t>(kWidth * kHeight, 150))});
  CImageViewDlg viewer(entry, prompts_);
  ASSERT_TRUE(viewer.Open());
  ASSERT_TRUE(WhileModal([&] { viewer.Run(owner_.Get()); }, [&](HWND dialog) {
    const RECT area = viewer.ImageArea();
    const std::optional<ImagePlacement> placed =
        PlaceImage(area.right - area.left, area.bottom - area.top, kWidth, kHeight);
    ASSERT_TRUE(placed);
    ASSERT_LT(placed->scale, 1.0);
    const Pixels painted = PrintClient(dialog);
    EXPECT_EQ(painted.At(area.left, area.top), ViewerPalette[150]);
    EXPECT_EQ(painted.At(area.left + placed->width - 1, area.top + placed->height - 1), ViewerPalette[150]);
    EXPECT_EQ(painted.At(area.left + placed->width / 2, area.top + placed->height), SystemColour(COLOR_BTNFACE));
  }));
}

TEST_F(ViewerTest, ControlsFollowTheResizeMapAndTheWindowKeepsItsSmallestSize) {
  const ObjectEntry entry = folder_.Write("RESIZE", kThree);
  AppSettings.ObjViewPos = SettingsRect{};
  ASSERT_TRUE(WhileModal([&] { RunImageViewer(owner_.Get(), entry, prompts_); }, [&](HWND dialog) {
    EXPECT_TRUE(GetWindowLongPtrW(dialog, GWL_STYLE) & WS_CLIPCHILDREN);
    EXPECT_TRUE(GetWindowLongPtrW(dialog, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, IDC_IMAGE_AREA))) << "the image area is never seen";
    // At the least size, the template's (it may open larger for its image or caption).
    SetWindowPos(dialog, nullptr, 0, 0, 10, 10, SWP_NOMOVE | SWP_NOZORDER);
    HWND copy = GetDlgItem(dialog, IDC_IMAGE_COPY), bar = GetDlgItem(dialog, IDC_IMAGE_SCROLL);
    HWND sizeLine = ChildWithId(dialog, IDC_STATIC), area = GetDlgItem(dialog, IDC_IMAGE_AREA);
    // In dialog units as the template gives them.
    const RECT units[] = {DialogUnitsToPixels(dialog, 7, 109, 75, 16), DialogUnitsToPixels(dialog, 7, 7, 75, 12),
                          DialogUnitsToPixels(dialog, 7, 92, 75, 12), DialogUnitsToPixels(dialog, 7, 26, 75, 64)};
    const RECT first[] = {ChildRect(copy), ChildRect(bar), ChildRect(sizeLine), ChildRect(area)};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(first[i], units[i]) << "control " << i;

    const SettingsRect frame = FrameRectOf(dialog);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    SetWindowPos(dialog, nullptr, 0, 0, width + 40, height + 30, SWP_NOMOVE | SWP_NOZORDER);
    auto moved = [](RECT r, int dx, int dy, int dw, int dh) {
      return RECT{r.left + dx, r.top + dy, r.right + dx + dw, r.bottom + dy + dh};
    };
    const RECT expected[] = {moved(first[0], 0, 30, 0, 0), moved(first[1], 0, 0, 40, 0),
                             moved(first[2], 0, 30, 40, 0), moved(first[3], 0, 0, 40, 30)};
    const RECT now[] = {ChildRect(copy), ChildRect(bar), ChildRect(sizeLine), ChildRect(area)};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(now[i], expected[i]) << "control " << i;

    SetWindowPos(dialog, nullptr, 0, 0, 20, 20, SWP_NOMOVE | SWP_NOZORDER);
    const SettingsRect smallest = FrameRectOf(dialog);
    EXPECT_EQ(smallest.right - smallest.left, width) << "no narrower than it opened";
    EXPECT_EQ(smallest.bottom - smallest.top, height) << "no lower than it opened";

    HDC dc = GetDC(dialog);
    EXPECT_NE(SendMessageW(dialog, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 0)
        << "erasing is left to the paint";
    ReleaseDC(dialog, dc);
  }));
}

namespace {

// The images of an object the viewer is stepped to: all of them up to `every`, else the
// first two, one in the middle and the last.
std::vector<int32_t> ImagesToVisit(int32_t count, int32_t every) {
  std::vector<int32_t> visit;
  for (int32_t i = 0; i < count; ++i)
    if (count <= every || i < 2 || i == count / 2 || i == count - 1) visit.push_back(i);
  return visit;
}

// Opens the viewer on every object with images and steps to its images; returns how
// many of those were shown with the caption and size line of their bitmap.
int ViewImages(const std::vector<ObjectEntry>& entries, ScriptedPrompts& prompts, HWND owner, int32_t every,
               int& visited) {
  int shown = 0;
  for (const ObjectEntry& entry : entries) {
    if (entry.imageCount < 1) continue;
    CImageViewDlg viewer(entry, prompts);
    if (!viewer.Open()) continue;
    WhileModal([&] { viewer.Run(owner); }, [&](HWND dialog) {
      for (const int32_t index : ImagesToVisit(entry.imageCount, every)) {
        ++visited;
        Scroll(dialog, SB_THUMBPOSITION, index);
        if (viewer.Viewer().currentIndex() != index) continue;
        const CImageDib& dib = viewer.Viewer().bitmap();
        const std::string size = dib.Width() == 1 && dib.Height() == 1
                                     ? "1 x 1 pixel"
                                     : std::to_string(dib.Width()) + " x " + std::to_string(dib.Height()) + " pixels";
        EXPECT_EQ(TextOf(dialog), "Image #" + std::to_string(index + 1) + " of " + std::to_string(entry.imageCount));
        EXPECT_EQ(SizeLine(dialog), size);
        ++shown;
        if (index < 2) (void)PrintClient(dialog);
      }
    });
  }
  return shown;
}

}  // namespace

TEST_F(ViewerTest, ShowsEveryImageOfTheSampleFolder) {
  WriteSampleFolder(folder_.path());
  int visited = 0;
  const int shown = ViewImages(ListedEntries(folder_.path()), prompts_, owner_.Get(), INT32_MAX, visited);
  EXPECT_GT(shown, 0);
  // The sample folder holds images the viewer refuses on purpose; each is told.
  EXPECT_EQ(shown + int(prompts_.messages.size()), visited);
}

TEST_F(ViewerTest, ShowsTheImagesOfRealObjects) {
  const fs::path corpus = CorpusCopy(QUARVEL_SHARED_DIR);
  if (!fs::is_directory(corpus)) GTEST_SKIP() << "no real objects at " << corpus;
  const std::vector<ObjectEntry> entries = ListedEntries(corpus);
  ASSERT_FALSE(entries.empty());
  int visited = 0;
  EXPECT_EQ(ViewImages(entries, prompts_, owner_.Get(), 4, visited), visited);
  EXPECT_GT(visited, int(entries.size()));
  EXPECT_TRUE(prompts_.messages.empty()) << prompts_.messages.front().text;
}
