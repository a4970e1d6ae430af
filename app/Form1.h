#pragma once

#include <QColor>
#include <QImage>
#include <QMainWindow>
#include <QString>

#include <array>
#include <functional>
#include <memory>

#include "model/CircuitParams.h"
#include "model/Params.h"
#include "render/TraceInputs.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QColorDialog;
class QDialog;
class QFileDialog;
class QGroupBox;
class QLabel;
class QMenu;
class QMessageBox;
class QPushButton;
class TForm2;
class TForm3;
class TNEdit;

namespace chua {
class AnalysisWindows;
class CircuitWindow;
class ExactWindow;
class PaintBox;
}  // namespace chua

// The main window, "Simulador do Circuito não-autônomo de Chua": the fifteen fields of the
// circuit and run values, the axis choices, the listing switch, the trace colour, the diode
// preview and the file menu. The plot windows read its controls when they compute a trace.
class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // The windows that the simulate buttons open; installs this window as their inputs.
  void AttachPlotWindows(TForm2* form2, TForm3* form3);
  // The window that "Análise → Solução exata" opens; installs this window as its inputs.
  void AttachExactWindow(chua::ExactWindow* window);

  // The field that shows and edits a value.
  TNEdit* Field(chua::Param param) const;
  // The fields' validated values (panel_real), as a run or the preview reads them now.
  chua::CircuitParams ReadCircuitParams() const;
  // The item chosen on RGX (horizontal axis) and on RGY (vertical axis).
  chua::PlotVariable XVariable() const;
  chua::PlotVariable YVariable() const;
  // The colour of the next fresh trace; white until the user picks another.
  QColor TraceColour() const { return traceColour; }
  // Everything a plot window reads from this window for a fresh trace.
  chua::TraceInputs ReadTraceInputs() const;

  void Button1Click();
  void Button2Click();
  void BcorClick();

  // The circuit file commands and the diode preview; bound to the menu items, to the paint
  // of PBdiodo and to the exit of NER, NEm1, NEm2, NEE1, NEvmax, NEimax, NEF and NEw.
  void Ler1Click();
  void Salvar2Click();
  void PBdiodoPaint();
  // How Ler1Click and Salvar2Click run OD1 and SD1: modally, true when the user confirmed a
  // file. Tests replace it to answer the dialog without blocking.
  std::function<bool(QFileDialog* dialog)> runFileDialog = ExecFileDialog;

  // "Ajuda → Equações e métodos": the equations, the values' meanings and units, the methods
  // and the analysis words, in a window of its own that stays open beside this one.
  void ShowEquations();
  QDialog* equations() const { return equationsDialog; }

  // "Ajuda → Sobre": the version, what the program is and its licence, in a message box.
  void ShowAbout();
  // How ShowAbout runs its box: modally. Tests replace it to read the box without blocking.
  std::function<void(QMessageBox* box)> runAboutBox = ExecAboutBox;

  // "Arquivos → Salvar sessão…" and "Abrir sessão…": the fifteen values and the analysis
  // windows now open with their settings, in a session file (io/SessionFile.h); opening one
  // sets the fields and reopens its windows, computing them afresh. Through SDsessao and
  // ODsessao, run by runFileDialog.
  void SaveSessionClick();
  void OpenSessionClick();
  // Opens the session file `path`; throws SessionError or FileError.
  void OpenSession(const QString& path);
  // "Arquivos → Recentes": the circuit files and sessions last read or saved, newest first
  // (at most kRecentCount), remembered in the program's settings.
  static constexpr int kRecentCount = 8;
  QMenu* recentFiles() const { return recentMenu; }

  // "Arquivos → Exemplos": one item per example circuit shipped with the program, by its
  // title and what it shows (kExampleTitles; its file name when it has none), its object name
  // the file's name; choosing one reads that file as Ler1Click reads the file it is given.
  void ReadExample(const QString& path);
  // The example circuits found in `folder`, in name order, as the submenu lists them.
  void ListExamples(const QString& folder);
  // "Análise", after "Arquivos": first "Solução exata", which opens the exact solution's
  // window with a fresh trace as Button1Click does for the Euler window; then the analysis
  // windows, which read this window's values when they start.
  void ExactClick();
  // "Análise → Circuito", the menu's last item: the pieces' eigenvalues and equilibria for
  // this window's values, kept up to date as a field is left or a file read.
  void CircuitClick();
  chua::CircuitWindow* circuit() const { return circuitWindow; }
  // The fields and their labels, in screen coordinates: what other windows open clear of.
  QRect FieldsArea() const;
  // The windows of the menu's other items.
  chua::AnalysisWindows& analysisWindows() { return *analysis; }

 protected:
  // The client area's resizes, which widen the fields (PlaceFields).
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  static QFileDialog* NewCircuitFileDialog(TForm1* owner, const char* name, bool save);
  static bool ExecFileDialog(QFileDialog* dialog);
  static void ExecAboutBox(QMessageBox* box);

  // The controls and menus. Each one's object name is its field's name, by which the tests
  // find it.
  TNEdit* NEL;
  TNEdit* NEC;
  TNEdit* NER;
  TNEdit* NEm1;
  TNEdit* NEm2;
  TNEdit* NEE1;
  TNEdit* NEF;
  TNEdit* NEiL0;
  TNEdit* NEvC0;
  TNEdit* NEw;
  TNEdit* NEvmax;
  TNEdit* NEimax;
  TNEdit* NEciclos;
  TNEdit* NEpontos;
  TNEdit* NEpct;

  QPushButton* Button1;
  QPushButton* Button2;
  QPushButton* Bcor;
  QGroupBox* RGX;
  QGroupBox* RGY;
  QButtonGroup* RGXItems;
  QButtonGroup* RGYItems;
  QCheckBox* CBlista;
  chua::PaintBox* PBdiodo;
  QLabel* Image1;
  QColorDialog* ColorDialog1;

  QMenu* Salvar1;
  QAction* Ler1;
  QAction* Salvar2;
  QMenu* examplesMenu;
  QAction* openSessionAction;
  QAction* saveSessionAction;
  QMenu* recentMenu;
  QMenu* analysisMenu;
  QAction* exactAction;
  QAction* circuitAction;
  chua::CircuitWindow* circuitWindow = nullptr;
  void RefreshCircuit();
  std::unique_ptr<chua::AnalysisWindows> analysis;
  QMenu* helpMenu;
  QAction* equationsAction;
  QAction* aboutAction;
  // "Ajuda → Idioma": Português (the first language) or English, remembered in the settings.
  QMenu* languageMenu;
  void ChooseLanguageClick(const QString& code);
  QDialog* equationsDialog = nullptr;

  // Each remembers its own last file; created with the window, before its constructor's body.
  QFileDialog* OD1 = NewCircuitFileDialog(this, "OD1", false);
  QFileDialog* SD1 = NewCircuitFileDialog(this, "SD1", true);
  QFileDialog* ODsessao = nullptr;
  QFileDialog* SDsessao = nullptr;
  // Puts `path` first in the recent files (`session`: a session file) and lists them again.
  void Remember(const QString& path, bool session);
  void ListRecent();

  // The fields' table: which field shows which value, its label and place.
  struct FieldRow;
  static const std::array<FieldRow, 15> kFields;

  void CreateFields(QWidget* client);
  // The fields at their designed places, widened when the client area is wider than designed:
  // each column of fields by half the extra width, the schematic and its notes moved right.
  void PlaceFields(int clientWidth);
  void CreateCommands(QWidget* client);
  void CreatePictures(QWidget* client);
  void CreateMenu();
  // Reads the circuit file `name` into the ten fields, as "Ler" does; throws FileError.
  void ReadCircuitInto(const QString& name);
  void CreateAnalysisMenu();
  void CreateHelpMenu();
  void SetTabOrder();
  void ConnectEvents();

  TForm2* form2 = nullptr;
  TForm3* form3 = nullptr;
  chua::ExactWindow* exactWindow = nullptr;
  QColor traceColour;

  // The diode preview's picture, which every paint of PBdiodo shows. It is drawn afresh by a
  // field's exit, and by the next paint when stale (at first, after a file read, on resize).
  void DrawDiodePicture();
  QImage diodoPicture;
  bool diodoStale = true;
};
