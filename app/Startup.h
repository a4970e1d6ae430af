#pragma once

#include <memory>

class QApplication;
class QString;
class QTranslator;
class TForm1;
class TForm2;
class TForm3;

namespace chua {

class ExactWindow;

// The application's title: the caption of its task-bar entry and of every error box.
inline constexpr char kApplicationTitle[] = "Circuito de Chua";

// What the program sets before any window exists: the title, and Qt's own texts (dialogs,
// message box buttons) in Brazilian Portuguese whatever the user's language.
void SetUpApplication(QApplication& app);

// Loads Qt's own Brazilian Portuguese texts into `translator`: the copy shipped in the data
// folder's translations/ first, then Qt's installed one. False when neither loads.
bool LoadQtTranslation(QTranslator& translator, const QString& dataFolder);

// The program's windows, which live until it ends. Created in the order Form1, Form2, Form3,
// then the exact solution's window; the plot windows start hidden, and closing the main
// window alone ends the program.
struct ProgramWindows {
  ProgramWindows();
  ~ProgramWindows();
  ProgramWindows(const ProgramWindows&) = delete;
  ProgramWindows& operator=(const ProgramWindows&) = delete;

  std::unique_ptr<TForm1> form1;
  std::unique_ptr<TForm2> form2;
  std::unique_ptr<TForm3> form3;
  std::unique_ptr<ExactWindow> exact;
};

}  // namespace chua
