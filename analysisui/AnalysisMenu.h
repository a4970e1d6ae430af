#pragma once

#include "analysisui/MainWindowLink.h"

class QAction;
class QMenu;
class QWidget;

namespace chua {

class CompareWindow;
class DiagramWindow;
class PlaneWindow;
class SectionWindow;

// The analysis windows of a main window, each made when its menu item is first chosen and
// kept (with its settings) until the main window goes.
class AnalysisWindows {
 public:
  // Appends the items to `menu`; the windows belong to `owner`.
  AnalysisWindows(QMenu* menu, QWidget* owner, MainWindowLink link);

  CompareWindow* Compare();
  SectionWindow* Section();
  DiagramWindow* Diagram();
  PlaneWindow* Plane();

  QAction* compareAction;
  QAction* sectionAction;
  QAction* diagramAction;
  QAction* planeAction;

 private:
  QWidget* owner_;
  MainWindowLink link_;
  CompareWindow* compare_ = nullptr;
  SectionWindow* section_ = nullptr;
  DiagramWindow* diagram_ = nullptr;
  PlaneWindow* plane_ = nullptr;
};

}  // namespace chua
