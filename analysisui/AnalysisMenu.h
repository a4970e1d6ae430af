#pragma once

#include <QString>

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "analysisui/MainWindowLink.h"

class QMenu;
class QWidget;

namespace chua {

class AnalysisWindow;
struct WindowSession;

// One kind of analysis window: its item in the menu "Análise" and how its window is made (the
// window gives itself its title). A new window is one row of AnalysisWindowKinds and its file.
struct AnalysisWindowKind {
  const char* item;  // the menu item's object name
  const QString* menuText;
  AnalysisWindow* (*make)(MainWindowLink link, QWidget* owner);
  const char* session;  // the window's name in a session file
};

// The kinds in the order of their menu items.
std::span<const AnalysisWindowKind> AnalysisWindowKinds();

// The analysis windows of a main window, each made when its menu item is first chosen and
// kept (with its settings) until the main window goes.
class AnalysisWindows {
 public:
  // Appends an item per kind to `menu`; the windows belong to `owner`.
  AnalysisWindows(QMenu* menu, QWidget* owner, MainWindowLink link);

  // The window of the kind whose menu item is named `item`, made now if it does not exist
  // yet; null when no kind has that item or its window is not a W.
  template <class W = AnalysisWindow>
  W* Window(std::string_view item) {
    return qobject_cast<W*>(WindowOfItem(item));
  }

  // The windows now shown, with their settings, in menu order.
  std::vector<WindowSession> OpenSessions() const;
  // Shows each window of `sessions` with its settings and computes it afresh; the windows the
  // sessions do not name are closed.
  void Reopen(const std::vector<WindowSession>& sessions);

 private:
  AnalysisWindow* WindowOfItem(std::string_view item);
  AnalysisWindow* WindowOfKind(std::size_t kind);

  QWidget* owner_;
  MainWindowLink link_;
  std::vector<AnalysisWindow*> windows_;  // one per kind, null until made
};

}  // namespace chua
