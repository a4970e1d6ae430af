/*
 * Builds the main window and runs its commands: value fields, axis choices, diode preview, menus,
 * and circuit and session files. The table kFields ties each value to its field, label and place,
 * and construction, layout and reading all walk through it. Commands collect the values from the
 * fields each time they need them, so the fields hold the current circuit. Loading a file sets the
 * fields, marks the preview stale and refreshes the circuit window. The plot windows are attached
 * after construction and fetch their inputs through callbacks.
 */
#include "app/Form1.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QSettings>

#include <algorithm>
#include <array>
#include <string>
#include <tuple>

#include "analysisui/AnalysisMenu.h"
#include "analysisui/AnalysisTexts.h"
#include "analysisui/CircuitWindow.h"
#include "analysisui/SettingFields.h"
#include "app/DataFolder.h"
#include "app/Translation.h"
#include "app/Form1Texts.h"
#include "app/HelpTexts.h"
#include "app/HelpTips.h"
#include "app/Schematic.h"
#include "controls/ErrorReporter.h"
#include "controls/HandlerGuard.h"
#include "controls/Language.h"
#include "controls/NEdit.h"
#include "controls/ProgramSettings.h"
#include "io/CircuitFile.h"
#include "io/SessionFile.h"
#include "model/Params.h"
#include "model/Version.h"
#include "plot/PaintBox.h"
#include "plot/PlotWindows.h"
#include "render/Canvas.h"
#include "render/DiodePreview.h"

namespace text = chua::form1text;
namespace help = chua::helptext;

namespace {

// The client area at the designed size; with the menu bar the outer window is about 473 × 513.
constexpr QSize kClientSize(465, 467);
constexpr QPoint kWindowPosition(43, 46);

// Sizes at the designed window size; PlaceFields only adds to the widths.
constexpr int kFieldHeight = 21;
constexpr int kWideField = 121;
constexpr int kNarrowField = 65;

}  // namespace

namespace {

// The recent files in the settings: "c:PATH" for a circuit file, "s:PATH" for a session.
const QString kRecentKey = QStringLiteral("recentes");
// Both marks must stay two characters long, because ListRecent cuts them off with mid(2).
const QString kCircuitMark = QStringLiteral("c:");
const QString kSessionMark = QStringLiteral("s:");

// Opening accepts only an existing file, while saving accepts a new name too. The default suffix
// is added to a typed name that has none, so "a" becomes "a.sessao".
QFileDialog* NewSessionFileDialog(QWidget* owner, const char* name, bool save) {
  auto* dialog = new QFileDialog(owner);
  dialog->setObjectName(QString::fromLatin1(name));
  dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog->setNameFilter(chua::Tr(text::kSessionFileFilter));
  dialog->setDefaultSuffix(QStringLiteral("sessao"));
  dialog->selectFile(text::kSessionFileName);
  return dialog;
}

}  // namespace

// One numeric field of the window with its label; it shows and edits the value `param`.
struct TForm1::FieldRow {
  // A member pointer, so that one constant table serves to fill, place and read the fields of a
  // window.
  TNEdit* TForm1::*field;
  chua::Param param;
  const char* name;
  // The label's object name, by which PlaceFields and FieldsArea find the label again.
  const char* labelName;
  // An address that is followed only when the window is built, so filling this table does not
  // depend on the texts being constructed first.
  const QString* labelText;
  // Places at the designed client size; PlaceFields starts from them at each resize.
  QPoint label;
  QRect rect;
  const QString* hint;  // null: no hint
  const QString* help;  // the meaning and unit, shown as the tooltip after the hint
};

// clang-format off
const std::array<TForm1::FieldRow, 15> TForm1::kFields{{
    {&TForm1::NEL, chua::Param::L, "NEL", "Label1", &text::kLabelL, {16, 24},
     {40, 16, kWideField, kFieldHeight}, nullptr, &help::kFieldL},
    {&TForm1::NEC, chua::Param::C, "NEC", "Label2", &text::kLabelC, {16, 48},
     {40, 40, kWideField, kFieldHeight}, nullptr, &help::kFieldC},
    {&TForm1::NER, chua::Param::R, "NER", "Label4", &text::kLabelR, {16, 72},
     {40, 64, kWideField, kFieldHeight}, nullptr, &help::kFieldR},
    {&TForm1::NEm1, chua::Param::m1, "NEm1", "Label5", &text::kLabelM1, {16, 96},
     {40, 88, kWideField, kFieldHeight}, nullptr, &help::kFieldM1},
    {&TForm1::NEm2, chua::Param::m2, "NEm2", "Label6", &text::kLabelM2, {16, 120},
     {40, 112, kWideField, kFieldHeight}, nullptr, &help::kFieldM2},
    {&TForm1::NEE1, chua::Param::E1, "NEE1", "Label7", &text::kLabelE1, {16, 144},
     {40, 136, kWideField, kFieldHeight}, nullptr, &help::kFieldE1},
    {&TForm1::NEF, chua::Param::F, "NEF", "Label3", &text::kLabelF, {16, 168},
     {40, 160, kWideField, kFieldHeight}, nullptr, &help::kFieldF},
    {&TForm1::NEiL0, chua::Param::iL0, "NEiL0", "Label12", &text::kLabelIL0, {184, 24},
     {232, 16, kWideField, kFieldHeight}, nullptr, &help::kFieldIL0},
    {&TForm1::NEvC0, chua::Param::vC0, "NEvC0", "Label13", &text::kLabelVC0, {184, 48},
     {232, 40, kWideField, kFieldHeight}, nullptr, &help::kFieldVC0},
    {&TForm1::NEw, chua::Param::w, "NEw", "Label14", &text::kLabelW, {184, 72},
     {232, 64, kWideField, kFieldHeight}, nullptr, &help::kFieldW},
    {&TForm1::NEvmax, chua::Param::vmax, "NEvmax", "Label8", &text::kLabelVmax, {184, 96},
     {232, 88, kWideField, kFieldHeight}, nullptr, &help::kFieldVmax},
    {&TForm1::NEimax, chua::Param::imax, "NEimax", "Label9", &text::kLabelImax, {184, 120},
     {232, 112, kWideField, kFieldHeight}, nullptr, &help::kFieldImax},
    {&TForm1::NEciclos, chua::Param::ciclos, "NEciclos", "Label10", &text::kLabelCiclos, {184, 144},
     {232, 136, kWideField, kFieldHeight}, nullptr, &help::kFieldCiclos},
    {&TForm1::NEpontos, chua::Param::pontos, "NEpontos", "Label11", &text::kLabelPontos, {168, 168},
     {288, 160, kNarrowField, kFieldHeight}, &text::kHintPoints, &help::kFieldPontos},
    {&TForm1::NEpct, chua::Param::pct, "NEpct", "Label18", &text::kLabelPct, {168, 192},
     {288, 184, kNarrowField, kFieldHeight}, &text::kHintPoints, &help::kFieldPct},
}};
// clang-format on

namespace {

// The four explanatory labels below the schematic.
struct NoteRow {
  // The object name, by which PlaceFields finds the note to move it.
  const char* name;
  const QString* text;
  int top;
};
const std::array<NoteRow, 4> kNotes{{
    {"Label15", &text::kExplainM1, 72},
    {"Label16", &text::kExplainM2, 88},
    {"Label17", &text::kExplainE1, 104},
    {"Label19", &text::kExplainVin, 120},
}};
constexpr int kNotesLeft = 360;
constexpr int kSchematicLeft = 360;
// Labels at x 16 belong to the first column, those at 168 and 184 to the second.
constexpr int kSecondColumn = 168;

QLabel* NewLabel(QWidget* client, const char* name, const QString& text, QPoint topLeft) {
  auto* label = new QLabel(text, client);
  label->setObjectName(QString::fromLatin1(name));
  label->move(topLeft);
  // No layout sizes these labels, so each takes the size of its text here.
  label->adjustSize();
  return label;
}

QPushButton* NewButton(QWidget* client, const char* name, const QString& caption, QRect rect,
                       const QString& hint) {
  auto* button = new QPushButton(caption, client);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(rect);
  button->setToolTip(hint);
  button->setAutoDefault(false);
  return button;
}

// A one-column radio group whose items are the plotted quantities, numbered as PlotVariable.
QGroupBox* NewAxisGroup(QWidget* client, const char* name, const QString& caption, QRect rect,
                        int checkedItem, QButtonGroup*& items) {
  auto* group = new QGroupBox(caption, client);
  group->setObjectName(QString::fromLatin1(name));
  group->setGeometry(rect);
  // Owned by the group box; the caller receives the pointer through `items`.
  items = new QButtonGroup(group);
  items->setObjectName(QString::fromLatin1(name) + QStringLiteral("Items"));
  // The items share the area below the caption evenly, as rows of one column.
  constexpr int kIndent = 5;
  const QRect area = group->contentsRect();
  // Integer division: an area 70 pixels high gives rows of 17 and leaves 2 pixels free at the
  // bottom.
  const int itemHeight = area.height() / 4;
  for (int item = 0; item < 4; ++item) {
    auto* radio = new QRadioButton(text::kItems[item], group);
    radio->setGeometry(area.left() + kIndent, area.top() + item * itemHeight,
                       area.width() - kIndent, itemHeight);
    // The id is cast straight to a PlotVariable in CheckedVariable, so text::kItems must keep the
    // order of that enumeration.
    items->addButton(radio, item);
  }
  // `checkedItem` must be 0 to 3, as button() returns null for an id that was not added.
  items->button(checkedItem)->setChecked(true);
  return group;
}

chua::PlotVariable CheckedVariable(const QButtonGroup* items) {
  const int item = items->checkedId();
  // checkedId() is -1 while no item is checked; the choice then falls back to tempo.
  return item < 0 ? chua::PlotVariable::tempo : static_cast<chua::PlotVariable>(item);
}

QString CheckedText(const QButtonGroup* items) {
  const QAbstractButton* button = items->checkedButton();
  return button ? button->text() : QString();
}

}  // namespace

// The order of the steps matters: SetTabOrder and ConnectEvents use the widgets that the Create
// methods make, and the resize filter goes in last because PlaceFields reaches for the fields and
// the schematic.
TForm1::TForm1(QWidget* parent) : QMainWindow(parent), traceColour(Qt::white) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(text::kCaption);
  setFont(chua::WindowFont());

  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("Form1Client"));
  setCentralWidget(client);

  // The language chosen last, before any text is shown.
  chua::UseLanguage(chua::ChosenLanguage());
  CreateMenu();
  CreateAnalysisMenu();
  CreateFields(client);
  CreateCommands(client);
  CreatePictures(client);
  SetTabOrder();
  ConnectEvents();

  // The designed size is that of the client area alone, so the menu bar's height is added to it.
  resize(kClientSize.width(), kClientSize.height() + menuBar()->sizeHint().height());
  move(kWindowPosition);
  CreateHelpMenu();
  client->installEventFilter(this);
}

// Watches the central widget rather than the window, because the fields are placed by the client's
// width. The event is passed on in either case, so the widget still handles its own resize.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == centralWidget() && event->type() == QEvent::Resize)
    PlaceFields(static_cast<QResizeEvent*>(event)->size().width());
  return QMainWindow::eventFilter(watched, event);
}

// Shares the width beyond the designed 465 pixels between the two field columns and moves the
// schematic and the notes right by all of it. A client 500 wide has 35 to share: the first column
// grows by 17, the second moves by 17 and grows by 18. In a narrower client everything keeps its
// designed place.
void TForm1::PlaceFields(int clientWidth) {
  const int extra = std::max(clientWidth - kClientSize.width(), 0);
  const int leftGrowth = extra / 2;
  const int rightGrowth = extra - leftGrowth;
  QWidget* client = centralWidget();
  for (const FieldRow& row : kFields) {
    // The second column starts where the labels of iL(0) and of the points per cycle stand.
    const bool second = row.label.x() >= kSecondColumn;
    // Taken from the table and not from the field's present geometry, so that repeated resizes do
    // not add up.
    QRect rect = row.rect;
    QPoint label = row.label;
    if (second) {
      rect.translate(leftGrowth, 0);
      label.rx() += leftGrowth;
    }
    rect.setWidth(rect.width() + (second ? rightGrowth : leftGrowth));
    (this->*row.field)->setGeometry(rect);
    if (auto* caption = client->findChild<QLabel*>(QString::fromLatin1(row.labelName)))
      caption->move(label);
  }
  Image1->move(kSchematicLeft + extra, Image1->y());
  for (const NoteRow& note : kNotes)
    if (auto* caption = client->findChild<QLabel*>(QString::fromLatin1(note.name)))
      caption->move(kNotesLeft + extra, note.top);
}

// Destroying the unique_ptr to AnalysisWindows needs the complete type, which is included above.
TForm1::~TForm1() = default;

void TForm1::CreateFields(QWidget* client) {
  for (const FieldRow& row : kFields) {
    NewLabel(client, row.labelName, *row.labelText, row.label);
    auto* field = new TNEdit(client);
    field->setObjectName(QString::fromLatin1(row.name));
    field->setGeometry(row.rect);
    if (row.hint) field->setToolTip(*row.hint);
    chua::SetHelpTip(field, *row.help);
    // As a window definition applies them: the start-up value, then the kind, which writes
    // the text.
    field->setPanelReal(chua::ValueOf(chua::CircuitParams{}, row.param));
    field->setFieldType(chua::tipo_campo::real_field);
    // Field(), ReadCircuitParams and PlaceFields go through this member, so none of them may run
    // before this loop has ended.
    this->*row.field = field;
  }
}

void TForm1::CreateCommands(QWidget* client) {
  Button1 = NewButton(client, "Button1", text::kButton1, {16, 216, 105, 25}, text::kButton1Hint);
  Button2 = NewButton(client, "Button2", text::kButton2, {16, 248, 105, 25}, QString());
  Bcor = NewButton(client, "Bcor", text::kBcor, {16, 280, 105, 25}, QString());

  // With RGY below, the window starts on a plot of vC against iL.
  RGX = NewAxisGroup(client, "RGX", text::kGroupX, {8, 312, 97, 89},
                     static_cast<int>(chua::PlotVariable::iL), RGXItems);
  RGY = NewAxisGroup(client, "RGY", text::kGroupY, {112, 312, 97, 89},
                     static_cast<int>(chua::PlotVariable::vC), RGYItems);

  CBlista = new QCheckBox(text::kListing, client);
  CBlista->setObjectName(QStringLiteral("CBlista"));
  // Wider than designed when the face needs it: the caption is never cut.
  CBlista->setGeometry(16, 192, std::max(97, CBlista->sizeHint().width()), 17);
  CBlista->setChecked(true);

  // Made once and reused; BcorClick sets its colour before each opening.
  ColorDialog1 = new QColorDialog(traceColour, this);
  ColorDialog1->setObjectName(QStringLiteral("ColorDialog1"));
}

void TForm1::CreatePictures(QWidget* client) {
  PBdiodo = new chua::PaintBox(client);
  PBdiodo->setObjectName(QStringLiteral("PBdiodo"));
  PBdiodo->setGeometry(QRect(QPoint(216, 216), chua::kDiodePreviewSize));
  chua::SetHelpTip(PBdiodo, help::kDiodePreview);

  Image1 = new QLabel(client);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(kSchematicLeft, 16, 97, 49);
  Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Image1->setPixmap(QPixmap::fromImage(chua::CircuitSchematic()));

  for (const NoteRow& note : kNotes)
    NewLabel(client, note.name, *note.text, {kNotesLeft, note.top});
}

void TForm1::CreateMenu() {
  Salvar1 = menuBar()->addMenu(QString());
  chua::SetText(Salvar1->menuAction(), text::kMenuFiles);
  Salvar1->setObjectName(QStringLiteral("Salvar1"));
  Ler1 = chua::SetText(Salvar1->addAction(QString()), text::kMenuRead);
  Ler1->setObjectName(QStringLiteral("Ler1"));
  Salvar2 = chua::SetText(Salvar1->addAction(QString()), text::kMenuSave);
  Salvar2->setObjectName(QStringLiteral("Salvar2"));
  examplesMenu = Salvar1->addMenu(QString());
  chua::SetText(examplesMenu->menuAction(), text::kMenuExamples);
  examplesMenu->setObjectName(QStringLiteral("examplesMenu"));
  // Empty when there is no data folder; ListExamples then leaves the examples menu empty and
  // disabled.
  const QString data = chua::DataFolder();
  ListExamples(data.isEmpty() ? QString() : QDir(data).filePath(QStringLiteral("examples")));
  Salvar1->addSeparator();
  openSessionAction = chua::SetText(Salvar1->addAction(QString()), text::kMenuOpenSession);
  openSessionAction->setObjectName(QStringLiteral("openSessionAction"));
  saveSessionAction = chua::SetText(Salvar1->addAction(QString()), text::kMenuSaveSession);
  saveSessionAction->setObjectName(QStringLiteral("saveSessionAction"));
  recentMenu = Salvar1->addMenu(QString());
  chua::SetText(recentMenu->menuAction(), text::kMenuRecent);
  recentMenu->setObjectName(QStringLiteral("recentMenu"));
  ODsessao = NewSessionFileDialog(this, "ODsessao", false);
  SDsessao = NewSessionFileDialog(this, "SDsessao", true);
  connect(openSessionAction, &QAction::triggered, this, [this] { OpenSessionClick(); });
  connect(saveSessionAction, &QAction::triggered, this, [this] { SaveSessionClick(); });
  // Needs recentMenu, so it comes after the menu has been made.
  ListRecent();
}

// Fills the menu with the *.cha files of `folder`, sorted by file name. A file with an entry in
// text::kExampleTitles shows its title and description, and another one shows its own name.
void TForm1::ListExamples(const QString& folder) {
  examplesMenu->clear();
  // An empty name is kept away from QDir, which would take it as the current directory and list
  // whatever circuit files lie there.
  const QFileInfoList files =
      folder.isEmpty()
          ? QFileInfoList()
          : QDir(folder).entryInfoList({QStringLiteral("*.cha")}, QDir::Files, QDir::Name);
  for (const QFileInfo& file : files) {
    // Drops only the last suffix: "a.b.cha" gives "a.b", which is what the titles are matched
    // against.
    const QString name = file.completeBaseName();
    const auto known = std::find_if(std::begin(text::kExampleTitles), std::end(text::kExampleTitles),
                                    [&](const auto& e) { return name == QLatin1String(e.file); });
    QAction* item = examplesMenu->addAction(
        known == std::end(text::kExampleTitles)
            ? name
            : text::kExampleItem.arg(known->title, known->description));
    item->setObjectName(name);
    if (known != std::end(text::kExampleTitles)) item->setStatusTip(known->description);
    // The path is copied into the handler, because `file` is gone once the loop ends.
    connect(item, &QAction::triggered, this, [this, path = file.filePath()] { ReadExample(path); });
  }
  examplesMenu->setEnabled(!files.isEmpty());
}

void TForm1::CreateAnalysisMenu() {
  analysisMenu = menuBar()->addMenu(QString());
  chua::SetText(analysisMenu->menuAction(), text::kMenuAnalysis);
  analysisMenu->setObjectName(QStringLiteral("analysisMenu"));
  exactAction = chua::SetText(analysisMenu->addAction(QString()), text::kMenuExact);
  exactAction->setObjectName(QStringLiteral("exactAction"));
  // The callbacks through which the analysis windows read and set the main window. This menu is
  // built before CreateFields, so the callbacks that use the fields or the axis groups must not be
  // called until the constructor has made them.
  chua::MainWindowLink link;
  link.readParams = [this] { return ReadCircuitParams(); };
  link.readX = [this] { return XVariable(); };
  link.readY = [this] { return YVariable(); };
  // As if typed: the text goes into the field and the field's own check takes it.
  link.enterValue = [this](chua::Param param, long double value) {
    TNEdit* field = Field(param);
    // The shortest text that reads back as the same value, so entering it as text loses no
    // precision.
    field->setText(chua::ShortestText(value));
    field->setCursorPosition(0);  // the leading digits in sight
    field->ValidateOnExit();
  };
  link.mainFrame = [this] { return frameGeometry(); };
  link.fieldsArea = [this] { return FieldsArea(); };
  analysis = std::make_unique<chua::AnalysisWindows>(analysisMenu, this, std::move(link));
  circuitAction =
      chua::SetText(analysisMenu->addAction(QString()), chua::analysistext::circuit::kMenu);
  circuitAction->setObjectName(QStringLiteral("circuitAction"));
  connect(circuitAction, &QAction::triggered, this, [this] { CircuitClick(); });
}

// The smallest rectangle, in screen coordinates, that holds the value fields and their labels. It
// is worked out at each call, so it follows the window when that is moved or resized.
QRect TForm1::FieldsArea() const {
  // Starts null; uniting a null rectangle with another gives the other, so the point (0, 0) is not
  // drawn into the result.
  QRect area;
  const QWidget* client = centralWidget();
  for (const FieldRow& row : kFields) {
    const QWidget* field = this->*row.field;
    area |= QRect(field->mapToGlobal(QPoint(0, 0)), field->size());
    if (const auto* label = client->findChild<QLabel*>(QString::fromLatin1(row.labelName)))
      area |= QRect(label->mapToGlobal(QPoint(0, 0)), label->size());
  }
  return area;
}

void TForm1::CircuitClick() {
  chua::GuardHandler(this, [this] {
    // Made at the first click and reused afterwards. Until then RefreshCircuit finds no window and
    // does nothing.
    if (!circuitWindow)
      circuitWindow = new chua::CircuitWindow([this] { return ReadCircuitParams(); }, this);
    circuitWindow->Open();
  });
}

void TForm1::RefreshCircuit() {
  if (circuitWindow) circuitWindow->Refresh();
}

// Created after everything else, so that the help menu stays the last of the menu bar.
void TForm1::CreateHelpMenu() {
  helpMenu = menuBar()->addMenu(QString());
  chua::SetText(helpMenu->menuAction(), text::kMenuHelp);
  helpMenu->setObjectName(QStringLiteral("helpMenu"));
  equationsAction = chua::SetText(helpMenu->addAction(QString()), help::kMenuEquations);
  equationsAction->setObjectName(QStringLiteral("equationsAction"));
  connect(equationsAction, &QAction::triggered, this, [this] { ShowEquations(); });
  aboutAction = chua::SetText(helpMenu->addAction(QString()), text::kMenuAbout);
  aboutAction->setObjectName(QStringLiteral("aboutAction"));
  connect(aboutAction, &QAction::triggered, this, [this] { ShowAbout(); });
  languageMenu = helpMenu->addMenu(QString());
  chua::SetText(languageMenu->menuAction(), text::kMenuLanguage);
  languageMenu->setObjectName(QStringLiteral("languageMenu"));
  // An action group is exclusive by default, so checking one language unchecks the other.
  auto* languages = new QActionGroup(languageMenu);
  for (const auto& [code, name, object] :
       {std::tuple{chua::kPortuguese, text::kLanguagePortuguese, "portugueseAction"},
        std::tuple{chua::kEnglish, text::kLanguageEnglish, "englishAction"}}) {
    QAction* item = languageMenu->addAction(name);
    item->setObjectName(QString::fromLatin1(object));
    item->setCheckable(true);
    item->setChecked(code == chua::ChosenLanguage());
    languages->addAction(item);
    // The code is copied into the handler, since the list it refers to does not outlive the loop.
    connect(item, &QAction::triggered, this, [this, code = code] { ChooseLanguageClick(code); });
  }
}

// Stores the choice first and then puts it to use. If that fails, the error is reported and
// Portuguese is both stored and used, and the window's texts are renewed in either case.
void TForm1::ChooseLanguageClick(const QString& code) {
  chua::ChooseLanguage(code);
  if (!chua::UseLanguage(code)) {
    chua::ReportError(text::kNoTranslation, this);
    // Stored as well as used, because the constructor takes the stored language at the next start.
    chua::ChooseLanguage(chua::kPortuguese);
    chua::UseLanguage(chua::kPortuguese);
  }
  chua::Retranslate(this);
}

void TForm1::SetTabOrder() {
  // The designed tab order; a radio group takes the focus on its checked item.
  const std::array<QWidget*, 21> order{NEL,    NEC,      NER,     NEm1,     NEm2, NEE1, NEvmax,
                                       NEimax, NEciclos, Button1, NEpontos, RGX,  RGY,  NEiL0,
                                       NEvC0,  CBlista,  NEpct,   Button2,  Bcor, NEF,  NEw};
  QWidget* previous = nullptr;
  for (QWidget* widget : order) {
    // A radio group is replaced by its four buttons, so the 21 widgets make 27 stops: 19 single
    // ones and 2 groups of 4.
    QList<QWidget*> stops{widget};
    if (widget == RGX || widget == RGY) {
      stops.clear();
      for (QAbstractButton* item : (widget == RGX ? RGXItems : RGYItems)->buttons())
        stops.append(item);
    }
    for (QWidget* stop : stops) {
      // setTabOrder links just one pair, so the chain is built stop by stop; the first stop has no
      // predecessor.
      if (previous) setTabOrder(previous, stop);
      previous = stop;
    }
  }
}

void TForm1::ConnectEvents() {
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(Bcor, &QPushButton::clicked, this, [this] { BcorClick(); });
  connect(Ler1, &QAction::triggered, this, [this] { Ler1Click(); });
  connect(Salvar2, &QAction::triggered, this, [this] { Salvar2Click(); });
  connect(exactAction, &QAction::triggered, this, [this] { ExactClick(); });
  PBdiodo->setPaintHandler([this] { PBdiodoPaint(); });
  // These eight values redraw the preview when their field is left. The loop below covers each
  // field of kFields for the circuit window; for a field in both loops the preview is handled
  // first, as Qt calls handlers in the order of connection.
  for (TNEdit* field : {NER, NEm1, NEm2, NEE1, NEvmax, NEimax, NEF, NEw})
    connect(field, &TNEdit::exited, this, [this] { PBdiodoPaint(); });
  for (const FieldRow& row : kFields)
    connect(this->*row.field, &TNEdit::exited, this, [this] { RefreshCircuit(); });
}

// Both pointers must be valid, as they are used at once. The windows receive a callback rather
// than values, so each call of it reads the fields as they are at that moment.
void TForm1::AttachPlotWindows(TForm2* euler, TForm3* trapezoid) {
  form2 = euler;
  form3 = trapezoid;
  form2->setInputProvider([this] { return ReadTraceInputs(); });
  form3->setInputProvider([this] { return ReadTraceInputs(); });
}

// `param` must have a row in kFields, because the search result is used without a check for the
// end of the table.
TNEdit* TForm1::Field(chua::Param param) const {
  return this->*std::find_if(kFields.begin(), kFields.end(), [param](const FieldRow& row) {
                  return row.param == param;
                })->field;
}

// Starts from the default circuit and overwrites each value that has a row in kFields.
chua::CircuitParams TForm1::ReadCircuitParams() const {
  chua::CircuitParams p;
  for (const FieldRow& row : kFields)
    chua::ValueOf(p, row.param) = (this->*row.field)->panel_real();
  return p;
}

chua::PlotVariable TForm1::XVariable() const { return CheckedVariable(RGXItems); }
chua::PlotVariable TForm1::YVariable() const { return CheckedVariable(RGYItems); }

// Gathers the circuit, the chosen axes with their captions, the colour and the listing choice. The
// result is a copy, so later edits in the window do not alter it.
chua::TraceInputs TForm1::ReadTraceInputs() const {
  chua::TraceInputs inputs;
  inputs.params = ReadCircuitParams();
  inputs.x = XVariable();
  inputs.y = YVariable();
  inputs.xText = CheckedText(RGXItems);
  inputs.yText = CheckedText(RGYItems);
  inputs.colour = traceColour;
  inputs.listing = CBlista->isChecked();
  // The texts as they stand in the fields, in the order of kListedParams, beside the numbers in
  // `params`.
  for (int i = 0; i < chua::kListedFieldCount; ++i)
    inputs.fieldTexts[i] = Field(chua::kListedParams[i].id)->text();
  return inputs;
}

namespace {

// What every command that opens a plot window does: pressed again while the window's run is
// going on, it stops that run; otherwise the window shows a fresh trace of the fields as they
// are now.
void ShowFreshTrace(QWidget* owner, chua::TraceWindow* window) {
  chua::GuardHandler(owner, [window] {
    // When CancelRun() reports that it stopped a run, the press has done its work and the window
    // is left alone. A null window is ignored.
    if (window == nullptr || window->CancelRun()) return;
    // Comes before the update, so that the next paint does not find the earlier trace in the
    // cache.
    window->cache().Invalidate();
    window->update();
    window->show();
    // Showing a window that is already visible does not bring it forward, so it is raised and
    // activated too.
    window->raise();
    window->activateWindow();
  });
}

}  // namespace

void TForm1::Button1Click() { ShowFreshTrace(this, form2); }

void TForm1::Button2Click() { ShowFreshTrace(this, form3); }

// `window` must be valid, as it is used at once.
void TForm1::AttachExactWindow(chua::ExactWindow* window) {
  exactWindow = window;
  exactWindow->setInputProvider([this] { return ReadTraceInputs(); });
  // Passed as callbacks because the main window can be moved or resized after this call.
  exactWindow->setMainWindowPlace([this] { return frameGeometry(); }, [this] { return FieldsArea(); });
}

void TForm1::ExactClick() { ShowFreshTrace(this, exactWindow); }

void TForm1::BcorClick() {
  chua::GuardHandler(this, [this] {
    // Opens on the colour in use, even if an earlier, cancelled choice left another one in the
    // dialog.
    ColorDialog1->setCurrentColor(traceColour);
    // Takes effect through the next ReadTraceInputs; no redraw is asked for here.
    if (ColorDialog1->exec() == QDialog::Accepted) traceColour = ColorDialog1->selectedColor();
  });
}

// The diode preview and the circuit file commands.

namespace {

// The file a confirmed dialog chose, kept as the name it starts from next time.
QString ChosenFile(QFileDialog* dialog) {
  // value(0) gives an empty name when the list is empty, and the callers end their command on
  // that.
  const QString name = dialog->selectedFiles().value(0);
  if (!name.isEmpty()) dialog->selectFile(name);
  return name;
}

// Encodes the name as the file system expects, so that names with accents reach the file
// functions, which take a std::string.
std::string LocalPath(const QString& name) { return QFile::encodeName(name).toStdString(); }

}  // namespace

QFileDialog* TForm1::NewCircuitFileDialog(TForm1* owner, const char* name, bool save) {
  auto* dialog = new QFileDialog(owner);
  dialog->setObjectName(QString::fromLatin1(name));
  dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // The file to be read need not exist: reading it reports "File not found".
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setNameFilter(chua::Tr(text::kCircuitFileFilter));
  dialog->selectFile(text::kCircuitFileName);
  return dialog;
}

// Puts the file at the top of the recent list, stores the list and rebuilds the menu from it. The
// mark is part of the entry, so the same path as a circuit and as a session makes two entries.
void TForm1::Remember(const QString& path, bool session) {
  // The absolute path stays valid when the program is started from another folder, and gives one
  // file reached by different relative names the same entry.
  const QString entry =
      (session ? kSessionMark : kCircuitMark) + QFileInfo(path).absoluteFilePath();
  const std::unique_ptr<QSettings> settings = chua::ProgramSettings();
  QStringList recent = settings->value(kRecentKey).toStringList();
  // Removed before it is put in front, so a file used again moves up instead of appearing twice:
  // A, B, C becomes C, A, B when C is used.
  recent.removeAll(entry);
  recent.prepend(entry);
  while (recent.size() > kRecentCount) recent.removeLast();
  settings->setValue(kRecentKey, recent);
  ListRecent();
}

// Rebuilds the whole menu from the stored list, so the settings are the one source of its items
// and their order.
void TForm1::ListRecent() {
  recentMenu->clear();
  const QStringList recent = chua::ProgramSettings()->value(kRecentKey).toStringList();
  for (const QString& entry : recent) {
    const bool session = entry.startsWith(kSessionMark);
    // An entry with neither mark is left out of the menu; this method does not change the stored
    // list.
    if (!session && !entry.startsWith(kCircuitMark)) continue;
    // Takes off the mark: "s:/tmp/a.sessao" gives "/tmp/a.sessao".
    const QString path = entry.mid(2);
    const QString name = QFileInfo(path).fileName();
    QAction* item = recentMenu->addAction(session ? text::kRecentSession.arg(name) : name);
    item->setToolTip(path);
    item->setData(path);
    // The path and the kind are copied into the handler, because the loop's variables are gone
    // when it runs.
    connect(item, &QAction::triggered, this, [this, path, session] {
      chua::GuardHandler(this, [&] {
        if (session) {
          OpenSession(path);
        } else {
          // OpenSession remembers the path itself, while ReadCircuitInto does not, so this branch
          // does it. If the reading throws, the list keeps its order.
          ReadCircuitInto(path);
          Remember(path, false);
        }
      });
    });
  }
  recentMenu->setEnabled(!recentMenu->isEmpty());
}

void TForm1::SaveSessionClick() {
  chua::GuardHandler(this, [this] {
    // A cancelled dialog ends the command before anything is read or written.
    if (!runFileDialog(SDsessao)) return;
    const QString name = ChosenFile(SDsessao);
    if (name.isEmpty()) return;
    chua::Session session;
    session.circuit = ReadCircuitParams();
    session.windows = analysis->OpenSessions();
    chua::WriteSessionFile(LocalPath(name), session);
    // Reached only when the writing did not throw, so a failed save adds nothing to the recent
    // files.
    Remember(name, true);
  });
}

void TForm1::OpenSessionClick() {
  chua::GuardHandler(this, [this] {
    if (!runFileDialog(ODsessao)) return;
    const QString name = ChosenFile(ODsessao);
    if (name.isEmpty()) return;
    OpenSession(name);
  });
}

void TForm1::OpenSession(const QString& path) {
  // Read and checked whole before anything changes.
  const chua::Session session = chua::ReadSessionFile(LocalPath(path));
  // Each value of kParams must have a row in kFields, which Field() relies on.
  for (const chua::ParamInfo& p : chua::kParams)
    Field(p.id)->setPanelReal(session.circuit.*p.member);
  // The preview and the circuit window are renewed explicitly, so loading does not depend on the
  // fields' exit signals. The flag must be set, or the repaint would show the old picture again.
  diodoStale = true;
  PBdiodo->update();
  RefreshCircuit();
  Remember(path, true);
  // Comes last because the windows read the circuit through the link from the main window's
  // fields, which by now hold the session's values.
  analysis->Reopen(session.windows);
}

// Blocks until the dialog is closed; closing it without accepting gives false.
bool TForm1::ExecFileDialog(QFileDialog* dialog) { return dialog->exec() == QDialog::Accepted; }

void TForm1::ExecAboutBox(QMessageBox* box) { box->exec(); }

void TForm1::ShowEquations() {
  chua::GuardHandler(this, [this] {
    // Built at the first request and kept for the later ones, which just show it again.
    if (!equationsDialog) equationsDialog = chua::NewEquationsDialog(this);
    equationsDialog->show();
    equationsDialog->raise();
    equationsDialog->activateWindow();
  });
}

void TForm1::ShowAbout() {
  chua::GuardHandler([this] {
    // The box lives on the stack, so runAboutBox must be finished with it when it returns.
    QMessageBox box(QMessageBox::NoIcon, text::kAboutTitle,
                    text::kAboutText.arg(QString::fromUtf8(chua::kVersion)), QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("aboutBox"));
    box.setInformativeText(text::kAboutDetails.arg(QString::fromUtf8(chua::kLicence)));
    // As an about box does: the program's own icon, when the desktop provides one.
    if (const QIcon icon = windowIcon(); !icon.isNull()) box.setIconPixmap(icon.pixmap(64, 64));
    runAboutBox(&box);
  });
}

void TForm1::Ler1Click() {
  chua::GuardHandler(this, [this] {
    // A cancelled dialog or an empty name leaves the fields and the recent files as they were.
    if (!runFileDialog(OD1)) return;
    const QString name = ChosenFile(OD1);
    if (name.isEmpty()) return;
    ReadCircuitInto(name);
    // Only a file that was read gets here; an exception from the reading skips this line.
    Remember(name, false);
  });
}

// Does not call Remember, so examples chosen from the menu stay out of the recent files.
void TForm1::ReadExample(const QString& path) {
  chua::GuardHandler(this, [this, &path] { ReadCircuitInto(path); });
}

// Does not catch what the reading throws: its callers run it inside GuardHandler, and a new caller
// must do the same.
void TForm1::ReadCircuitInto(const QString& name) {
  // All ten values are read and checked before any field changes.
  const chua::CircuitFileValues values = chua::ReadCircuitFile(LocalPath(name));
  // values[i] belongs to kCircuitFileOrder[i], so both must keep the same order. A circuit file
  // has no vmax, imax, ciclos, pontos or pct, and those fields keep their values.
  for (std::size_t i = 0; i < values.size(); ++i)
    Field(chua::kCircuitFileOrder[i])->setPanelReal(values[i]);
  // Without the flag the repaint would find a picture of the right size and show the old circuit's
  // preview.
  diodoStale = true;
  PBdiodo->update();
  RefreshCircuit();
}

void TForm1::Salvar2Click() {
  chua::GuardHandler(this, [this] {
    if (!runFileDialog(SD1)) return;
    const QString name = ChosenFile(SD1);
    if (name.isEmpty()) return;
    // Saves the values as the fields give them now; what is not part of a circuit file, such as
    // vmax, is not written.
    chua::WriteCircuitFile(LocalPath(name), chua::CircuitFileValuesOf(ReadCircuitParams()));
    Remember(name, false);
  });
}

// A field's exit draws the picture at once and has it shown; a paint shows the picture,
// drawing it first only when stale, so that uncovering a failed preview reports nothing.
void TForm1::PBdiodoPaint() {
  // A null canvas is taken to mean a call from outside a paint, such as a field's exit.
  QPainter* canvas = PBdiodo->canvas();
  // On a field's exit the canvas is null: the picture is drawn and update() asks for a paint. That
  // paint finds the flag cleared and the size unchanged, and only copies the picture. A resized
  // box also gets a new drawing.
  if (!canvas || diodoStale || diodoPicture.size() != PBdiodo->size()) DrawDiodePicture();
  if (canvas)
    canvas->drawImage(0, 0, diodoPicture);
  else
    PBdiodo->update();
}

void TForm1::DrawDiodePicture() {
  // Cleared before drawing, not after, so that a drawing that fails is not tried and reported
  // again at each paint.
  diodoStale = false;
  // A picture of the right size is drawn over; another size needs a new one. This must come before
  // the painter is opened, as an image must not be replaced while it is being painted on.
  if (diodoPicture.size() != PBdiodo->size()) diodoPicture = chua::NewDiodePicture(PBdiodo->size());
  QPainter painter(&diodoPicture);
  // The fields are read inside the guard too, so an exception from the reading is handled like one
  // from the drawing.
  chua::GuardPaint(
      this, [&] { chua::DrawDiodePreview(painter, ReadCircuitParams(), diodoPicture.size()); });
}
