/*
 * Builds the copy page and routes each copy button to a handler that reads its fields and calls
 * the show state's copy functions. Four level and scene groups come from one lambda, and the name
 * group is built by hand. Level and scene copies pass through BlockCopy, which takes the host's
 * undo copy first and turns a false result into a warning. The name group keeps its channel fields
 * in order through its change handlers, and it repeats its copy once per fixture, moving the
 * target and the first digit forward each time.
 */
#include "pages/BlocCopyPage.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "pages/ButtonPicture.h"
#include "show/Channels.h"
#include "show/SceneList.h"
#include "vcl/vcl_label.h"
#include "vcl/vcl_dialogs.h"

namespace orvi {
namespace {

// A labelled number field in row `row` of `grid`: the label before it, the one after it (if any).
vcl::SpinEdit* AddField(QGridLayout* grid, QWidget* box, int row, const char* name, const char* before,
                        const char* after, int min, int max, int value) {
  auto* e = new vcl::SpinEdit(box);
  e->setObjectName(name);
  e->SetRange(min, max);
  e->SetValue(value);
  e->setMinimumWidth(e->fontMetrics().horizontalAdvance("2555") + 30);  // three digits beside the arrows
  grid->addWidget(new vcl::Label(before, box), row, 0);
  grid->addWidget(e, row, 1);
  // `*after` tests only the first character, so an empty string leaves column 2 of this row empty
  // instead of adding a blank label.
  if (*after) grid->addWidget(new vcl::Label(after, box), row, 2);
  return e;
}

}  // namespace

BlocCopyPage::BlocCopyPage(PageHost& host, ConsoleState& state, QWidget* parent)
    : QWidget(parent), host_(host), st_(state) {
  setObjectName("BlocCopyPage");
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* title = new vcl::Label("Копирование данных блоками ", this);
  layout->addWidget(title, 0, 0, 1, 3);
  // One group of three fields (first, last inclusive, target) and its button.
  struct Field { vcl::SpinEdit** edit; const char* name; const char* before; const char* after; int min, max, value; };
  // Each Field points at the member that receives its spin edit, so one call builds a whole group
  // and fills those members; rows follow list order, the button sits in the row after the last
  // field, and the click is kept as a member-function pointer called on this page.
  auto group = [this, layout](const char* caption, int row, int col, std::initializer_list<Field> fields,
                              const char* button, void (BlocCopyPage::*click)()) {
    auto* box = new QGroupBox(caption, this);
    auto* g = new QGridLayout(box);
    int r = 0;
    for (const Field& f : fields) *f.edit = AddField(g, box, r++, f.name, f.before, f.after, f.min, f.max, f.value);
    auto* b = new vcl::SpeedButton(box);
    b->setObjectName(button);
    SetPicture(b, "blockcopy", {20, 20});
    MakeRaised(b);
    b->setToolTip("Выполнить копирование");
    b->SetOnClick([this, click] { (this->*click)(); });
    g->addWidget(b, r, 0);
    layout->addWidget(box, row, col);
  };
  // The defaults copy channels 1 through 10 to 11 onward; the first field stops at ChannelCount -
  // 1 while last and target may reach ChannelCount.
  group("Каналов текущей Сцены ", 1, 0,
        {{&SpinEditLevelFirst, "SpinEditLevelFirst", " От канала ", "", 1, ChannelCount - 1, 1},
         {&SpinEditLevelLast, "SpinEditLevelLast", "До канала ", "включительно", 1, ChannelCount, 10},
         {&SpinEditLevelFrom, "SpinEditLevelFrom", "Начиная ", "с канала ", 1, ChannelCount, 11}},
        "SpeedButtonLevelBlocCopy", &BlocCopyPage::ButtonLevelBlocCopyClick);
  group("Каналов (все сцены)", 1, 1,
        {{&SpinEditChBeg, "SpinEditChBeg", " От канала ", "", 1, ChannelCount - 1, 1},
         {&SpinEditChFin, "SpinEditChFin", "До канала ", "включительно", 1, ChannelCount, 10},
         {&SpinEditChTo, "SpinEditChTo", "Начиная ", "с канала ", 1, ChannelCount, 11}},
        "SpeedButtonLevelJobScens", &BlocCopyPage::SpeedButtonLevelJobScensClick);
  // Adds a scene range to the channel range with the same 1..10 into 11 defaults; the scene fields
  // run to 255.
  group("Каналов в сценах", 2, 0,
        {{&SpinEditAllScChbeg, "SpinEditAllScChbeg", " От канала ", "", 1, ChannelCount - 1, 1},
         {&SpinEditAllScChFin, "SpinEditAllScChFin", "До канала ", "включительно", 1, ChannelCount, 10},
         {&SpinEditAllScChTo, "SpinEditAllScChTo", "Начиная ", "с канала ", 1, ChannelCount, 11},
         {&SpinEditAllScChbegSc, "SpinEditAllScChbegSc", " От Сцены", "", 1, 255, 1},
         {&SpinEditAllScChFinSc, "SpinEditAllScChFinSc", "До Сцены ", "включительно", 1, 255, 10},
         {&SpinEditAllScChToSc, "SpinEditAllScChToSc", "Начиная ", "с сцены ", 1, 255, 11}},
        "SpeedButtonScenAllCopy", &BlocCopyPage::SpeedButtonScenAllCopyClick);
  // Only the first scene field stops one short, at 254.
  group("Сцен (все каналы)", 2, 1,
        {{&SpinEditScenaFirst, "SpinEditScenaFirst", " От Сцены", "", 1, 254, 1},
         {&SpinEditScenaLast, "SpinEditScenaLast", "До Сцены ", "включительно", 1, 255, 10},
         {&SpinEditScenaFrom, "SpinEditScenaFrom", "Начиная ", "с сцены ", 1, 255, 11}},
        "SpeedButtonScenaBlocCopy", &BlocCopyPage::ButtonScenaBlocCopyClick);
  GroupBoxNameBloc = new QGroupBox("Имен ", this);
  GroupBoxNameBloc->setObjectName("GroupBoxNameBloc");
  auto* grid = new QGridLayout(GroupBoxNameBloc);
  int row = 0;
  // Shares `row` by reference with `check` below, so spin edits, check boxes and the button stack
  // in creation order; an empty hint sets no tool tip, and every check box starts checked across
  // the three columns.
  auto spin = [&](const char* name, const char* before, const char* after, int min, int max, int value,
                  const char* hint) {
    vcl::SpinEdit* e = AddField(grid, GroupBoxNameBloc, row++, name, before, after, min, max, value);
    if (*hint) e->setToolTip(hint);
    return e;
  };
  SpinEditNameFirst = spin("SpinEditNameFirst", " От канала ", "", 1, ChannelCount - 1, 1,
                           "Номер канала от которого начинается копирование ");
  SpinEditNameLast = spin("SpinEditNameLast", "До канала ", "включительно", 1, ChannelCount, 10,
                          "Номер канала до которого продолжается копирование ");
  SpinEditNameFrom = spin("SpinEditNameFrom", "Начиная ", "с канала ", 1, ChannelCount - 1, 11,
                          "Номер канала в который начинается копирование отмеченного блока");
  // Колво приборов is the repeat count of ButtonNameBlocCopyClick (1..8), and Первая цифра is the
  // digit handed to the first copy.
  SpinEditRepeatName = spin("SpinEditRepeatName", "Колво приборов", "", 1, 8, 1, "");
  SpinEditFifsrtDigit = spin("SpinEditFifsrtDigit", "Первая цифра", "", 1, 8, 2, "");
  auto check = [&](const char* name, const char* caption) {
    auto* c = new QCheckBox(caption, GroupBoxNameBloc);
    c->setObjectName(name);
    c->setChecked(true);
    grid->addWidget(c, row++, 0, 1, 3);
    return c;
  };
  CheckBoxNamePlus = check("CheckBoxNamePlus", "+ Namber Name");
  CheckBoxbEGcH = check("CheckBoxbEGcH", "Отмечать первый канал");
  // Связать switches on the rule in KeepFromPastLast; unchecked, nothing keeps the target after
  // Last.
  CheckBoxTogmame = check("CheckBoxTogmame", "Связать");
  SpeedButtonNameBlocCopy = new vcl::SpeedButton(GroupBoxNameBloc);
  SpeedButtonNameBlocCopy->setObjectName("SpeedButtonNameBlocCopy");
  SetPicture(SpeedButtonNameBlocCopy, "blockcopy", {20, 20});
  MakeRaised(SpeedButtonNameBlocCopy);
  SpeedButtonNameBlocCopy->setToolTip("Выполнить копирование");
  grid->addWidget(SpeedButtonNameBlocCopy, row, 0);
  // The name group spans rows 1 and 2 of column 2; the stretch on row 3 keeps all groups packed at
  // the top.
  layout->addWidget(GroupBoxNameBloc, 1, 2, 2, 1);
  layout->setRowStretch(3, 1);

  // The link rule rewrites these fields: it waits until a typed number is finished.
  for (vcl::SpinEdit* e : {SpinEditNameFirst, SpinEditNameLast, SpinEditNameFrom}) e->SetChangeOnFinish(true);
  SpinEditNameFirst->SetOnChange([this] { SpinEditNameFirstChange(); });
  SpinEditNameLast->SetOnChange([this] { SpinEditNameLastChange(); });
  SpinEditNameFrom->SetOnChange([this] { SpinEditNameFromChange(); });
  SpeedButtonNameBlocCopy->SetOnClick([this] { ButtonNameBlocCopyClick(); });
}

// Raises Last to First when it is not above it, e.g. First 15 and Last 10 give Last 15; equal
// values are rewritten unchanged.
void BlocCopyPage::SpinEditNameFirstChange() {
  if (SpinEditNameLast->Value() <= SpinEditNameFirst->Value()) SpinEditNameLast->SetValue(SpinEditNameFirst->Value());
}

// Only while Связать is checked: the target starts right after the source block, e.g. Last 10 and
// From 8 give From 11, so the target block lies wholly past the channels it reads.
void BlocCopyPage::KeepFromPastLast() {
  if (CheckBoxTogmame->isChecked() && SpinEditNameFrom->Value() <= SpinEditNameLast->Value() + 1)
    SpinEditNameFrom->SetValue(SpinEditNameLast->Value() + 1);
}

// The first/last rule runs first, so the target rule measures from the raised Last: First 15, Last
// 10, From 11 ends as Last 15, From 16.
void BlocCopyPage::SpinEditNameLastChange() {
  SpinEditNameFirstChange();
  KeepFromPastLast();
}

void BlocCopyPage::SpinEditNameFromChange() { KeepFromPastLast(); }

// One undo copy covers every repetition. Each pass rereads the fields the previous pass moved on:
// with First 1, Last 10, From 11, digit 2 and three fixtures, the copies start at 11, 21 and 31
// with digits 2, 3 and 4, and the fields end at 41 and 5.
void BlocCopyPage::ButtonNameBlocCopyClick() {
  host_.KeepUndoCopy();
  for (int i = 1; i <= SpinEditRepeatName->Value(); ++i) {
    NameBlock block;
    block.first = SpinEditNameFirst->Value();
    block.last = SpinEditNameLast->Value();
    block.from = SpinEditNameFrom->Value();
    block.digit = SpinEditFifsrtDigit->Value();
    block.numberName = CheckBoxNamePlus->isChecked();
    block.markFirst = CheckBoxbEGcH->isChecked();
    // A refusal stops the loop but keeps the copies already made; NamesChanged is still emitted
    // after it.
    if (!NameBlockCopyOnce(st_, block, i)) {
      vcl::UseDialogs().Warning(window(), " Копирование не выполнено: Максимальное число имен > 256 ! ");
      break;
    }
    // The target moves by the block length, last - first + 1, so the next fixture's names follow
    // directly after this one.
    SpinEditNameFrom->SetValue(block.from + block.last - block.first + 1);
    SpinEditFifsrtDigit->SetValue(block.digit + 1);
  }
  st_.NamesChanged.Emit();
}

namespace {
constexpr char ChannelsRefused[] = " Копирование не выполнено:Максимальное число каналов > 256 ! ";
constexpr char ScenesRefused[] = " Копирование не выполнено:Максимальное число сцен > 256 ! ";
}  // namespace

void BlocCopyPage::BlockCopy(const std::function<bool()>& copy, const char* warning) {
  host_.KeepUndoCopy();  // also when the copy is then refused
  if (!copy()) vcl::UseDialogs().Warning(window(), warning);
}

void BlocCopyPage::ButtonLevelBlocCopyClick() {
  BlockCopy([this] {
    // The scene passed is the value of the state's cell HdrCurScenePos; the copy stays inside that
    // one scene.
    return ChannelBlockCopy(st_.ShowMemory(), st_.Cell(HdrCurScenePos), SpinEditLevelFirst->Value(),
                            SpinEditLevelLast->Value(), SpinEditLevelFrom->Value());
  }, ChannelsRefused);
}

void BlocCopyPage::SpeedButtonLevelJobScensClick() {
  BlockCopy([this] {
    return ChannelBlockCopyAllScenes(st_.ShowMemory(), SpinEditChBeg->Value(), SpinEditChFin->Value(),
                                     SpinEditChTo->Value());
  }, ChannelsRefused);
}

// Not routed through BlockCopy: the refusal says which range was too large, and the warning,
// channels or scenes, is chosen from it.
void BlocCopyPage::SpeedButtonScenAllCopyClick() {
  host_.KeepUndoCopy();
  const BlockRefusal refusal = ChannelsInScenesCopy(
      st_.ShowMemory(), SpinEditAllScChbeg->Value(), SpinEditAllScChFin->Value(), SpinEditAllScChTo->Value(),
      SpinEditAllScChbegSc->Value(), SpinEditAllScChFinSc->Value(), SpinEditAllScChToSc->Value());
  if (refusal != BlockRefusal::None)
    vcl::UseDialogs().Warning(window(), refusal == BlockRefusal::Channels ? ChannelsRefused : ScenesRefused);
}

// SceneBlockCopy reports a BlockRefusal; any value other than None counts as refused and shows the
// scenes warning.
void BlocCopyPage::ButtonScenaBlocCopyClick() {
  BlockCopy([this] {
    return SceneBlockCopy(st_.ShowMemory(), SpinEditScenaFirst->Value(), SpinEditScenaLast->Value(),
                          SpinEditScenaFrom->Value()) == BlockRefusal::None;
  }, ScenesRefused);
  host_.Refresh();  // the copy may grow the show: the scene bar and labels follow
}

}  // namespace orvi
