/*
 * Adds four menu items and ties each to an accessor that makes its window on first use and then
 * opens it. Later calls return the stored pointer, so choosing an item again brings back the same
 * window object.
 */
#include "analysisui/AnalysisMenu.h"

#include <QAction>
#include <QMenu>

#include "analysisui/AnalysisTexts.h"
#include "analysisui/CompareWindow.h"
#include "analysisui/DiagramWindow.h"
#include "analysisui/PlaneWindow.h"
#include "analysisui/SectionWindow.h"

namespace chua {

namespace text = analysistext;

AnalysisWindows::AnalysisWindows(QMenu* menu, QWidget* owner, MainWindowLink link)
    : owner_(owner), link_(std::move(link)) {
  compareAction = menu->addAction(text::kMenuCompare);
  compareAction->setObjectName(QStringLiteral("compareAction"));
  sectionAction = menu->addAction(text::kMenuSection);
  sectionAction->setObjectName(QStringLiteral("sectionAction"));
  diagramAction = menu->addAction(text::kMenuDiagram);
  diagramAction->setObjectName(QStringLiteral("diagramAction"));
  planeAction = menu->addAction(text::kMenuPlane);
  planeAction->setObjectName(QStringLiteral("planeAction"));
  // The lambdas hold `this`, so this object must stay at its address while the actions can fire.
  // With `owner` as context, Qt drops the connections when the owner is destroyed.
  QObject::connect(compareAction, &QAction::triggered, owner, [this] { Compare()->Open(); });
  QObject::connect(sectionAction, &QAction::triggered, owner, [this] { Section()->Open(); });
  QObject::connect(diagramAction, &QAction::triggered, owner, [this] { Diagram()->Open(); });
  QObject::connect(planeAction, &QAction::triggered, owner, [this] { Plane()->Open(); });
}

CompareWindow* AnalysisWindows::Compare() {
  // Nothing here deletes the window, since `owner_` does, and the pointer is not cleared if the
  // window is deleted earlier.
  if (!compare_) compare_ = new CompareWindow(link_, owner_);
  return compare_;
}

SectionWindow* AnalysisWindows::Section() {
  if (!section_) section_ = new SectionWindow(link_, owner_);
  return section_;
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
