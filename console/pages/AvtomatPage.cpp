/*
 * Shows and drives the page of the two four-channel automats. BuildAutomat makes one group box per
 * automat and wires its controls two ways. Handlers store each bar and button into a show-memory
 * cell at the positions in AvtomatSetups, and some controls also set the matching field of Run(a)
 * directly. ReturnAvtomat works the other way: it reads the cells back into the controls, so a
 * loaded show reappears on the page. Each automat's timer blinks the tempo lamp and, unless
 * blackout is on, may step the automat. JobAvtomat then advances its state, the step label and the
 * four lamps.
 */
#include "pages/AvtomatPage.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>
#include <algorithm>

#include "pages/ButtonPicture.h"
#include "vcl/vcl_scrollbar.h"
#include "vcl/vcl_guard.h"
#include "vcl/vcl_label.h"

namespace orvi {
namespace {

const QColor Grey(128, 128, 128);
const QColor Blue(0, 0, 255);
const QColor Red(255, 0, 0);
const QColor Lime(0, 255, 0);

// Colours of lit and unlit cells in the pattern pictures.
const QColor PatternBright(255, 200, 0);
const QColor PatternDark(70, 70, 70);

// Indexed by pattern number minus one.
const char* const PatternHints[AvtomatPatterns] = {
    "Выбор эффекта один бегущий огонек", "Выбор эффекта два бегущих огонька", "Выбор эффекта бегущая тень",
    "Выбор эффекта код с наполнением"};

}  // namespace

QIcon PatternPicture(int pattern) {
  QIcon icon;
  // Two pixmaps go into one icon, at single and double scale, and Qt picks the one that fits the
  // display.
  for (int scale : {1, 2}) {
    QPixmap pix(PatternPictureSize * scale);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    for (int step = 0; step < 8; ++step) {
      // Each step is drawn with bright level 255 and dark level 0, so a cell counts as lit
      // whenever its level is nonzero.
      const AvtomatLevels levels = AvtomatProgram(pattern, step, 255, 0);
      for (int i = 0; i < AvtomatChannels; ++i) {
        // Steps run across and lamps run down. Each cell is one pixel smaller than its pitch,
        // which leaves a gap that becomes two pixels at double scale.
        const QRect cell(step * PatternCell.width(), i * PatternCell.height(), PatternCell.width() - 1,
                         PatternCell.height() - 1);
        p.fillRect(QRect(cell.topLeft() * scale, cell.size() * scale),
                   levels[static_cast<std::size_t>(i)] != 0 ? PatternBright : PatternDark);
      }
    }
    // The painter must be finished with the pixmap before the pixmap is handed to the icon.
    p.end();
    icon.addPixmap(pix);
  }
  return icon;
}

AvtomatLamp::AvtomatLamp(const QColor& brush, const QColor& pen, QWidget* parent)
    : QWidget(parent), brush_(brush), pen_(pen) {}

void AvtomatLamp::SetBrush(const QColor& color) {
  // An unchanged colour schedules no repaint. This matters because the lamps are set again on
  // every step.
  if (color == brush_) return;
  brush_ = color;
  update();
}

void AvtomatLamp::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(pen_, 1));
  p.setBrush(brush_);
  // The corner radius is a quarter of the shorter side. A 28×20 lamp gets 5, and the 40×5 tempo
  // lamp gets 1.25.
  const qreal r = std::min(width(), height()) / 4.0;
  // The half-pixel inset keeps the 1-pixel pen inside the widget's rectangle.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), r, r);
}

AvtomatPage::AvtomatPage(ConsoleState& state, QWidget* parent) : QWidget(parent), st_(state) {
  setObjectName("PanelAvtomat");
  // The two automats side by side at their natural height; the rest of the page stays free.
  auto* page = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  for (int a = 0; a < AvtomatCount; ++a) row->addWidget(BuildAutomat(a), 1, Qt::AlignTop);
  page->addLayout(row);
  page->addStretch(1);

  // The timers run at AvtomatStartIntervalMs until TempAvtomatStatus sets an interval from the
  // tempo cell.
  TimerTempAvtomat1.SetOnTimer([this] { TimerTempAvtomat1Timer(); });
  TimerTempAvtomat2.SetOnTimer([this] { TimerTempAvtomat2Timer(); });
  for (int a = 0; a < AvtomatCount; ++a) {
    Timer(a).SetInterval(AvtomatStartIntervalMs);
    Timer(a).SetEnabled(true);
  }
}

QWidget* AvtomatPage::BuildAutomat(int a) {
  const int n = a + 1;
  AvtomatControls& c = Controls[static_cast<std::size_t>(a)];
  auto* box = new QGroupBox(QString("Автомат %1  четырех канальный ").arg(n), this);
  box->setObjectName(QString("GroupBoxAvtomat%1").arg(n));
  auto* v = new QVBoxLayout(box);

  c.LabelSeqCh = vcl::MakeLabel(box, QString("LabelSeq%1Ch").arg(n), "Каналы  1+2+3+4");
  c.LabelSeqChName = vcl::MakeLabel(box, QString("LabelSeq%1ChName").arg(n), "Каналы  1+2+3+4");
  c.ScrollBarChannel = vcl::MakeScrollBar(box, QString("ScrollBarChannelAvtomat%1").arg(n), Qt::Horizontal, 0,
                                          AvtomatChannelMax, 10, 0);
  v->addWidget(c.LabelSeqCh);
  v->addWidget(c.LabelSeqChName);
  v->addWidget(c.ScrollBarChannel);

  auto* tempoRow = new QHBoxLayout;
  c.LabelTemp = vcl::MakeLabel(box, QString("LabelTempAvtomat%1").arg(n), "Скорость переключения");
  // The tempo lamp starts lime; each timer event swaps it between red and lime.
  c.ShapeTempo = new AvtomatLamp(Lime, Qt::black, box);
  c.ShapeTempo->setObjectName(QString("ShapeAvtomat%1").arg(n));
  c.ShapeTempo->setFixedSize(40, 5);
  tempoRow->addWidget(c.LabelTemp, 1);
  tempoRow->addWidget(c.ShapeTempo);
  v->addLayout(tempoRow);
  c.ScrollBarTemp = vcl::MakeScrollBar(box, QString("ScrollBarTempAvtomat%1").arg(n), Qt::Horizontal,
                                       AvtomatTempoMin, AvtomatTempoMax, 10, AvtomatTempoBarStart);
  v->addWidget(c.ScrollBarTemp);

  auto* body = new QHBoxLayout;
  auto* lamps = new QVBoxLayout;
  lamps->setSpacing(6);
  // The first automat's lamps are outlined red and the second's blue. The last lamp starts blue
  // and the others grey, until DisplayAvtomat paints the output levels.
  const QColor outline = a == 0 ? Red : Blue;
  for (int i = 0; i < AvtomatChannels; ++i) {
    auto* lamp = new AvtomatLamp(i == AvtomatChannels - 1 ? Blue : Grey, outline, box);
    lamp->setObjectName(QString("ShapeAvt%1Seq%2").arg(n).arg(i + 1));
    lamp->setFixedSize(28, 20);
    lamps->addWidget(lamp);
    c.Lamps[static_cast<std::size_t>(i)] = lamp;
  }
  lamps->addStretch(1);
  body->addLayout(lamps);

  auto* middle = new QVBoxLayout;
  auto* buttons = new QHBoxLayout;
  auto* group = new vcl::SpeedButtonGroup(box);
  for (int m = 1; m <= AvtomatPatterns; ++m) {
    auto* b = new vcl::SpeedButton(box);
    b->setObjectName(QString("SpeedButtonAvto%1Mode%2").arg(n).arg(m));
    b->setText(QString::number(m));
    b->setToolTip(PatternHints[m - 1]);
    // The digit beside a picture of the effect: the four lamps (rows) over the eight steps.
    b->setIcon(PatternPicture(m));
    b->setIconSize(PatternPictureSize);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    MakeRaised(b);
    b->setMinimumWidth(b->sizeHint().width());  // the digit is never cut
    group->Add(b);
    // A click stores the pattern number in the mode cell; the toggled handler below keeps
    // Run(a).Pattern in step with the buttons.
    b->SetOnClick([this, a, m] { SpeedButtonAvtoModeClick(a, m); });
    // Every button in the group reports its toggle, so Pattern is recomputed from all the buttons
    // rather than from the one that changed.
    connect(b, &QAbstractButton::toggled, this, [this, a] {
      // The pattern of the first button down; 1 when none is.
      const AvtomatControls& cs = Controls[static_cast<std::size_t>(a)];
      int pattern = 1;
      // The loop counts down so the lowest-numbered button that is down wins. For example, if 2
      // and 4 were both down, Pattern becomes 2.
      for (int p = AvtomatPatterns; p >= 1; --p)
        if (cs.ModeButtons[static_cast<std::size_t>(p - 1)] && cs.ModeButtons[static_cast<std::size_t>(p - 1)]->Down()) pattern = p;
      Run(a).Pattern = pattern;
    });
    buttons->addWidget(b);
    c.ModeButtons[static_cast<std::size_t>(m - 1)] = b;
  }
  c.ModeButtons[0]->SetDown(true);
  middle->addLayout(buttons);
  c.LabelStep = vcl::MakeLabel(box, QString("LabelStepAvtomat%1").arg(n), "Step = 1");
  c.CheckBoxTogethe = new QCheckBox("С основным", box);
  c.CheckBoxTogethe->setObjectName(QString("CheckBoxTogethe%1").arg(n));
  c.CheckBoxAvtomat = new QCheckBox("Пуск самостоятельно", box);
  c.CheckBoxAvtomat->setObjectName(QString("CheckBoxAvtomat%1").arg(n));
  middle->addWidget(c.LabelStep);
  middle->addWidget(c.CheckBoxTogethe);
  middle->addWidget(c.CheckBoxAvtomat);
  middle->addStretch(1);
  body->addLayout(middle, 1);

  // The two level bars under "Яркость": a scale beside them shows the top end as bright (255)
  // and the bottom end as dark (0); the captions under them name the dark and the bright level.
  auto* levels = new QGridLayout;
  levels->setVerticalSpacing(2);
  levels->addWidget(new vcl::Label("Яркость", box), 0, 0, 1, 4, Qt::AlignHCenter);
  c.ScrollBarDark = vcl::MakeScrollBar(box, QString("ScrollBarDarkAvtomat%1").arg(n), Qt::Vertical, 0, LevelMax, 10,
                                       AvtomatLevelBarStart);
  c.ScrollBarBright = vcl::MakeScrollBar(box, QString("ScrollBarBrightAvtomat%1").arg(n), Qt::Vertical, 0, LevelMax, 10,
                                         AvtomatLevelBarStart);
  auto* scale = new vcl::Label(box);
  scale->setObjectName(QString("LevelScaleAvtomat%1").arg(n));
  scale->setFixedWidth(8);
  scale->setStyleSheet("background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 white, stop:1 black);"
                       "border: 1px solid gray;");
  auto* top = new vcl::Label("255", box);
  auto* bottom = new vcl::Label("0", box);
  for (QScrollBar* bar : {c.ScrollBarDark, c.ScrollBarBright}) bar->setFixedHeight(128);
  levels->addWidget(top, 1, 0, Qt::AlignRight | Qt::AlignTop);
  levels->addWidget(bottom, 1, 0, Qt::AlignRight | Qt::AlignBottom);
  levels->addWidget(scale, 1, 1);
  levels->addWidget(c.ScrollBarDark, 1, 2, Qt::AlignHCenter);
  levels->addWidget(c.ScrollBarBright, 1, 3, Qt::AlignHCenter);
  levels->addWidget(new vcl::Label("Тень", box), 2, 2, Qt::AlignHCenter);
  levels->addWidget(new vcl::Label("Огонь", box), 2, 3, Qt::AlignHCenter);
  body->addLayout(levels);
  v->addLayout(body);

  // Handlers last, so building the controls writes no cell.
  Run(a).Position = static_cast<std::uint8_t>(c.ScrollBarChannel->value());
  connect(c.ScrollBarChannel, &QScrollBar::valueChanged, this,
          [this, a](int p) { Run(a).Position = static_cast<std::uint8_t>(p); });
  // Run(a).Position is updated by the connection above. ReturnAvtomat, reached through this
  // handler, reads that position for the channel labels.
  vcl::OnSignal(c.ScrollBarChannel, &QScrollBar::valueChanged, this, [this, a] { ScrollBarChannelAvtomatChange(a); });
  Run(a).Together = c.CheckBoxTogethe->isChecked();
  Run(a).Alone = c.CheckBoxAvtomat->isChecked();
  connect(c.CheckBoxTogethe, &QCheckBox::toggled, this, [this, a](bool on) { Run(a).Together = on; });
  connect(c.CheckBoxAvtomat, &QCheckBox::toggled, this, [this, a](bool on) { Run(a).Alone = on; });
  vcl::OnSignal(c.ScrollBarTemp, &QScrollBar::valueChanged, this, [this, a] { ScrollBarTempAvtomatChange(a); });
  vcl::OnSignal(c.ScrollBarDark, &QScrollBar::valueChanged, this, [this, a] { ScrollBarDarkAvtomatChange(a); });
  vcl::OnSignal(c.ScrollBarBright, &QScrollBar::valueChanged, this, [this, a] { ScrollBarBrightAvtomatChange(a); });
  return box;
}

// ---- control events -----------------------------------------------------------------------

void AvtomatPage::ScrollBarTempAvtomatChange(int a) {
  const AvtomatControls& c = Controls[static_cast<std::size_t>(a)];
  // The tempo cell holds the bar's raw value; TempAvtomatStatus turns it into the timer interval
  // and the label.
  st_.Cell(AvtomatSetups[static_cast<std::size_t>(a)].tempoPos) = static_cast<std::uint8_t>(c.ScrollBarTemp->value());
  TempAvtomatStatus(a);
}

void AvtomatPage::ScrollBarChannelAvtomatChange(int a) {
  const AvtomatControls& c = Controls[static_cast<std::size_t>(a)];
  st_.Cell(AvtomatSetups[static_cast<std::size_t>(a)].channelPos) =
      static_cast<std::uint8_t>(c.ScrollBarChannel->value());
  // Moving the channel bar refreshes both automats completely, not only this one.
  ReturnAvtomat();
}

void AvtomatPage::SpeedButtonAvtoModeClick(int a, int mode) {
  st_.Cell(AvtomatSetups[static_cast<std::size_t>(a)].modePos) = static_cast<std::uint8_t>(mode);
}

void AvtomatPage::ScrollBarBrightAvtomatChange(int a) {
  const AvtomatControls& c = Controls[static_cast<std::size_t>(a)];
  // The bar is inverted because a vertical bar has its minimum at the top. The top position (value
  // 0) stores LevelMax, and the bottom position stores 0.
  st_.Cell(AvtomatSetups[static_cast<std::size_t>(a)].brightPos) =
      static_cast<std::uint8_t>(LevelMax - c.ScrollBarBright->value());
}

void AvtomatPage::ScrollBarDarkAvtomatChange(int a) {
  const AvtomatControls& c = Controls[static_cast<std::size_t>(a)];
  st_.Cell(AvtomatSetups[static_cast<std::size_t>(a)].darkPos) =
      static_cast<std::uint8_t>(LevelMax - c.ScrollBarDark->value());
}

void AvtomatPage::TimerTempAvtomatTimer(int a) {
  const AvtomatControls& c = Controls[static_cast<std::size_t>(a)];
  // The tempo lamp blinks on every event, whether the automat runs or not.
  c.ShapeTempo->SetBrush(c.ShapeTempo->Brush() == Red ? Lime : Red);
  // An automat overlays only while its timer keeps stepping it.
  Run(a).State.active = false;
  if (st_.Controls.BlackOut.Get()) return;  // while "BlackOut" is ticked the timers step no automat
  // Steps decides from the play mode whether this event advances the automat; only then is the
  // state recomputed.
  if (Run(a).Steps(st_.data.PlayMode)) JobAvtomat(a);
}

// ---- operations ---------------------------------------------------------------------------

void AvtomatPage::TempAvtomatStatus(int a) {
  const AvtomatTempo tempo = orvi::TempAvtomatStatus(st_.Cell(AvtomatSetups[static_cast<std::size_t>(a)].tempoPos));
  Timer(a).SetInterval(tempo.IntervalMs);  // the same interval does not restart the period
  Controls[static_cast<std::size_t>(a)].LabelTemp->setText(QString::fromStdString(tempo.Label));
}

void AvtomatPage::JobAvtomat(int a) {
  AvtomatState& s = Run(a).State;
  // The state is advanced from the automat's setup, the chosen pattern and the show memory.
  orvi::JobAvtomat(s, AvtomatSetups[static_cast<std::size_t>(a)], Pattern(a), st_.ShowMemory());
  Controls[static_cast<std::size_t>(a)].LabelStep->setText(QString::fromStdString(AvtomatStepLabel(s)));
  DisplayAvtomat(a);
}

void AvtomatPage::DisplayAvtomat(int a) {
  const AvtomatState& s = Run(a).State;
  const AvtomatControls& c = Controls[static_cast<std::size_t>(a)];
  // Each lamp shows its output level as a grey. For example, 0 is black, 128 is mid grey and 255
  // is white.
  for (std::size_t i = 0; i < c.Lamps.size(); ++i) c.Lamps[i]->SetBrush(QColor(s.out[i], s.out[i], s.out[i]));
}

void AvtomatPage::ReturnAvtomat() {
  // Every bar moved here runs its change handler, which stores the bar's position (within its
  // range) back into the cell; the channel bars' handler runs this refresh once more.
  TempAvtomatStatus(0);
  TempAvtomatStatus(1);
  for (int a = 0; a < AvtomatCount; ++a) {
    const AvtomatSetup& setup = AvtomatSetups[static_cast<std::size_t>(a)];
    const AvtomatControls& c = Controls[static_cast<std::size_t>(a)];
    // The dark and bright cells are inverted back into bar positions, matching how the handlers
    // store them.
    c.ScrollBarDark->setValue(LevelMax - st_.Cell(setup.darkPos));
    c.ScrollBarBright->setValue(LevelMax - st_.Cell(setup.brightPos));
    // Setting the channel bar to a new value fires its handler, which runs this refresh again. The
    // nesting stops because setValue with the bar's current value emits no valueChanged.
    c.ScrollBarChannel->setValue(st_.Cell(setup.channelPos));
  }
  for (int a = 0; a < AvtomatCount; ++a) {
    // The labels name the channels the automat really drives: those of its channel bar, which
    // equal the cell unless a loaded cell lies beyond the bar's range.
    const AvtomatControls& c = Controls[static_cast<std::size_t>(a)];
    const int p = Run(a).Position;
    c.LabelSeqCh->setText(QString::fromStdString(AvtomatChannelsLabel(p)));
    c.LabelSeqChName->setText(QString::fromStdString(AvtomatNameLabel(st_.ShowMemory(), p)));
  }
  for (int a = 0; a < AvtomatCount; ++a) {
    const AvtomatSetup& setup = AvtomatSetups[static_cast<std::size_t>(a)];
    const AvtomatControls& c = Controls[static_cast<std::size_t>(a)];
    // Moving the tempo bar fires its handler, which stores the value and updates the timer and
    // label once more.
    c.ScrollBarTemp->setValue(st_.Cell(setup.tempoPos));
    const int mode = st_.Cell(setup.modePos);
    // A mode cell outside 1..AvtomatPatterns leaves the buttons as they were.
    if (mode >= 1 && mode <= AvtomatPatterns) c.ModeButtons[static_cast<std::size_t>(mode - 1)]->SetDown(true);
  }
}

void AvtomatPage::Refresh() {
  // The controls are brought back from the cells first, then both automats' lamps are repainted.
  ReturnAvtomat();
  DisplayAvtomat1();
  DisplayAvtomat2();
}

}  // namespace orvi
