// Texts that stay readable on any window colour. A show carries its own window colour, and with
// a dark one the style's black texts and glyphs vanish into it. The rule is one for every text
// of the program: a text or glyph keeps its own colour where that already stands out from what
// lies beneath it, and is otherwise moved, step by step, toward whichever of black and white stands
// out more, just as far as a readable contrast needs (WCAG relative luminance).
#pragma once

#include <QColor>
#include <QProxyStyle>

class QWidget;

namespace vcl {

// The contrast ratio of two colours by their relative luminance, 1 (alike) to 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);

// Enabled texts and glyphs: at least this against what lies beneath (WCAG AA, normal text).
inline constexpr double TextContrast = 4.5;
// An enabled grey text that has to move goes on to this, so that it reads clearly, not just
// barely; one of a colour of its own goes to ColouredTextContrast, so that its hue still tells.
inline constexpr double MovedTextContrast = 7.0;
inline constexpr double ColouredTextContrast = 5.0;
// Disabled texts: readable, yet dimmer than enabled ones.
inline constexpr double DisabledTextContrast = 3.5;

// `ink` itself when it reaches `ratio` on `under`; else `ink` moved toward black or white, by the
// fewest steps that reach `goal` (at least `ratio`), or failing that `ratio`, or failing both the
// pole that stands out more.
QColor ReadableOn(const QColor& ink, const QColor& under, double ratio = TextContrast, double goal = 0);
// An enabled text (TextContrast; moved, to MovedTextContrast or ColouredTextContrast) or a disabled
// one (DisabledTextContrast).
QColor ReadableText(const QColor& ink, const QColor& under, bool enabled);

// The colour painted beneath `w`'s own drawing: that of the nearest of `w` and its parents that
// fills its background (a window, a widget with autoFillBackground, a tab page with the pane
// colour of its tab widget).
QColor BackgroundUnder(const QWidget* w);

// The application style: the platform's own, with every text of a label, check box, radio
// button, group title, tab, menu bar item and button, and every one-colour glyph of a flat
// button, drawn readable (ReadableOn) on what it lies on. The palettes stay as they are set.
class ReadableStyle : public QProxyStyle {
 public:
  ReadableStyle();

  void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& pal, bool enabled,
                    const QString& text, QPalette::ColorRole textRole = QPalette::NoRole) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget = nullptr) const override;

 private:
  // While a control draws: the colour its texts lie on, when the control knows it better than
  // the widget's parents do (a button's face, a menu bar).
  mutable QColor under_;
};

// Makes a ReadableStyle the application's style (once; later calls change nothing).
void UseReadableStyle();

}  // namespace vcl
