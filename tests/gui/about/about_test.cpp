// The About window under the offscreen platform, with a recording link opener.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <ostream>

#include "window/About.h"
#include "window/AboutDetails.h"
#include "shell/shellopen.h"
#include "vcl/vcl_flash.h"

// Readable failure messages for texts and lists of texts.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// These are the link colours as the tests read them: black before the first visit, red under the
// mouse, green after a click until the mouse leaves, and navy once it has left.
const QColor kBlack(0, 0, 0), kRed(255, 0, 0), kNavy(0, 0, 128), kGreen(0, 128, 0);

// A point of the window that no control covers.
const QPoint kBareWindow(230, 184);

// Reads the WindowText role of the widget's own palette, the role in which every colour check of
// this file is made.
QColor TextColour(const QWidget* w) { return w->palette().color(QPalette::WindowText); }

QString Utf8(const char* s) { return QString::fromUtf8(s); }

class AboutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Installed before the form exists, so any open it asks for lands in `opened` instead of the
    // desktop; returning true reports the open as done.
    shell::SetOpenHandler([this](const QString& target) {
      opened << target;
      return true;
    });
    form = std::make_unique<TAboutForm>(&owner);
  }
  // Null puts the desktop opener back, so no later test inherits this fixture's recorder.
  void TearDown() override { shell::SetOpenHandler(nullptr); }

  void Show() {
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // Nothing may cover kBareWindow: the tests move the mouse there so that the form itself, not a
    // child, receives the move.
    ASSERT_EQ(form->childAt(kBareWindow), nullptr);
  }

  template <class T = QWidget>
  T* Child(const char* name) {
    // findChild searches all descendants by object name; a miss is recorded with EXPECT and
    // returns null, so callers that go on must check it.
    auto* w = form->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }

  // Declared before form, so members are destroyed in reverse order and the dialog goes first,
  // detaching itself from owner before owner deletes its children.
  QWidget owner;
  std::unique_ptr<TAboutForm> form;
  QStringList opened;
};

// --- the window and its contents -------------------------------------------------------------

TEST_F(AboutTest, IsAFixedCaptionedDialogWithoutCloseBoxCentredOnTheScreen) {
  Show();
  EXPECT_EQ(form->objectName(), "AboutForm");
  EXPECT_EQ(form->windowTitle(), Utf8("О программе"));
  EXPECT_EQ(form->size(), QSize(361, 192));
  EXPECT_EQ(form->minimumSize(), form->maximumSize());

  const Qt::WindowFlags flags = form->windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
  for (Qt::WindowType hint :
       {Qt::WindowCloseButtonHint, Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
        Qt::WindowMaximizeButtonHint, Qt::WindowContextHelpButtonHint})
    EXPECT_FALSE(flags.testFlag(hint)) << hint;

  EXPECT_EQ(form->palette().color(QPalette::Window), QColor(166, 202, 240));
  EXPECT_TRUE(form->autoFillBackground());
  const QPoint centre = form->screen()->geometry().center();
  // Up to 2 pixels of Manhattan distance absorb the integer rounding of QRect::center for the 361
  // by 192 window and the screen.
  EXPECT_LE((form->frameGeometry().center() - centre).manhattanLength(), 2);
}

TEST_F(AboutTest, ControlsStandAtTheirPlacesWithTheirTexts) {
  struct Row {
    const char* name;
    QRect box;  // an empty size checks the position alone
    QString text;
  };
  const Row rows[] = {
      {"LabelProduct", {8, 8, 0, 0}, "Orvelina  Varolux  Windows XP"},
      {"LabelVersion", {8, 24, 0, 0}, Utf8("Version 4.3      Ноябрь 2009 г.")},
      {"LabelTown", {8, 40, 0, 0}, Utf8(about::MakerTownAndPhone)},
      {"LabelContact", {8, 56, 0, 0}, Utf8(about::MakerContact)},
      {"LabelLogin", {8, 72, 0, 0}, Utf8(about::MakerEmail)},
      {"LabelHTTP",
       {8, 92, 168, 39},
       Utf8("Новая версия программы и дополнительная информация на сайте  ") + Utf8(about::MakerWebSite)},
      {"LabelLogoShadow", {58, 142, 0, 0}, "DAWNEX "},
      {"LabelLogo", {56, 138, 0, 0}, "DAWNEX  "},
      {"Picture", {192, 8, 161, 121}, {}},
      {"ProgramIcon", {8, 142, 33, 33}, {}},
      {"BitBtnClose", {277, 146, 75, 25}, "OK"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    QWidget* w = Child(r.name);
    if (!w) continue;
    EXPECT_EQ(w->pos(), r.box.topLeft());
    if (!r.box.size().isEmpty()) {
      EXPECT_EQ(w->size(), r.box.size());
    }
    // Rows with a null text, the two pictures, skip the text check.
    if (auto* label = qobject_cast<QLabel*>(w); label && !r.text.isNull()) {
      EXPECT_EQ(label->text(), r.text);
      EXPECT_EQ(label->textFormat(), Qt::PlainText);  // double and trailing blanks as they stand
    }
    if (auto* button = qobject_cast<QPushButton*>(w)) {
      EXPECT_EQ(button->text(), r.text);
    }
  }
  // Whatever font stands in for the window's: the wrapped text keeps inside its box and the
  // texts of the left column stop short of the picture.
  QLabel* web = form->LabelHTTP;
  EXPECT_TRUE(web->wordWrap());
  // The wrapped text's height, measured in the label's contents rect with the label's own font,
  // must fit within the label's height.
  EXPECT_LE(web->fontMetrics().boundingRect(web->contentsRect(), Qt::TextWordWrap, web->text()).height(),
            web->height());
  for (const char* name : {"LabelProduct", "LabelVersion", "LabelTown", "LabelContact", "LabelLogin"}) {
    auto* label = Child<QLabel>(name);
    ASSERT_NE(label, nullptr);
    // Each label's start plus the width of its unwrapped text stays at or left of the picture's
    // left edge.
    EXPECT_LE(label->x() + label->fontMetrics().horizontalAdvance(label->text()), form->Picture->x()) << name;
  }

  for (const char* line : {"BevelTop", "BevelBottom"}) {
    auto* f = Child<QFrame>(line);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->frameShape(), QFrame::HLine);
    EXPECT_EQ(f->x(), 8);
    EXPECT_EQ(f->width(), 345);
  }
  // BevelTop at 128 crosses the last row of the picture box (8 + 121 = 129); BevelBottom at 176
  // lies below the button (146 + 25 = 171).
  EXPECT_EQ(Child("BevelTop")->y(), 128);
  EXPECT_EQ(Child("BevelBottom")->y(), 176);
}

TEST_F(AboutTest, PicturesAreShownStretchedAndTheTealLogoLiesOverItsGreyShadow) {
  // Each pixmap is exactly its box's size, so the picture is shown scaled to the box.
  EXPECT_EQ(form->Picture->pixmap().size(), QSize(161, 121));
  EXPECT_EQ(Child<QLabel>("ProgramIcon")->pixmap().size(), QSize(33, 33));

  auto* shadow = Child<QLabel>("LabelLogoShadow");
  auto* logo = Child<QLabel>("LabelLogo");
  ASSERT_TRUE(shadow && logo);
  EXPECT_EQ(TextColour(shadow), QColor(128, 128, 128));
  EXPECT_EQ(TextColour(logo), QColor(0, 128, 128));
  for (QLabel* l : {shadow, logo}) {
    // pixelSize is -1 for a font set in points, so this requires a pixel size that does not change
    // with the screen's DPI.
    EXPECT_EQ(l->font().pixelSize(), 24);
    EXPECT_TRUE(l->font().bold());
    EXPECT_TRUE(l->font().italic());
    EXPECT_FALSE(l->autoFillBackground());
  }
  const QObjectList& children = form->children();
  EXPECT_GT(children.indexOf(logo), children.indexOf(shadow));  // later siblings are drawn on top
}

TEST_F(AboutTest, PictureThatDoesNotDecodeLeavesTheBoxEmpty) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile real(":/about/about.jpg");
  ASSERT_TRUE(real.open(QIODevice::ReadOnly));
  // The bytes of the real picture, the basis of the header-only and damaged cases.
  const QByteArray good = real.readAll();
  struct Case {
    const char* name;
    QByteArray bytes;  // null: no file at all
  };
  // "missing" is a null array, so no file is written; "empty" is non-null but zero-length, so an
  // empty file is. "damaged-header" replaces a copy, since replace works in place, which keeps
  // good whole.
  const Case cases[] = {
      {"missing", QByteArray()},
      {"empty", QByteArray("")},
      {"not-a-jpeg", QByteArray("GIF89a this is no picture at all")},
      {"header-only", good.left(30)},
      {"damaged-header", QByteArray(good).replace(2, 40, QByteArray(40, '\xff'))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Loading the real picture first gives a non-null pixmap, so a null one after the case can
    // only come from the failed load clearing it.
    form->LoadPicture(":/about/about.jpg");
    ASSERT_FALSE(form->Picture->pixmap().isNull());
    const QString path = dir.filePath(c.name);
    if (!c.bytes.isNull()) {
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(c.bytes);
    }
    form->LoadPicture(path);
    EXPECT_TRUE(form->Picture->pixmap().isNull());
  }
  Show();
  EXPECT_FALSE(form->grab().isNull());  // the window still paints
}

// --- the links ---------------------------------------------------------------------------------

struct LinkCase {
  const char* label;
  std::function<QString()> target;
};

// Lets gtest print a case by its label rather than its bytes.
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.label; }

class AboutLinkTest : public AboutTest, public ::testing::WithParamInterface<LinkCase> {
 protected:
  QLabel* Link() { return Child<QLabel>(GetParam().label); }
};

TEST_P(AboutLinkTest, ColoursFollowTheMouseAndAClickOpensTheTargetWithTheWindowOpen) {
  Show();
  QLabel* link = Link();
  ASSERT_NE(link, nullptr);
  const QPoint inside = link->rect().center();
  EXPECT_EQ(TextColour(link), kBlack);
  // No cursor of its own before the first visit; WA_SetCursor marks a widget whose cursor has been
  // set.
  EXPECT_FALSE(link->testAttribute(Qt::WA_SetCursor));

  QTest::mouseMove(link, inside);
  EXPECT_EQ(TextColour(link), kRed);
  EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);

  // Moving onto the bare form is the leave, because the form, not the label, receives this move.
  QTest::mouseMove(form.get(), kBareWindow);
  EXPECT_EQ(TextColour(link), kNavy);
  EXPECT_TRUE(opened.isEmpty());

  QTest::mouseMove(link, inside);
  // The move first puts the label in its hovered state, as a real pointer would before pressing.
  QTest::mouseClick(link, Qt::LeftButton, {}, inside);
  EXPECT_EQ(TextColour(link), kGreen);
  EXPECT_EQ(opened, QStringList{GetParam().target()});
  EXPECT_TRUE(form->isVisible());
  // Result 0 with the window still visible means the click opened the target without closing or
  // accepting the dialog.
  EXPECT_EQ(form->result(), 0);

  // Green until the mouse leaves, navy then, red on the next visit; never black again.
  QTest::mouseMove(link, inside + QPoint(1, 0));
  EXPECT_EQ(TextColour(link), kGreen);
  QTest::mouseMove(form.get(), kBareWindow);
  EXPECT_EQ(TextColour(link), kNavy);
  QTest::mouseMove(link, inside);
  EXPECT_EQ(TextColour(link), kRed);
  EXPECT_EQ(opened.size(), 1);
}

TEST_P(AboutLinkTest, OnlyALeftClickOpensAndADoubleClickOpensOnce) {
  Show();
  QLabel* link = Link();
  ASSERT_NE(link, nullptr);
  QTest::mouseClick(link, Qt::RightButton, {}, link->rect().center());
  QTest::mouseClick(link, Qt::MiddleButton, {}, link->rect().center());
  EXPECT_TRUE(opened.isEmpty());
  // A double click as the window system delivers it: press, release, double-click press, release.
  const QPoint at = link->rect().center();
  QTest::mouseClick(link, Qt::LeftButton, {}, at);
  QTest::mouseDClick(link, Qt::LeftButton, {}, at);
  QTest::mouseRelease(link, Qt::LeftButton, {}, at);
  // Across the single click, the double click and the last release, exactly one open is recorded.
  EXPECT_EQ(opened, QStringList{GetParam().target()});
}

// Each label's name becomes the test suffix. The target is built when the test runs: mailto: plus
// the address for the e-mail label, and the site as it stands for the web label.
INSTANTIATE_TEST_SUITE_P(Links, AboutLinkTest,
                         ::testing::Values(LinkCase{"LabelLogin",
                                                    [] { return "mailto:" + Utf8(about::MakerEmail); }},
                                           LinkCase{"LabelHTTP", [] { return Utf8(about::MakerWebSite); }}),
                         [](const auto& test) { return std::string(test.param.label); });

TEST_F(AboutTest, MoveOverTheBareWindowGivesTheWebLabelItsDefaultCursorBack) {
  Show();
  QTest::mouseMove(form->LabelHTTP, form->LabelHTTP->rect().center());
  ASSERT_EQ(form->LabelHTTP->cursor().shape(), Qt::PointingHandCursor);

  // Over another control the window itself sees no move.
  QWidget* product = Child("LabelProduct");
  QTest::mouseMove(product, product->rect().center());
  // The cursor stays set, since the form saw no move while the mouse was over LabelProduct.
  EXPECT_TRUE(form->LabelHTTP->testAttribute(Qt::WA_SetCursor));

  QTest::mouseMove(form.get(), kBareWindow);
  // A move over the bare form unsets the web label's cursor, clearing WA_SetCursor.
  EXPECT_FALSE(form->LabelHTTP->testAttribute(Qt::WA_SetCursor));

  QTest::mouseMove(form->LabelHTTP, form->LabelHTTP->rect().center());
  EXPECT_EQ(form->LabelHTTP->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(AboutTest, ASecondWindowStartsWithBlackLinks) {
  // The handlers are called directly on a window never shown, to give it a clicked link and a set
  // cursor.
  form->LabelLoginClick();
  form->LabelHTTPMouseMove();
  form.reset();
  // The old window is destroyed before the new one is built, so black links and no cursor show
  // that this state did not outlive its window.
  form = std::make_unique<TAboutForm>(&owner);
  EXPECT_EQ(TextColour(form->LabelLogin), kBlack);
  EXPECT_EQ(TextColour(form->LabelHTTP), kBlack);
  EXPECT_FALSE(form->LabelHTTP->testAttribute(Qt::WA_SetCursor));
}

// --- closing -----------------------------------------------------------------------------------

struct CloseCase {
  const char* name;
  std::function<void(TAboutForm&)> close;
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class AboutCloseTest : public AboutTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(AboutCloseTest, ModalRunEndsAccepted) {
  // OK is the dialog's default button, the one Enter and keypad Enter press.
  EXPECT_TRUE(form->BitBtnClose->isDefault());
  bool timedOut = false;
  // Posted to run once exec's event loop is going, so the closer acts on the modal dialog.
  QTimer::singleShot(0, form.get(), [this] { GetParam().close(*form); });
  // After 5 s, done(-1) ends a run the closer did not end, and timedOut tells that case apart from
  // a real accept.
  QTimer::singleShot(5000, form.get(), [&] {
    timedOut = true;
    form->done(-1);
  });
  EXPECT_EQ(form->exec(), QDialog::Accepted);
  EXPECT_FALSE(timedOut);
  EXPECT_FALSE(form->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Closers, AboutCloseTest,
    ::testing::Values(
        CloseCase{"OkButton", [](TAboutForm& f) { QTest::mouseClick(f.BitBtnClose, Qt::LeftButton); }},
        CloseCase{"Enter", [](TAboutForm& f) { QTest::keyClick(&f, Qt::Key_Return); }},
        CloseCase{"KeypadEnter",
                  [](TAboutForm& f) { QTest::keyClick(&f, Qt::Key_Enter, Qt::KeypadModifier); }}),
    [](const auto& test) { return std::string(test.param.name); });

// --- the caption flash -------------------------------------------------------------------------

TEST_F(AboutTest, FlashTimerRunsFromCreationEvery300MsAndFlipsTheCaptionEachTick) {
  // Checked right after construction, before the window is ever shown.
  EXPECT_EQ(form->TimerFlesh.Interval(), 300);
  EXPECT_TRUE(form->TimerFlesh.Running());

  // Each direct call flips the caption's look: inverted after the first call, normal after the
  // second.
  form->TimerFleshTimer();
  EXPECT_TRUE(vcl::FlashInverted(form.get()));
  form->TimerFleshTimer();
  EXPECT_FALSE(vcl::FlashInverted(form.get()));

  // The timer itself drives the handler: the look flips and flips back.
  EXPECT_TRUE(QTest::qWaitFor([&] { return vcl::FlashInverted(form.get()); }, 10000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !vcl::FlashInverted(form.get()); }, 10000));
}

}  // namespace
