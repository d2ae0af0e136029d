// The About box under Wine: its texts, the links and where they lead (through a
// replaced opener, so nothing opens), the pulse of the disclaimer, Esc.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "app/AboutTexts.h"
#include "app/LinkColours.h"
#include "res/win32/DialogIds.h"
#include "win32/AboutDlg.h"
#include "win32/DialogBase.h"
#include "win32/DialogPlacement.h"
#include "win32/DialogText.h"
#include "win32/Dialogs.h"

using namespace quarvel;

namespace {

class AboutDlgTest : public DialogTest {
protected:
  void SetUp() override {
    DialogTest::SetUp();
    previous_ = SetLinkOpener([this](HWND, const std::string& target) { opened_.push_back(target); });
  }
  void TearDown() override {
    SetLinkOpener(previous_);
    DialogTest::TearDown();
  }

  // Lets the box's own messages (the pulse's timer, paints) run for a while.
  static void RunFor(DWORD milliseconds) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < milliseconds) {
      PumpMessages();
      Sleep(5);
    }
  }

  std::vector<std::string> opened_;

private:
  LinkOpener previous_;
};

std::string StaticTextStartingWith(HWND dialog, const std::string& start) {
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    const std::string text = TextOf(child);
    if (text.rfind(start, 0) == 0) return text;
  }
  return {};
}

void Click(HWND control, int x, int y) {
  SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  SendMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

std::string TooltipText(const CHyperLink& link) {
  wchar_t text[256] = {};
  TTTOOLINFOW tool{};
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.hwnd = link.Window();
  tool.uId = 1;
  tool.lpszText = text;
  SendMessageW(link.Tooltip(), TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&tool));
  return Utf8FromWide(text);
}

}  // namespace

TEST_F(AboutDlgTest, ShowsTheVersionCreditsDisclaimerAndLinkLabels) {
  ASSERT_TRUE(WhileModal([&] { RunAboutBox(owner_.Get()); }, [&](HWND dialog) {
    EXPECT_EQ(TextOf(dialog), "Quarvel");
    EXPECT_EQ(ItemText(dialog, IDC_ABOUT_VERSION), AboutVersionText());
    EXPECT_EQ(StaticTextStartingWith(dialog, "Portions"), AboutCreditsText());
    EXPECT_EQ(ItemText(dialog, IDC_ABOUT_WARNING), AboutDisclaimerText());
    EXPECT_EQ(ItemText(dialog, IDC_ABOUT_MAIL_LINK), kAboutMailLabel);
    EXPECT_EQ(ItemText(dialog, IDC_ABOUT_WEB_LINK), kAboutWebLabel);
    EXPECT_EQ(ItemText(dialog, IDOK), "Cheers!");
    EXPECT_EQ(StaticTextStartingWith(dialog, "Designed"), "Designed & coded by");
    EXPECT_EQ(StaticTextStartingWith(dialog, "Available"), "Available exclusively from");
    EXPECT_EQ(LOWORD(SendMessageW(dialog, DM_GETDEFID, 0, 0)), IDOK);

    const SettingsRect over = WindowRectOf(owner_.Get()), at = WindowRectOf(dialog);
    EXPECT_NEAR((at.left + at.right) / 2, (over.left + over.right) / 2, 1) << "centred over its owner";
    EXPECT_NEAR((at.top + at.bottom) / 2, (over.top + over.bottom) / 2, 1);
  }));
}

TEST_F(AboutDlgTest, LinksOpenTheirTargetsFromAnywhereInTheirControlAndByTheKeyboard) {
  CAboutDlg box;
  ASSERT_TRUE(WhileModal([&] { box.Run(owner_.Get()); }, [&](HWND) {
    for (CHyperLink* link : {&box.MailLink(), &box.WebLink()}) {
      ASSERT_NE(link->Window(), nullptr);
      RECT client{};
      GetClientRect(link->Window(), &client);
      EXPECT_EQ(link->ClickArea(), client) << "the whole control reacts, not only its text";
      EXPECT_EQ(TooltipText(*link), link->Target());
      LOGFONTW font{};
      ASSERT_TRUE(GetObjectW(link->Font(), sizeof font, &font));
      EXPECT_TRUE(font.lfUnderline);
      EXPECT_TRUE(GetWindowLongPtrW(link->Window(), GWL_STYLE) & SS_NOTIFY);
      EXPECT_FALSE(link->Visited());
      EXPECT_EQ(link->TextColour(), MakeLinkColours(std::nullopt, std::nullopt).normal)
          << "the browser's colours, blue in a fresh prefix";
    }
    HWND mail = box.MailLink().Window(), web = box.WebLink().Window();
    RECT client{};
    GetClientRect(mail, &client);
    Click(mail, 1, client.bottom - 1);  // beside the centred text
    ASSERT_EQ(opened_, std::vector<std::string>{kAboutMailTarget});
    EXPECT_TRUE(box.MailLink().Visited());
    EXPECT_EQ(box.MailLink().TextColour(), kVisitedLinkColour);

    // A press that leaves the control before it is released opens nothing.
    SendMessageW(web, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    SendMessageW(web, WM_LBUTTONUP, 0, MAKELPARAM(-20, 2));
    EXPECT_EQ(opened_.size(), 1u);

    Click(web, 2, 2);
    EXPECT_EQ(GetFocus(), web) << "a click gives the link the focus";
    opened_.pop_back();
    EXPECT_EQ(SendMessageW(web, WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS, DLGC_WANTCHARS);
    SendMessageW(web, WM_CHAR, VK_RETURN, 0);
    SendMessageW(web, WM_CHAR, VK_SPACE, 0);
    SendMessageW(web, WM_CHAR, 'x', 0);
    EXPECT_EQ(opened_, (std::vector<std::string>{kAboutMailTarget, kAboutWebTarget, kAboutWebTarget}));

    // The hand over the link.
    RECT screen{};
    GetWindowRect(web, &screen);
    if (SetCursorPos(screen.left + 2, screen.top + 2)) {
      EXPECT_TRUE(SendMessageW(web, WM_SETCURSOR, reinterpret_cast<WPARAM>(web), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
      EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
    }
  }));
}

// How many paints of the disclaimer lead from the pulse's start to `level` and `step`;
// -1 when more than `most` would.
int PaintsSinceOpening(int32_t level, int32_t step, int most) {
  int32_t at = kAboutFirstRedLevel, by = kAboutFirstRedStep;
  for (int paints = 0; paints <= most; ++paints) {
    if (at == level && by == step) return paints;
    AdvanceRedLevel(at, by);
  }
  return -1;
}

TEST_F(AboutDlgTest, TheDisclaimerPulsesFromTheSameLevelAtEveryOpening) {
  for (int opening = 0; opening < 2; ++opening) {
    CAboutDlg box;
    EXPECT_EQ(box.RedLevel(), kAboutFirstRedLevel);
    ASSERT_TRUE(WhileModal([&] { box.Run(owner_.Get()); }, [&](HWND dialog) {
      EXPECT_TRUE(box.Pulsing());
      // Shown, the box has painted it once or twice since it opened.
      const int paints = PaintsSinceOpening(box.RedLevel(), box.RedStep(), 3);
      EXPECT_GE(paints, 1) << "opening " << opening;
      HWND disclaimer = GetDlgItem(dialog, IDC_ABOUT_WARNING);
      // Every paint takes the next level, and the text is drawn in pure red at it.
      int32_t level = box.RedLevel(), step = box.RedStep();
      for (int paint = 0; paint < 3; ++paint) {
        const Pixels pixels = PrintClient(disclaimer);
        AdvanceRedLevel(level, step);
        EXPECT_EQ(box.RedLevel(), level) << "opening " << opening << ", paint " << paint;
        uint32_t reddest = 0;
        for (const uint32_t colour : pixels.colours)
          if ((colour & 0xFFFF) == 0 && colour > reddest) reddest = colour;
        EXPECT_EQ(reddest >> 16, uint32_t(level)) << "opening " << opening << ", paint " << paint;
      }

      HDC dc = GetDC(disclaimer);
      EXPECT_NE(SendMessageW(disclaimer, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 0);
      ReleaseDC(disclaimer, dc);

      // The timer repaints it on its own: the level keeps moving.
      const int32_t before = box.RedLevel();
      RunFor(400);
      EXPECT_NE(box.RedLevel(), before) << "the 60 ms pulse repaints the disclaimer";
    }));
    EXPECT_FALSE(box.Pulsing()) << "the timer goes with the box";
  }
}

TEST_F(AboutDlgTest, EscapeClosesTheBoxLikeCheers) {
  for (const WPARAM key : {VK_ESCAPE, VK_RETURN}) {
    ASSERT_TRUE(WhileModal([&] { RunAboutBox(owner_.Get()); },
                           [&](HWND dialog) {
                             HWND focus = GetDlgItem(dialog, IDOK);
                             SetFocus(focus);
                             // Through the dialog's own loop, as a key press arrives.
                             PostMessageW(focus, WM_KEYDOWN, key, 0);
                           },
                           AfterDrive::LeftToClose));
    EXPECT_TRUE(IsWindowEnabled(owner_.Get())) << "key " << key;
  }
}
