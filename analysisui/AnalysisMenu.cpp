/*
 * Builds the analysis menu from one table of window kinds and makes a window only when it is asked
 * for. A kind is known by its index in that table, which the menu connections, `windows_` and the
 * session loops share. Menu choices, lookups by item name and restored sessions all go through
 * WindowOfKind, so a kind has at most one window here.
 */
#include "analysisui/AnalysisMenu.h"

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <utility>

#include "analysisui/AnalysisTexts.h"
#include "analysisui/CompareWindow.h"
#include "analysisui/DiagramWindow.h"
#include "analysisui/ExploreWindow.h"
#include "analysisui/OrbitWindow.h"
#include "analysisui/PlaneWindow.h"
#include "analysisui/SectionWindow.h"
#include "controls/Language.h"
#include "io/SessionFile.h"

namespace chua {

namespace {

namespace text = analysistext;

template <class W>
AnalysisWindow* Make(MainWindowLink link, QWidget* owner) {
  return new W(std::move(link), owner);
}

// The rows hold the addresses of the texts and not the texts, so filling the table reads no
// QString that may not be constructed yet.
const AnalysisWindowKind kKinds[] = {
    {"compareAction", &text::kMenuCompare, &Make<CompareWindow>, "compare"},
    {"sectionAction", &text::kMenuSection, &Make<SectionWindow>, "section"},
    {"diagramAction", &text::kMenuDiagram, &Make<DiagramWindow>, "diagram"},
    {"planeAction", &text::kMenuPlane, &Make<PlaneWindow>, "plane"},
    {"orbitAction", &text::kMenuOrbit, &Make<OrbitWindow>, "orbit"},
    {"exploreAction", &text::kMenuExplore, &Make<ExploreWindow>, "explore"},
};

}  // namespace

std::span<const AnalysisWindowKind> AnalysisWindowKinds() { return kKinds; }

AnalysisWindows::AnalysisWindows(QMenu* menu, QWidget* owner, MainWindowLink link)
    : owner_(owner), link_(std::move(link)), windows_(std::size(kKinds), nullptr) {
  for (std::size_t kind = 0; kind < std::size(kKinds); ++kind) {
    QAction* item = SetText(menu->addAction(QString()), *kKinds[kind].menuText);
    item->setObjectName(QString::fromLatin1(kKinds[kind].item));
    // The lambda holds `this`, while the connection lasts as long as `item` and `owner` do: this
    // object must stay alive and at its address while the menu can be used.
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
  // The link is passed by value, so `link_` stays usable for the kinds made later.
  if (!windows_[kind]) windows_[kind] = kKinds[kind].make(link_, owner_);
  return windows_[kind];
}

std::vector<WindowSession> AnalysisWindows::OpenSessions() const {
  std::vector<WindowSession> sessions;
  for (std::size_t kind = 0; kind < std::size(kKinds); ++kind) {
    // A window that was made but is now hidden counts as not open, just like one never made.
    if (!windows_[kind] || !windows_[kind]->isVisible()) continue;
    WindowSession session{kKinds[kind].session, {}};
    session.Set("open", "yes");
    windows_[kind]->SaveSettings(session);
    sessions.push_back(std::move(session));
  }
  return sessions;
}

void AnalysisWindows::Reopen(const std::vector<WindowSession>& sessions) {
  // The loop runs over the kinds, not the sessions: a session whose name no row has is ignored,
  // and the first of two with the same name is used.
  for (std::size_t kind = 0; kind < std::size(kKinds); ++kind) {
    const auto session = std::find_if(sessions.begin(), sessions.end(), [&](const auto& s) {
      return s.name == kKinds[kind].session;
    });
    if (session == sessions.end()) {
      if (windows_[kind]) windows_[kind]->close();
      continue;
    }
    AnalysisWindow* window = WindowOfKind(kind);
    // The settings go in before Open, so the window opens with the session's values and not its
    // earlier ones.
    window->ApplySettings(*session);
    window->Open();
  }
}

}  // namespace chua
