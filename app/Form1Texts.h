#pragma once

#include <QString>

// Every text the main window shows, in one place.
namespace chua::form1text {

inline const QString kCaption = QStringLiteral("Simulador do Circuito não-autônomo de Chua");

inline const QString kLabelL = QStringLiteral("L");
inline const QString kLabelC = QStringLiteral("C");
inline const QString kLabelR = QStringLiteral("R");
inline const QString kLabelM1 = QStringLiteral("m1");
inline const QString kLabelM2 = QStringLiteral("m2");
inline const QString kLabelE1 = QStringLiteral("E1");
inline const QString kLabelF = QStringLiteral("F");
inline const QString kLabelIL0 = QStringLiteral("iL(0)");
inline const QString kLabelVC0 = QStringLiteral("vC(0)");
inline const QString kLabelW = QStringLiteral("w");
inline const QString kLabelVmax = QStringLiteral("Vmax");
inline const QString kLabelImax = QStringLiteral("Imax");
inline const QString kLabelCiclos = QStringLiteral("Ciclos(~)");
// Each method has its own points count, pontos for Euler and pct for trapezoids, so swapping these
// two captions would mislabel both fields.
inline const QString kLabelPontos = QStringLiteral("Pontos/ciclo p/Euler");
inline const QString kLabelPct = QStringLiteral("Pontos/ciclo p/trapézios");

// The hint of both points-per-cycle fields.
inline const QString kHintPoints = QStringLiteral("Menos de 100 dá erro muito grande");

inline const QString kButton1 = QStringLiteral("Simular (Euler)");
inline const QString kButton1Hint = QStringLiteral("Método explícito de Euler");
inline const QString kButton2 = QStringLiteral("Simular (Trapézios)");
inline const QString kBcor = QStringLiteral("Escolher cor");

inline const QString kGroupX = QStringLiteral("X");
inline const QString kGroupY = QStringLiteral("Y");
// The items of both radio groups, in PlotVariable order.
inline const QString kItems[4] = {QStringLiteral("tempo"), QStringLiteral("iL"),
                                  QStringLiteral("vC"), QStringLiteral("vin")};

inline const QString kListing = QStringLiteral("Listar parâmetros");

// The minus sign matters: with m1 = 0.8, raising v by 0.5 inside the central segment lowers i by
// 0.4.
inline const QString kExplainM1 = QStringLiteral("m1 = -di/dv central");
inline const QString kExplainM2 = QStringLiteral("m2 = -di/dv p/ |v|>E1");
inline const QString kExplainE1 = QStringLiteral("E1 = v da quebra");
// w is an angular frequency, so w = 1 gives a period of about 6.28, and the source starts at F
// when t = 0.
inline const QString kExplainVin = QStringLiteral("Vin = F cos(wt)");

inline const QString kMenuFiles = QStringLiteral("Arquivos");
inline const QString kMenuRead = QStringLiteral("Ler");
inline const QString kMenuSave = QStringLiteral("Salvar");
inline const QString kMenuExamples = QStringLiteral("Exemplos");
// An example's item in "Exemplos": its title and what it shows.
inline const QString kExampleItem = QStringLiteral("%1 — %2");

// The shipped example circuits by file name (without ".cha"), with their titles and what each
// shows; a file not listed here is named by its file name.
struct ExampleTitle {
  const char* file;
  QString title;
  QString description;
};
inline const ExampleTitle kExampleTitles[] = {
    {"circuito-inicial", QStringLiteral("Circuito inicial"),
     QStringLiteral("caos sobre os dois trechos externos do diodo (dupla espiral), F = 0,6")},
    {"periodo-1", QStringLiteral("Período 1"),
     QStringLiteral("uma volta por período da fonte, iniciada sobre a órbita, F = 0,5")},
    {"periodo-2", QStringLiteral("Período 2"),
     QStringLiteral("depois da primeira duplicação de período, F = 0,585")},
    {"periodo-3", QStringLiteral("Período 3"),
     QStringLiteral("a janela larga entre as faixas caóticas, F = 0,7")},
    {"caos", QStringLiteral("Caos"),
     QStringLiteral("caos outra vez, logo além do circuito inicial, F = 0,61")},
    {"transiente", QStringLiteral("Transitório"),
     QStringLiteral("o circuito de período 1 iniciado em vC(0) = −2,5: um transitório visível, "
                    "depois a órbita")},
};

// The analysis menu; its first item opens the exact solution's window.
inline const QString kMenuAnalysis = QStringLiteral("Análise");
inline const QString kMenuExact = QStringLiteral("Solução exata");

// The help menu and its About box; %1 is the version, %2 the licence's SPDX identifier.
inline const QString kMenuHelp = QStringLiteral("Ajuda");
inline const QString kMenuAbout = QStringLiteral("Sobre");
inline const QString kMenuLanguage = QStringLiteral("Idioma");
// The languages by their own names, whatever the interface's language.
inline const QString kLanguagePortuguese = QStringLiteral("Português");
inline const QString kLanguageEnglish = QStringLiteral("English");
inline const QString kNoTranslation =
    QStringLiteral("A tradução em inglês não foi encontrada na pasta de dados do programa");
inline const QString kAboutTitle = QStringLiteral("Sobre o Circuito de Chua");
inline const QString kAboutText = QStringLiteral("Circuito de Chua %1");
inline const QString kAboutDetails = QStringLiteral(
    "Simulador do circuito não-autônomo de Chua.\n\n"
    "Licença: %2 (GNU General Public License, versão 3 ou posterior). Este programa é software "
    "livre: você pode redistribuí-lo e modificá-lo nos termos dessa licença. Ele é distribuído "
    "sem nenhuma garantia.");

// The sessions and the recent files, in "Arquivos" after the examples.
inline const QString kMenuOpenSession = QStringLiteral("Abrir sessão…");
inline const QString kMenuSaveSession = QStringLiteral("Salvar sessão…");
inline const QString kMenuRecent = QStringLiteral("Recentes");
inline const QString kRecentSession = QStringLiteral("%1 (sessão)");
inline const QString kSessionFileFilter = QStringLiteral("Sessões do circuito de Chua (*.sessao)");
inline const QString kSessionFileName = QStringLiteral("circuito.sessao");

// Qt takes the pattern from the parentheses; keep it matching the extension of the file name
// below.
inline const QString kCircuitFileFilter = QStringLiteral("Circuitos de Chua (*.cha)");
inline const QString kCircuitFileName = QStringLiteral("teste.cha");

}  // namespace chua::form1text
