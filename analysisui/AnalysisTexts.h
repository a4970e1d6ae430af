/*
 * Holds the Portuguese wording of the analysis windows as QString constants, grouped in one
 * namespace per window after a shared part. Being inline variables, they are one object each
 * across the whole program, so their addresses can be kept, as the menu table does with the menu
 * texts. The markers %1, %2 and so on are places for values in the style of QString::arg: a
 * translation may move them, but their numbers must keep their meaning. Some messages quote labels
 * or words defined elsewhere here and have to change together with them.
 */
#pragma once

#include <QString>

// The analysis windows' texts, each window's together.
namespace chua::analysistext {

// Shared by every analysis window.
inline const QString kCompute = QStringLiteral("Calcular");
inline const QString kBack = QStringLiteral("Voltar");
inline const QString kCancel = QStringLiteral("Cancelar");
inline const QString kFileMenu = QStringLiteral("Arquivo");
// The marker suits a phrase that brings its own article, as the kWhat texts do: with "a seção" it
// reads "Calculando a seção…".
inline const QString kComputing = QStringLiteral("Calculando %1…");
inline const QString kCancelled = QStringLiteral("Cancelado");
inline const QString kDone = QStringLiteral("Pronto");
inline const QString kMethod = QStringLiteral("Método");
inline const QString kTransient = QStringLiteral("Transitório (períodos)");
inline const QString kSamples = QStringLiteral("Amostras (períodos)");
// The first marker is the place of the fault and the second its description.
inline const QString kFaultsAt = QStringLiteral("Falha em %1: %2");
// The leading space lets this follow another message directly, as in "Falha em 2: … (e mais 3)".
inline const QString kMoreFaults = QStringLiteral(" (e mais %1)");
// Masculine, to agree with "período"; the bifurcations need the feminine "nenhuma" and have their
// own text.
inline const QString kPeriodNone = QStringLiteral("nenhum");
inline const QString kPeriodFault = QStringLiteral("falha");
inline const QString kChaos = QStringLiteral("caos");
inline const QString kPeriodName = QStringLiteral("período");
// Why a computed value has no exponents (they are NaN).
inline const QString kUnresolved = QStringLiteral(
    "λ1 e λ2 não se distinguem do arredondamento de 80 bits: o período da fonte é curto demais");
// The refusals of a circuit without section times: w of the main window, or a range of w.
inline const QString kWPositive = QStringLiteral("A análise precisa de w maior que 0");
// Quotes the labels "De" and "Até" of the range fields, so a change to those labels has to be made
// here as well.
inline const QString kSweptWPositive =
    QStringLiteral("Com o parâmetro w, \"De\" e \"Até\" devem ser maiores que 0");

// The menu items of the main window.
inline const QString kMenuCompare = QStringLiteral("Comparar métodos");
inline const QString kMenuSection = QStringLiteral("Seção estroboscópica");
inline const QString kMenuDiagram = QStringLiteral("Diagrama de bifurcação");
inline const QString kMenuPlane = QStringLiteral("Mapa de parâmetros");
inline const QString kMenuExplore = QStringLiteral("Explorar");
inline const QString kMenuOrbit = QStringLiteral("Órbitas periódicas");

// "Comparar métodos".
namespace compare {
inline const QString kTitle = QStringLiteral("Comparar métodos");
inline const QString kExact = QStringLiteral("Exato");
inline const QString kDistance = QStringLiteral("log₁₀ da distância do exato");
inline const QString kTime = QStringLiteral("tempo");
// The first marker names the method and the second takes a time or the words of kNoDivergence, as
// in "tempo de divergência (Euler): não diverge".
inline const QString kDivergence = QStringLiteral("tempo de divergência (%1): %2");
inline const QString kNoDivergence = QStringLiteral("não diverge");
inline const QString kShowEuler = QStringLiteral("Euler");
inline const QString kShowTrapezoid = QStringLiteral("Trapézios");
inline const QString kWhat = QStringLiteral("as três soluções");
// Two name and value pairs, so the same text serves whichever quantities the axes show.
inline const QString kPosition = QStringLiteral("%1 = %2   %3 = %4");
}  // namespace compare

// "Seção estroboscópica".
namespace section {
inline const QString kTitle = QStringLiteral("Seção estroboscópica");
inline const QString kPhase = QStringLiteral("Fase (rad)");
inline const QString kPeriod = QStringLiteral("Período: %1");
// The second marker is the half-width of the interval: 0.05 ± 0.02 stands for 0.03 to 0.07.
inline const QString kLambda1 = QStringLiteral("λ1 = %1 ± %2");
inline const QString kLambda2 = QStringLiteral("λ2 = %1");
inline const QString kWhat = QStringLiteral("a seção");
// λ1's 95% interval still wider than the rule's share of λ1 after its most periods.
inline const QString kPrecisionNotMet =
    QStringLiteral("λ1: a precisão de %1% não foi atingida em %2 períodos");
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
// Two name and value pairs, then the period, which may be a number or a word such as "nenhum", and
// λ1.
inline const QString kPosition = QStringLiteral("%1 = %2   %3 = %4   período: %5   λ1 = %6");
// Equal ends are allowed by this wording ("no máximo"), unlike in the text of the same name for
// "Explorar", which asks for "De" to be strictly smaller.
inline const QString kFromAfterTo = QStringLiteral("\"De\" deve ser no máximo \"Até\"");
// iL0 and vC0 are among kSweepParams, so they can be chosen together with following; this text
// explains why the two do not combine. It quotes kFollow word for word.
inline const QString kFollowInitial =
    QStringLiteral("\"seguir o atrator\" fixa iL(0) e vC(0): escolha outro parâmetro");
// The branch continued through a computed point.
inline const QString kContinueOrbit = QStringLiteral("Continuar órbita");
inline const QString kBranchWhat = QStringLiteral("o ramo");
inline const QString kBifurcations = QStringLiteral("Bifurcações: %1");
// A whole sentence of its own, because an empty list put into kBifurcations would leave nothing
// after the colon.
inline const QString kNoBifurcations = QStringLiteral("Bifurcações: nenhuma");
// Wraps the name of a bifurcation, as in "dobra (não localizada)"; the feminine ending agrees with
// "bifurcação".
inline const QString kNotLocated = QStringLiteral("%1 (não localizada)");
// The four names are the usual ones: at a fold a multiplier of the orbit reaches +1, at a period
// doubling −1, and at a Neimark–Sacker bifurcation a complex pair reaches the unit circle. At a
// grazing the orbit just touches a border between two pieces of the diode.
inline const QString kFold = QStringLiteral("dobra");
inline const QString kPeriodDoubling = QStringLiteral("duplicação de período");
inline const QString kNeimarkSacker = QStringLiteral("Neimark–Sacker");
inline const QString kGrazing = QStringLiteral("rasante");
// The first marker is where the branch stops and the second is the reason.
inline const QString kBranchEnds = QStringLiteral("O ramo termina em %1: %2");
// A periodic orbit belongs to the circuit's equations, not to the state a run starts from, so a
// sweep of iL(0) or vC(0) has no branch to continue.
inline const QString kInitialNoOrbits =
    QStringLiteral("As órbitas não dependem de iL(0) nem de vC(0): escolha outro parâmetro");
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
inline const QString kWhat = QStringLiteral("o mapa");
inline const QString kPosition = QStringLiteral("%1 = %2   %3 = %4   período: %5   λ1 = %6");
// With one parameter on both axes, a point of the map would ask for two values of it at once.
inline const QString kSameParams = QStringLiteral("Escolha dois parâmetros diferentes");
// The periods scale's words (the measures' own are in analysis/Measure.h).
inline const QString kLegendChaos = QStringLiteral("caos");
inline const QString kLegendNone = QStringLiteral("nenhum");
// Explains the two words of the scale and has to use them exactly as kLegendChaos and kLegendNone
// spell them. Without a period, λ1 = 0.05 ± 0.02 is "caos", as the whole interval is above 0; λ1 =
// 0.02 ± 0.05 is "nenhum", as the interval reaches down to −0.03.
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
// States which half of the picture is which, so it holds only while the trace is on the left and
// the section on the right.
inline const QString kPicture = QStringLiteral("%1 = %2: traço (esquerda) e seção (direita)");
inline const QString kPosition = QStringLiteral("iL = %1   vC = %2");
// Strict, so equal ends are refused: a range with no width leaves no value to move through.
inline const QString kFromAfterTo = QStringLiteral("\"De\" deve ser menor que \"Até\"");
}  // namespace explore
// "Órbitas periódicas".
namespace orbit {
inline const QString kTitle = QStringLiteral("Órbitas periódicas");
inline const QString kPeriod = QStringLiteral("Período");
inline const QString kPhase = QStringLiteral("Fase (rad)");
inline const QString kReturns = QStringLiteral("Retornos (períodos)");
inline const QString kAttractor = QStringLiteral("Pontos do atrator");
inline const QString kGuess = QStringLiteral("Partir de iL(0), vC(0)");
inline const QString kWhat = QStringLiteral("a órbita");
inline const QString kPosition = QStringLiteral("iL = %1   vC = %2");
// The least period can be a divisor of the one searched: an orbit that repeats after 2 periods
// also repeats after 4, so a search for period 4 may find it.
inline const QString kLeastPeriod = QStringLiteral("Período mínimo: %1");
inline const QString kItinerary = QStringLiteral("Itinerário: %1");
// %1 is the multiplier's number and stands in three places; one QString::arg call fills them all.
// The line break puts the modulus and the argument under the value.
inline const QString kMultiplier = QStringLiteral("μ%1 = %2\n|μ%1| = %3   arg μ%1 = %4");
inline const QString kStability = QStringLiteral("Estabilidade: %1");
inline const QString kStable = QStringLiteral("estável");
inline const QString kUnstable = QStringLiteral("instável");
// The second marker is the count of Newton steps, written into a plural phrase.
inline const QString kResidual = QStringLiteral("Resíduo: %1 (%2 passos de Newton)");
inline const QString kPoint = QStringLiteral("x* = (%1, %2)");
inline const QString kNotFound =
    QStringLiteral("O método de Newton não convergiu (último resíduo %1)");
}  // namespace orbit

// "Circuito".
namespace circuit {
inline const QString kMenu = QStringLiteral("Circuito");
inline const QString kTitle = QStringLiteral("Circuito");
inline const QString kPiece = QStringLiteral("trecho do diodo");
inline const QString kEigenvalue1 = QStringLiteral("autovalor 1 (1/s)");
inline const QString kEigenvalue2 = QStringLiteral("autovalor 2 (1/s)");
// Worked out without the source, because a driven circuit has no fixed state to rest in; kNote
// says the same in terms of F = 0.
inline const QString kEquilibrium = QStringLiteral("equilíbrio (iL, vC) sem a fonte");
inline const QString kLower = QStringLiteral("inferior (vC < −E1)");
// Both borders, vC = −E1 and vC = E1, belong to the central piece, so the three ranges cover every
// vC exactly once. EulerStepper::Jacobian draws the line in the same place.
inline const QString kCentral = QStringLiteral("central (|vC| ≤ E1)");
inline const QString kUpper = QStringLiteral("superior (vC > E1)");
inline const QString kPoint = QStringLiteral("(%1 A, %2 V)");
// For a piece whose linear equations have their equilibrium at a vC outside that piece, where the
// circuit follows other equations and does not rest.
inline const QString kNoEquilibrium = QStringLiteral("fora do trecho");
inline const QString kFault = QStringLiteral("Não foi possível calcular: %1");
// The units and the meaning of the equilibrium given here have to agree with the labels above. An
// example of the rule: eigenvalues −2 ± 3i mean that orbits turn around the equilibrium while
// closing in on it, and 2 ± 3i that they turn while moving away.
inline const QString kNote = QStringLiteral(
    "Em cada trecho o circuito é linear: d(iL, vC)/dt = A·(iL, vC) + b. Os autovalores são os "
    "de A, em 1/s: com parte real negativa as órbitas se aproximam do equilíbrio do trecho, com "
    "positiva se afastam; com parte imaginária giram em torno dele. O equilíbrio é o do circuito "
    "com F = 0, quando cai no próprio trecho.");
}  // namespace circuit

}  // namespace chua::analysistext
