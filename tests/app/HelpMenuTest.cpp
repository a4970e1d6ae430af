/*
 * Opens the Ajuda menu through the real main window and checks its items, the About box's contents
 * and the program's version. The About box is reached by triggering its menu item in two ways: one
 * test puts its own function in runAboutBox, which copies the box into a ShownBox and returns at
 * once, and another leaves the program's own function in place and closes the modal box from a
 * timer. Error messages the program reports are gathered by the fixture and expected to be none.
 */
#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>

#include "model/Version.h"
#include "tests/app/ProgramFixture.h"

namespace chua::test {
namespace {

using HelpMenuTest = ProgramTest;

// What an About box showed when it ran.
struct ShownBox {
  QString title;
  QString text;
  QString details;
  QWidget* parent = nullptr;
  QList<QAbstractButton*> buttons;
};

// The texts are copied while the box exists. The buttons remain pointers, so after the hook has
// returned only their number may be used.
ShownBox Read(QMessageBox* box) {
  return {box->windowTitle(), box->text(), box->informativeText(), box->parentWidget(),
          box->buttons()};
}

const QString kDetails = QStringLiteral(
    "Simulador do circuito não-autônomo de Chua.\n\n"
    "Licença: GPL-3.0-or-later (GNU General Public License, versão 3 ou posterior). Este "
    "programa é software livre: você pode redistribuí-lo e modificá-lo nos termos dessa "
    "licença. Ele é distribuído sem nenhuma garantia.");

TEST_F(HelpMenuTest, MenuBarEndsWithTheHelpMenu) {
  QStringList titles;
  for (const QAction* item : form1().menuBar()->actions()) titles.append(item->text());
  EXPECT_EQ(titles, QStringList({QStringLiteral("Arquivos"), QStringLiteral("Análise"),
                                 QStringLiteral("Ajuda")}));
  auto* help = form1().findChild<QMenu*>(QStringLiteral("helpMenu"));
  ASSERT_NE(help, nullptr);
  // Ties the menu found by its object name to the last item of the bar, so the two lookups cannot
  // be about different menus.
  EXPECT_EQ(form1().menuBar()->actions().back()->menu(), help);
  const QList<QAction*> commands = help->actions();
  // Stops the test on a wrong count, since the indexes below would run past the end of the list.
  ASSERT_EQ(commands.size(), 3);
  EXPECT_EQ(commands[0]->objectName(), QStringLiteral("equationsAction"));
  EXPECT_EQ(commands[0]->text(), QStringLiteral("Equações e métodos"));
  EXPECT_EQ(commands[1]->objectName(), QStringLiteral("aboutAction"));
  EXPECT_EQ(commands[1]->text(), QStringLiteral("Sobre"));
  EXPECT_TRUE(commands[1]->shortcut().isEmpty());
  ASSERT_NE(commands[2]->menu(), nullptr);
  EXPECT_EQ(commands[2]->menu()->objectName(), QStringLiteral("languageMenu"));
  EXPECT_EQ(commands[2]->text(), QStringLiteral("Idioma"));
}

TEST_F(HelpMenuTest, AboutShowsTheVersionWhatTheProgramIsAndItsLicence) {
  QList<ShownBox> shown;
  form1().runAboutBox = [&](QMessageBox* box) { shown.append(Read(box)); };
  Find<QAction>("aboutAction")->trigger();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown[0].title, QStringLiteral("Sobre o Circuito de Chua"));
  EXPECT_EQ(shown[0].text, QStringLiteral("Circuito de Chua ") + QString::fromUtf8(kVersion));
  EXPECT_EQ(shown[0].details, kDetails);
  EXPECT_EQ(shown[0].parent, &form1());
  ASSERT_EQ(shown[0].buttons.size(), 1);
  EXPECT_TRUE(reported.isEmpty());
}

TEST_F(HelpMenuTest, TheVersionIsTheProjectsOwn) {
  EXPECT_STREQ(kVersion, CHUA_PROJECT_VERSION);
  EXPECT_EQ(QApplication::applicationVersion(), QStringLiteral(CHUA_PROJECT_VERSION));
}

// The box as the program runs it: modal, and closed by its single button.
TEST_F(HelpMenuTest, AboutBoxRunsModallyUntilClosed) {
  ShowMainWindow();
  QString modalTitle;
  // Queued before the trigger below, because that call does not return while the box is open: the
  // timer fires inside the box's own event loop.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // No failure is raised here: modalTitle stays empty and the comparison after the trigger
    // fails.
    if (!box) return;
    modalTitle = box->windowTitle();
    box->buttons().front()->click();
  });
  // A safety net, gone with the test: if the box was not found, it is closed all the same.
  QTimer safety;
  safety.setSingleShot(true);
  QObject::connect(&safety, &QTimer::timeout, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  safety.start(5000);
  Find<QAction>("aboutAction")->trigger();
  EXPECT_EQ(modalTitle, QStringLiteral("Sobre o Circuito de Chua"));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_TRUE(reported.isEmpty());
}

}  // namespace
}  // namespace chua::test
