// The path box's browse button in the edit's non-client area: its place, its hit test,
// its look, and the press and release that make a click.
#include <windows.h>
#include <windowsx.h>

#include "Win32TestSupport.h"
#include "app/BrowseButton.h"
#include "win32/DialogText.h"

namespace {

// Plays the mouse by sending messages to the edit and reads the result from its state and its
// pixels. Three coordinate systems meet here: ButtonRect is relative to the window rectangle, hit
// tests and non-client messages take screen points, and client messages take client points. The
// helpers pass screen points among themselves and convert just before sending.
class BrowseEditTest : public MainDlgFixture {
protected:
  HWND Edit() { return dialog->PathBox(); }
  // The client area in window coordinates (from the top-left of the window rectangle).
  RECT ClientInWindow() {
    RECT window{}, client{};
    GetWindowRect(Edit(), &window);
    GetClientRect(Edit(), &client);
    // The rectangle is mapped as two points, first to the screen and then back by the window's
    // origin, which leaves the border thickness in left and top.
    MapWindowPoints(Edit(), nullptr, reinterpret_cast<POINT*>(&client), 2);
    OffsetRect(&client, -window.left, -window.top);
    return client;
  }
  POINT ToScreen(POINT inWindow) {
    RECT window{};
    GetWindowRect(Edit(), &window);
    return POINT{window.left + inWindow.x, window.top + inWindow.y};
  }
  POINT OnButton() {
    const RECT b = dialog->BrowseEdit().ButtonRect();
    return ToScreen(POINT{(b.left + b.right) / 2, (b.top + b.bottom) / 2});
  }
  POINT OnText() {
    const RECT c = ClientInWindow();
    return ToScreen(POINT{c.left + 5, (c.top + c.bottom) / 2});
  }
  LRESULT HitTest(POINT screen) { return SendMessageW(Edit(), WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)); }
  // Follows the order the system uses: the hit test decides whether the press arrives as a client
  // or a non-client message. A wrong hit test therefore sends the press down the wrong path and
  // shows up in the click tests too.
  void Press(POINT screen) {
    if (HitTest(screen) == HTCLIENT) {
      POINT client = screen;
      ScreenToClient(Edit(), &client);
      SendMessageW(Edit(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.x, client.y));
    } else {
      SendMessageW(Edit(), WM_NCLBUTTONDOWN, HTBORDER, MAKELPARAM(screen.x, screen.y));
    }
  }
  void MoveTo(POINT screen) {
    // The button lies outside the client area, so a point on it converts to an x beyond the client
    // width. A window that holds the capture gets such points in client messages as well.
    ScreenToClient(Edit(), &screen);
    SendMessageW(Edit(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(screen.x, screen.y));
  }
  void Release(POINT screen) {
    ScreenToClient(Edit(), &screen);
    SendMessageW(Edit(), WM_LBUTTONUP, 0, MAKELPARAM(screen.x, screen.y));
    Pump();
  }
  // The colour on screen at a point of the button.
  COLORREF PixelOfButton(int x, int y) {
    // The window DC is needed because a client DC cannot reach the non-client area where the
    // button is drawn.
    HDC dc = GetWindowDC(Edit());
    const RECT b = dialog->BrowseEdit().ButtonRect();
    const COLORREF colour = GetPixel(dc, b.left + x, b.top + y);
    ReleaseDC(Edit(), dc);
    return colour;
  }
  void Repaint() {
    // RDW_FRAME makes the non-client area part of the repaint, and it takes effect only together
    // with RDW_INVALIDATE.
    RedrawWindow(Edit(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    Pump();
  }
  void ExpectDots(int shift, COLORREF colour) {
    const RECT b = dialog->BrowseEdit().ButtonRect();
    const BrowseButtonDots dots = BrowseDots(b.right - b.left, b.bottom - b.top, shift);
    for (const int32_t x : dots.left) {
      // The middle of each dot, which every dot of any diameter covers.
      const int d = dots.diameter;
      // With a diameter of 3 and a left edge of 8, the pixel read is at 8 + 1 = 9.
      const int cx = x + (d > 1 ? d / 2 : 0), cy = dots.top + (d > 1 ? d / 2 : 0);
      EXPECT_EQ(PixelOfButton(cx, cy), colour) << "dot at " << x << "," << dots.top << " shift " << shift;
    }
  }
};

TEST_F(BrowseEditTest, TakesTheRightEndOfTheTextAreaAndAnswersHtBorderThere) {
  const RECT client = ClientInWindow();
  const RECT button = dialog->BrowseEdit().ButtonRect();
  const int height = client.bottom - client.top;
  EXPECT_EQ(button.left, client.right) << "the text area ends where the button begins";
  EXPECT_EQ(button.right - button.left, BrowseButtonWidth(height));
  EXPECT_EQ(button.top, client.top);
  EXPECT_EQ(button.bottom, client.bottom);
  EXPECT_GT(height, 0);

  EXPECT_EQ(HitTest(OnButton()), HTBORDER);
  EXPECT_EQ(HitTest(OnText()), HTCLIENT);
  // Right and bottom are exclusive, so the last pixel of the button is one less on both axes.
  const POINT corner = ToScreen(POINT{button.right - 1, button.bottom - 1});
  EXPECT_EQ(HitTest(corner), HTBORDER);

  // The button follows the box when the dialog makes it wider.
  RECT window{};
  GetWindowRect(dialog->Window(), &window);
  SetWindowPos(dialog->Window(), nullptr, 0, 0, window.right - window.left + 100, window.bottom - window.top,
               SWP_NOMOVE | SWP_NOZORDER);
  Pump();
  EXPECT_EQ(dialog->BrowseEdit().ButtonRect().left, ClientInWindow().right);
  // The button variable still holds the old place, so this shows that the box takes the whole 100
  // pixels of extra width.
  EXPECT_EQ(dialog->BrowseEdit().ButtonRect().left, button.left + 100);
}

// Each case starts with its own text and an empty list of prompts, so the count and the final text
// belong to that case alone.
TEST_F(BrowseEditTest, AsksForAFolderOnlyForAPressAndReleaseOnTheButton) {
  struct Case {
    const char* what;
    bool pressOnButton, releaseOnButton;
    size_t asks;
  };
  constexpr Case kCases[] = {
      {"press and release on the button", true, true, 1},
      {"press on the button, release on the text", true, false, 0},
      {"press on the text, release on the button", false, true, 0},
  };
  // Differs from the text set in each case, so the box's content tells whether the answer was
  // taken.
  prompts.folderAnswer = "D:\\Chosen";
  for (const Case& c : kCases) {
    prompts.folderTitles.clear();
    SetWindowTextW(Edit(), L"C:\\Games");
    Press(c.pressOnButton ? OnButton() : OnText());
    EXPECT_EQ(dialog->BrowseEdit().IsPressed(), c.pressOnButton) << c.what;
    if (c.pressOnButton) {
      // The capture brings the release to the edit even when the mouse has left the button.
      EXPECT_EQ(GetCapture(), Edit()) << c.what;
      EXPECT_EQ(GetFocus(), Edit()) << c.what;
      EXPECT_EQ(dialog->BrowseEdit().State(), BrowseButtonState::Pushed) << c.what;
    }
    // The move goes to the opposite side from the release. In the first case the mouse leaves the
    // button and still makes a click, because only the places of press and release count.
    MoveTo(c.releaseOnButton ? OnText() : OnButton());  // moving changes nothing
    if (c.pressOnButton) {
      EXPECT_EQ(dialog->BrowseEdit().State(), BrowseButtonState::Pushed) << c.what;
    }
    Release(c.releaseOnButton ? OnButton() : OnText());
    EXPECT_EQ(prompts.folderTitles.size(), c.asks) << c.what;
    EXPECT_FALSE(dialog->BrowseEdit().IsPressed()) << c.what;
    EXPECT_NE(GetCapture(), Edit()) << c.what;
    EXPECT_EQ(dialog->BrowseEdit().State(), BrowseButtonState::Normal) << c.what;
    EXPECT_EQ(WindowTextWide(Edit()), c.asks ? L"D:\\Chosen" : L"C:\\Games") << c.what;
  }
}

TEST_F(BrowseEditTest, DrawsTheDotsInEachState) {
  Repaint();
  ExpectDots(0, GetSysColor(COLOR_BTNTEXT));
  // This point lies past the edge lines and clear of the dots, so it shows the plain face.
  EXPECT_EQ(PixelOfButton(3, 3), GetSysColor(COLOR_BTNFACE)) << "inside the raised edge";

  Press(OnButton());
  // There is no Repaint after the press: the press itself has to draw the pushed look, with the
  // dots shifted by 1.
  ExpectDots(1, GetSysColor(COLOR_BTNTEXT));
  EXPECT_EQ(PixelOfButton(0, 0), GetSysColor(COLOR_BTNSHADOW)) << "the pushed frame";
  EXPECT_EQ(PixelOfButton(2, 2), RGB(255, 255, 255)) << "the pushed face";
  // Releasing on the text restores the raised look without asking for a folder.
  Release(OnText());
  ExpectDots(0, GetSysColor(COLOR_BTNTEXT));

  EnableWindow(Edit(), FALSE);
  // The full repaint brings the frame up to date before the pixels are read.
  Repaint();
  EXPECT_EQ(dialog->BrowseEdit().State(), BrowseButtonState::Disabled);
  ExpectDots(0, GetSysColor(COLOR_BTNSHADOW));
  EnableWindow(Edit(), TRUE);
  Repaint();
  EXPECT_EQ(dialog->BrowseEdit().State(), BrowseButtonState::Normal);
}

}  // namespace
