#include "analysisui/AnalysisMenu.h"

#include <QAction>
#include <QMenu>

#include "analysisui/AnalysisTexts.h"
#include "analysisui/DiagramWindow.h"
#include "analysisui/PlaneWindow.h"

namespace chua {

namespace text = analysistext;

AnalysisWindows::AnalysisWindows(QMenu* menu, QWidget* owner, MainWindowLink link)
    : owner_(owner), link_(std::move(link)) {
  diagramAction = menu->addAction(text::kMenuDiagram);
  diagramAction->setObjectName(QStringLiteral("diagramAction"));
  planeAction = menu->addAction(text::kMenuPlane);
  planeAction->setObjectName(QStringLiteral("planeAction"));
  QObject::connect(diagramAction, &QAction::triggered, owner, [this] { Diagram()->Open(); });
  QObject::connect(planeAction, &QAction::triggered, owner, [this] { Plane()->Open(); });
}

DiagramWindow* AnalysisWindows::Diagram() {
  if (!diagram_) diagram_ = new DiagramWindow(link_, owner_);
  return diagram_;
}

PlaneWindow* AnalysisWindows::Plane() {
  if (!plane_) plane_ = new PlaneWindow(link_, owner_);
  return plane_;
}

}  // namespace chua
