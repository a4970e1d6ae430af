/*
 * Supplies the Portuguese help wording as constant strings and computes nothing: short
 * explanations of the input values, a legend for the diode preview and one long rich-text page.
 * The same model is stated in several of these places, so a change to the diode law, a unit or the
 * step formula has to be carried through each text that mentions it, and the compiler can't detect
 * a mismatch. Being inline, the constants are one shared object each, however many files include
 * them. Signs outside ASCII, such as Ω and ≤, require the source to be compiled as UTF-8.
 */
#pragma once

#include <QString>

// The main window's help: what each field means, with its unit, and the text of
// "Ajuda → Equações e métodos".
namespace chua::helptext {

inline const QString kMenuEquations = QStringLiteral("Equações e métodos");
inline const QString kEquationsTitle = QStringLiteral("Equações e métodos");

// The fields' explanations, shown when the mouse rests on a field.
inline const QString kFieldL = QStringLiteral("L: indutância do indutor, em henry (H)");
inline const QString kFieldC = QStringLiteral("C: capacitância do capacitor, em farad (F)");
// R also sets the grey line i = −v/R of the diode preview. With the source at zero and nothing
// changing, the circuit equations give iL = G(vC) and R·iL = −vC, so the points where that line
// meets the red curve are the equilibria of the unforced circuit.
inline const QString kFieldR = QStringLiteral("R: resistência em série, em ohm (Ω)");
// The value is a magnitude and the law supplies the minus sign: m1 = 0.8 gives i = −0.8·v in the
// middle piece, so entering a negative m1 makes the slope there positive.
inline const QString kFieldM1 = QStringLiteral(
    "m1: módulo da inclinação da característica do diodo no trecho central (|v| ≤ E1), "
    "em siemens (S)");
// The outer pieces carry the offset (m1 − m2)·E1 so that the curve has no jump at the break. With
// m1 = 0.8, m2 = 0.5 and E1 = 1, the middle piece gives −0.8 at v = 1, and the outer one gives
// −0.5 − 0.3 = −0.8.
inline const QString kFieldM2 = QStringLiteral(
    "m2: módulo da inclinação da característica do diodo fora do trecho central (|v| > E1), "
    "em siemens (S)");
// The break is symmetric, at −E1 and +E1, and both points belong to the middle piece, hence ≤ in
// the text of m1 and a strict > in that of m2.
inline const QString kFieldE1 =
    QStringLiteral("E1: tensão de quebra do diodo, onde a inclinação muda, em volt (V)");
// The source is a cosine, so a run starts with vin = F, its peak for positive F, and not at zero.
inline const QString kFieldF =
    QStringLiteral("F: amplitude da fonte vin = F·cos(w·t), em volt (V)");
// This is an angular frequency, not hertz: a source of 50 Hz needs w = 2π·50, about 314.16. The
// period T = 2π/w follows from it, so changing w also changes the run's duration and its time
// step.
inline const QString kFieldW =
    QStringLiteral("w: frequência angular da fonte, em radianos por segundo (rad/s)");
inline const QString kFieldIL0 =
    QStringLiteral("iL(0): corrente no indutor no instante 0, em ampère (A)");
// Compared with E1, this value decides which piece of the diode law applies at the start: with E1
// = 1, vC(0) = −2.5 begins in the outer piece v < −E1.
inline const QString kFieldVC0 =
    QStringLiteral("vC(0): tensão no capacitor no instante 0, em volt (V)");
// Half the range means the axis runs from −Vmax to Vmax, so 3 covers 6 volts.
inline const QString kFieldVmax = QStringLiteral(
    "Vmax: metade da faixa de um eixo de tensão nos gráficos e na prévia do diodo, "
    "em volt (V)");
inline const QString kFieldImax = QStringLiteral(
    "Imax: metade da faixa de um eixo de corrente nos gráficos e na prévia do diodo, "
    "em ampère (A)");
// The duration is this number times T, and a fraction is allowed: 2.5 cycles at w = 2 last 2.5·π,
// about 7.85 s.
inline const QString kFieldCiclos = QStringLiteral(
    "Ciclos: duração da simulação em períodos da fonte T = 2π/w, em ciclos (número real)");
// The divisor is one less than the count because the points include both ends of the period: 101
// points make 100 steps of T/100. A count of 1 would leave the step undefined.
inline const QString kFieldPontos = QStringLiteral(
    "Pontos/ciclo p/Euler: pontos por período da fonte do método de Euler e da solução "
    "exata, em pontos por ciclo; o passo é T/(pontos − 1) segundos (s)");
// The trapezoidal rule has its own count, so its step can differ from the Euler one within the
// same set of values; compare the two methods with equal counts.
inline const QString kFieldPct = QStringLiteral(
    "Pontos/ciclo p/trapézios: pontos por período da fonte do método dos trapézios, em "
    "pontos por ciclo; o passo é T/(pontos − 1) segundos (s)");

// Plain text with \n line breaks and a bare ≤, unlike the rich-text page below, where < and > in
// formulas are written as entities; convert them when moving wording between the two. The colours
// named here have to match those the preview draws.
inline const QString kDiodePreview = QStringLiteral(
    "Característica do diodo de Chua, corrente i contra tensão v, de −Vmax a Vmax (V) e de "
    "−Imax a Imax (A):\n"
    "vermelho: i = G(v), a lei do diodo (inclinação −m1 para |v| ≤ E1, −m2 além);\n"
    "cinza: a reta i = −v/R;\n"
    "amarelo: os eixos v = 0 e i = 0.");

// The text of "Equações e métodos", as rich text.
inline const QString kEquations = QStringLiteral(R"html(
<h2>O circuito</h2>
<p>O circuito não-autônomo de Chua: a fonte senoidal vin = F·cos(w·t), o resistor R e o
indutor L em série; o capacitor C e o diodo de Chua em paralelo. O estado é a corrente iL no
indutor e a tensão vC no capacitor:</p>
<p style="margin-left: 2em">L·diL/dt = F·cos(w·t) − R·iL − vC<br>
C·dvC/dt = iL − G(vC)</p>
<p>A lei do diodo, i = G(v), é linear por trechos:</p>
<p style="margin-left: 2em">G(v) = −m1·v, se |v| ≤ E1<br>
G(v) = −m2·v − (m1 − m2)·E1, se v &gt; E1<br>
G(v) = −m2·v + (m1 − m2)·E1, se v &lt; −E1</p>
<p>|v| = E1 pertence ao trecho central. A simulação começa em iL(0), vC(0), com vin = F.</p>

<h2>Os valores</h2>
<table border="1" cellspacing="0" cellpadding="3">
<tr><th>campo</th><th>significado</th><th>unidade</th></tr>
<tr><td>L</td><td>indutância</td><td>H (henry)</td></tr>
<tr><td>C</td><td>capacitância</td><td>F (farad)</td></tr>
<tr><td>R</td><td>resistência em série</td><td>Ω (ohm)</td></tr>
<tr><td>m1</td><td>módulo da inclinação do diodo no trecho central</td><td>S (siemens)</td></tr>
<tr><td>m2</td><td>módulo da inclinação do diodo fora do trecho central</td><td>S (siemens)</td></tr>
<tr><td>E1</td><td>tensão de quebra do diodo</td><td>V (volt)</td></tr>
<tr><td>F</td><td>amplitude da fonte</td><td>V (volt)</td></tr>
<tr><td>w</td><td>frequência angular da fonte</td><td>rad/s</td></tr>
<tr><td>iL(0)</td><td>corrente inicial no indutor</td><td>A (ampère)</td></tr>
<tr><td>vC(0)</td><td>tensão inicial no capacitor</td><td>V (volt)</td></tr>
<tr><td>Vmax</td><td>metade da faixa de um eixo de tensão</td><td>V (volt)</td></tr>
<tr><td>Imax</td><td>metade da faixa de um eixo de corrente</td><td>A (ampère)</td></tr>
<tr><td>Ciclos</td><td>duração em períodos da fonte, T = 2π/w</td><td>ciclos</td></tr>
<tr><td>Pontos/ciclo p/Euler</td><td>pontos por período do método de Euler e da solução exata</td>
<td>pontos por ciclo</td></tr>
<tr><td>Pontos/ciclo p/trapézios</td><td>pontos por período do método dos trapézios</td>
<td>pontos por ciclo</td></tr>
</table>
<p>As unidades são as do SI quando os valores são dados no SI: o programa não converte
unidades, e qualquer conjunto coerente serve, com w em radianos por unidade de tempo.</p>

<h2>Os métodos</h2>
<p>Todas as contas são feitas em 80 bits (long double), sempre na mesma ordem: os resultados
se repetem até o último bit. O passo é T/(pontos − 1).</p>
<ul>
<li><b>Método de Euler</b> ("Simular (Euler)"): o método explícito de Euler, de primeira ordem:
o erro cai só na proporção do passo. No circuito inicial, com 10000 pontos por ciclo, segue a
solução exata por cerca de dez períodos e depois se afasta dela.</li>
<li><b>Método dos trapézios</b> ("Simular (Trapézios)"): a regra dos trapézios em cada um dos
três trechos lineares do diodo; também de primeira ordem.</li>
<li><b>Solução exata</b> ("Análise → Solução exata"): em cada trecho o circuito é linear e sua
solução é conhecida em forma fechada; cada cruzamento de vC = ±E1 é achado até o último bit.
Comparada com uma solução de 38 dígitos (MPFR), erra menos de 1e-15 em iL e vC. É o método
inicial das janelas de análise, e também o mais rápido nelas.</li>
</ul>
<p>Menos de 100 pontos por ciclo dá erro muito grande nos métodos de Euler e dos trapézios.</p>

<h2>A análise</h2>
<ul>
<li><b>Seção estroboscópica</b>: o estado (iL, vC) amostrado uma vez por período da fonte, nos
instantes t = (fase + 2π·k)/w, depois de um transitório de K períodos, em N amostras.</li>
<li><b>Período</b>: o menor p (até 32) tal que cada uma das últimas N/2 amostras fica, em iL e em
vC, a menos de 10⁻⁶ vezes o tamanho da seção da amostra p períodos antes. Período 1: a órbita
se repete a cada período da fonte; 2: a cada dois, e assim por diante.</li>
<li><b>Expoentes de Lyapunov</b> λ1 ≥ λ2: as taxas médias, por unidade de tempo (1/s), com que
trajetórias vizinhas se afastam (positivo) ou se aproximam (negativo). O valor ± de λ1 é a
metade do seu intervalo de 95%. λ1 + λ2 é a média do traço da matriz do sistema.</li>
<li><b>caos</b>: nenhum período nas amostras e λ1 &gt; 0 com certeza (o intervalo de 95% de λ1
inteiro acima de zero).</li>
<li><b>nenhum</b>: nenhum período encontrado nas amostras, sem que λ1 seja com certeza positivo:
λ1 ≤ 0 (transitório curto demais, período maior que 32, órbita quase periódica) ou λ1 &gt; 0 sem
certeza (o intervalo de 95% inclui o zero). Mais transitório ou mais amostras costumam
decidir.</li>
<li><b>falha</b>: o cálculo desse ponto terminou numa falha aritmética (por exemplo, estouro).</li>
</ul>
)html");

}  // namespace chua::helptext
