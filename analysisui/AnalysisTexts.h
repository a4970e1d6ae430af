#pragma once

#include <QString>

// The analysis windows' texts, each window's together.
namespace chua::analysistext {

// Shared by every analysis window.
inline const QString kCompute = QStringLiteral("Calcular");
inline const QString kBack = QStringLiteral("Voltar");
inline const QString kCancel = QStringLiteral("Cancelar");
inline const QString kFileMenu = QStringLiteral("Arquivo");
inline const QString kComputing = QStringLiteral("Calculando %1…");
inline const QString kCancelled = QStringLiteral("Cancelado");
inline const QString kDone = QStringLiteral("Pronto");
inline const QString kMethod = QStringLiteral("Método");
inline const QString kTransient = QStringLiteral("Transitório (períodos)");
inline const QString kSamples = QStringLiteral("Amostras (períodos)");
inline const QString kFaultsAt = QStringLiteral("Falha em %1: %2");
inline const QString kMoreFaults = QStringLiteral(" (e mais %1)");
inline const QString kPeriodNone = QStringLiteral("nenhum");
inline const QString kPeriodFault = QStringLiteral("falha");
inline const QString kChaos = QStringLiteral("caos");
inline const QString kPeriodName = QStringLiteral("período");
// Why a computed value has no exponents (they are NaN).
inline const QString kUnresolved = QStringLiteral(
    "λ1 e λ2 não se distinguem do arredondamento de 80 bits: o período da fonte é curto demais");
// The refusals of a circuit without section times: w of the main window, or a range of w.
inline const QString kWPositive = QStringLiteral("A análise precisa de w maior que 0");
inline const QString kSweptWPositive =
    QStringLiteral("Com o parâmetro w, \"De\" e \"Até\" devem ser maiores que 0");

// The menu items of the main window.
inline const QString kMenuCompare = QStringLiteral("Comparar métodos");
inline const QString kMenuSection = QStringLiteral("Seção estroboscópica");
inline const QString kMenuDiagram = QStringLiteral("Diagrama de bifurcação");
inline const QString kMenuPlane = QStringLiteral("Mapa de parâmetros");
inline const QString kMenuExplore = QStringLiteral("Explorar");

// "Comparar métodos".
namespace compare {
inline const QString kTitle = QStringLiteral("Comparar métodos");
inline const QString kExact = QStringLiteral("Exato");
inline const QString kDistance = QStringLiteral("log₁₀ da distância do exato");
inline const QString kTime = QStringLiteral("tempo");
inline const QString kDivergence = QStringLiteral("tempo de divergência (%1): %2");
inline const QString kNoDivergence = QStringLiteral("não diverge");
inline const QString kWhat = QStringLiteral("as três soluções");
inline const QString kPosition = QStringLiteral("%1 = %2   %3 = %4");
}  // namespace compare

// "Seção estroboscópica".
namespace section {
inline const QString kTitle = QStringLiteral("Seção estroboscópica");
inline const QString kPhase = QStringLiteral("Fase (rad)");
inline const QString kPeriod = QStringLiteral("Período: %1");
inline const QString kLambda1 = QStringLiteral("λ1 = %1 ± %2");
inline const QString kLambda2 = QStringLiteral("λ2 = %1");
inline const QString kWhat = QStringLiteral("a seção");
inline const QString kPosition = QStringLiteral("iL = %1   vC = %2");
}  // namespace section

// "Diagrama de bifurcação".
namespace diagram {
inline const QString kTitle = QStringLiteral("Diagrama de bifurcação");
inline const QString kParam = QStringLiteral("Parâmetro");
inline const QString kFrom = QStringLiteral("De");
inline const QString kTo = QStringLiteral("Até");
inline const QString kCount = QStringLiteral("Valores");
inline const QString kStart = QStringLiteral("Início");
inline const QString kInitialValues = QStringLiteral("valores iniciais");
inline const QString kFollow = QStringLiteral("seguir o atrator");
inline const QString kShow = QStringLiteral("Mostrar");
inline const QString kLambda1 = QStringLiteral("λ1");
inline const QString kWhat = QStringLiteral("o diagrama");
inline const QString kPosition = QStringLiteral("%1 = %2   %3 = %4   período: %5   λ1 = %6");
inline const QString kFromAfterTo = QStringLiteral("\"De\" deve ser no máximo \"Até\"");
inline const QString kFollowInitial =
    QStringLiteral("\"seguir o atrator\" fixa iL(0) e vC(0): escolha outro parâmetro");
}  // namespace diagram

// "Mapa de parâmetros".
namespace plane {
inline const QString kTitle = QStringLiteral("Mapa de parâmetros");
inline const QString kX = QStringLiteral("Parâmetro x");
inline const QString kY = QStringLiteral("Parâmetro y");
inline const QString kFrom = QStringLiteral("De");
inline const QString kTo = QStringLiteral("Até");
inline const QString kCount = QStringLiteral("Pontos");
inline const QString kMeasure = QStringLiteral("Mostrar");
inline const QString kMeasurePeriod = QStringLiteral("período");
inline const QString kMeasureExponent = QStringLiteral("maior expoente (λ1)");
inline const QString kWhat = QStringLiteral("o mapa");
inline const QString kPosition = QStringLiteral("%1 = %2   %3 = %4   período: %5   λ1 = %6");
inline const QString kSameParams = QStringLiteral("Escolha dois parâmetros diferentes");
inline const QString kLegendPeriod = QStringLiteral("período");
inline const QString kLegendChaos = QStringLiteral("caos");
inline const QString kLegendNone = QStringLiteral("nenhum");
inline const QString kLegendNote = QStringLiteral(
    "caos: sem período e λ1 > 0 com certeza (95%).\n"
    "nenhum: sem período nas amostras, com λ1 ≤ 0 ou com λ1 > 0 sem certeza.");
}  // namespace plane

// "Explorar".
namespace explore {
inline const QString kTitle = QStringLiteral("Explorar");
inline const QString kParam = QStringLiteral("Parâmetro");
inline const QString kFrom = QStringLiteral("De");
inline const QString kTo = QStringLiteral("Até");
inline const QString kTracePeriods = QStringLiteral("Traço (períodos)");
inline const QString kValue = QStringLiteral("Valor");
inline const QString kWhat = QStringLiteral("o traço e a seção");
inline const QString kPicture = QStringLiteral("%1 = %2: traço (esquerda) e seção (direita)");
inline const QString kPosition = QStringLiteral("iL = %1   vC = %2");
inline const QString kFromAfterTo = QStringLiteral("\"De\" deve ser menor que \"Até\"");
}  // namespace explore

// "Circuito".
namespace circuit {
inline const QString kMenu = QStringLiteral("Circuito");
inline const QString kTitle = QStringLiteral("Circuito");
inline const QString kPiece = QStringLiteral("trecho do diodo");
inline const QString kEigenvalue1 = QStringLiteral("autovalor 1 (1/s)");
inline const QString kEigenvalue2 = QStringLiteral("autovalor 2 (1/s)");
inline const QString kEquilibrium = QStringLiteral("equilíbrio (iL, vC) sem a fonte");
inline const QString kLower = QStringLiteral("inferior (vC < −E1)");
inline const QString kCentral = QStringLiteral("central (|vC| ≤ E1)");
inline const QString kUpper = QStringLiteral("superior (vC > E1)");
inline const QString kPoint = QStringLiteral("(%1 A, %2 V)");
inline const QString kNoEquilibrium = QStringLiteral("fora do trecho");
inline const QString kFault = QStringLiteral("Não foi possível calcular: %1");
inline const QString kNote = QStringLiteral(
    "Em cada trecho o circuito é linear: d(iL, vC)/dt = A·(iL, vC) + b. Os autovalores são os "
    "de A, em 1/s: com parte real negativa as órbitas se aproximam do equilíbrio do trecho, com "
    "positiva se afastam; com parte imaginária giram em torno dele. O equilíbrio é o do circuito "
    "com F = 0, quando cai no próprio trecho.");
}  // namespace circuit

}  // namespace chua::analysistext
