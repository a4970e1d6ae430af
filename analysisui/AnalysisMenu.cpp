#include "analysisui/AnalysisMenu.h"

#include <QAction>
#include <QMenu>

#include <utility>

#include "analysisui/AnalysisTexts.h"
#include "analysisui/CompareWindow.h"
#include "analysisui/DiagramWindow.h"
#include "analysisui/OrbitWindow.h"
#include "analysisui/PlaneWindow.h"
#include "analysisui/SectionWindow.h"

namespace chua {

namespace {

namespace text = analysistext;

template <class W>
AnalysisWindow* Make(MainWindowLink link, QWidget* owner) {
  return new W(std::move(link), owner);
}

const AnalysisWindowKind kKinds[] = {
    {"compareAction", &text::kMenuCompare, &Make<CompareWindow>},
    {"sectionAction", &text::kMenuSection, &Make<SectionWindow>},
    {"diagramAction", &text::kMenuDiagram, &Make<DiagramWindow>},
    {"planeAction", &text::kMenuPlane, &Make<PlaneWindow>},
    {"orbitAction", &text::kMenuOrbit, &Make<OrbitWindow>},
};

}  // namespace

std::span<const AnalysisWindowKind> AnalysisWindowKinds() { return kKinds; }

AnalysisWindows::AnalysisWindows(QMenu* menu, QWidget* owner, MainWindowLink link)
    : owner_(owner), link_(std::move(link)), windows_(std::size(kKinds), nullptr) {
  for (std::size_t kind = 0; kind < std::size(kKinds); ++kind) {
    QAction* item = menu->addAction(*kKinds[kind].menuText);
    item->setObjectName(QString::fromLatin1(kKinds[kind].item));
    QObject::connect(item, &QAction::triggered, owner,
                     [this, kind] { WindowOfKind(kind)->Open(); });
  }
}

AnalysisWindow* AnalysisWindows::WindowOfItem(std::string_view item) {
  for (std::size_t kind = 0; kind < std::size(kKinds); ++kind)
    if (kKinds[kind].item == item) return WindowOfKind(kind);
  return nullptr;
}

AnalysisWindow* AnalysisWindows::WindowOfKind(std::size_t kind) {
  if (!windows_[kind]) windows_[kind] = kKinds[kind].make(link_, owner_);
  return windows_[kind];
}

}  // namespace chua
