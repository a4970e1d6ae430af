<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pt_BR">
<context>
    <name>chua</name>
    <message>
        <source>Arquivos</source>
        <translation>Files</translation>
    </message>
    <message>
        <source>Ler</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>Salvar</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Exemplos</source>
        <translation>Examples</translation>
    </message>
    <message>
        <source>Abrir sessão…</source>
        <translation>Open session…</translation>
    </message>
    <message>
        <source>Salvar sessão…</source>
        <translation>Save session…</translation>
    </message>
    <message>
        <source>Recentes</source>
        <translation>Recent</translation>
    </message>
    <message>
        <source>Análise</source>
        <translation>Analysis</translation>
    </message>
    <message>
        <source>Solução exata</source>
        <translation>Exact solution</translation>
    </message>
    <message>
        <source>Comparar métodos</source>
        <translation>Compare methods</translation>
    </message>
    <message>
        <source>Seção estroboscópica</source>
        <translation>Stroboscopic section</translation>
    </message>
    <message>
        <source>Diagrama de bifurcação</source>
        <translation>Bifurcation diagram</translation>
    </message>
    <message>
        <source>Mapa de parâmetros</source>
        <translation>Parameter map</translation>
    </message>
    <message>
        <source>Explorar</source>
        <translation>Explore</translation>
    </message>
    <message>
        <source>Circuito</source>
        <translation>Circuit</translation>
    </message>
    <message>
        <source>Ajuda</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Equações e métodos</source>
        <translation>Equations and methods</translation>
    </message>
    <message>
        <source>Sobre</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Idioma</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Parâmetro</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>De</source>
        <translation>From</translation>
    </message>
    <message>
        <source>Até</source>
        <translation>To</translation>
    </message>
    <message>
        <source>Transitório (períodos)</source>
        <translation>Transient (periods)</translation>
    </message>
    <message>
        <source>Amostras (períodos)</source>
        <translation>Samples (periods)</translation>
    </message>
    <message>
        <source>Traço (períodos)</source>
        <translation>Trace (periods)</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>%1 = %2: traço (esquerda) e seção (direita)</source>
        <translation>%1 = %2: trace (left) and section (right)</translation>
    </message>
    <message>
        <source>o traço e a seção</source>
        <translation>the trace and the section</translation>
    </message>
    <message>
        <source>&quot;De&quot; deve ser menor que &quot;Até&quot;</source>
        <translation>&quot;From&quot; must be less than &quot;To&quot;</translation>
    </message>
    <message>
        <source>Calcular</source>
        <translation>Compute</translation>
    </message>
    <message>
        <source>Voltar</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Arquivo</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Salvar imagem…</source>
        <translation>Save image…</translation>
    </message>
    <message>
        <source>Exportar dados…</source>
        <translation>Export data…</translation>
    </message>
    <message>
        <source>Calculando %1…</source>
        <translation>Computing %1…</translation>
    </message>
    <message>
        <source>Cancelado</source>
        <translation>Cancelled</translation>
    </message>
    <message>
        <source>Pronto</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>Órbitas periódicas</source>
        <translation>Periodic orbits</translation>
    </message>
    <message>
        <source>Método</source>
        <translation>Method</translation>
    </message>
    <message>
        <source>Falha em %1: %2</source>
        <translation>Failure at %1: %2</translation>
    </message>
    <message>
        <source> (e mais %1)</source>
        <translation> (and %1 more)</translation>
    </message>
    <message>
        <source>nenhum</source>
        <translation>none</translation>
    </message>
    <message>
        <source>falha</source>
        <translation>failure</translation>
    </message>
    <message>
        <source>caos</source>
        <translation>chaos</translation>
    </message>
    <message>
        <source>período</source>
        <translation>period</translation>
    </message>
    <message>
        <source>λ1 e λ2 não se distinguem do arredondamento de 80 bits: o período da fonte é curto demais</source>
        <translation>λ1 and λ2 cannot be told apart from 80-bit rounding: the source's period is too short</translation>
    </message>
    <message>
        <source>A análise precisa de w maior que 0</source>
        <translation>The analysis needs w greater than 0</translation>
    </message>
    <message>
        <source>Com o parâmetro w, &quot;De&quot; e &quot;Até&quot; devem ser maiores que 0</source>
        <translation>With the parameter w, &quot;From&quot; and &quot;To&quot; must be greater than 0</translation>
    </message>
    <message>
        <source>Exato</source>
        <translation>Exact</translation>
    </message>
    <message>
        <source>log₁₀ da distância do exato</source>
        <translation>log₁₀ of the distance from the exact</translation>
    </message>
    <message>
        <source>tempo</source>
        <translation>time</translation>
    </message>
    <message>
        <source>tempo de divergência (%1): %2</source>
        <translation>divergence time (%1): %2</translation>
    </message>
    <message>
        <source>não diverge</source>
        <translation>does not diverge</translation>
    </message>
    <message>
        <source>Trapézios</source>
        <translation>Trapezoids</translation>
    </message>
    <message>
        <source>as três soluções</source>
        <translation>the three solutions</translation>
    </message>
    <message>
        <source>Fase (rad)</source>
        <translation>Phase (rad)</translation>
    </message>
    <message>
        <source>Período: %1</source>
        <translation>Period: %1</translation>
    </message>
    <message>
        <source>a seção</source>
        <translation>the section</translation>
    </message>
    <message>
        <source>λ1: a precisão de %1% não foi atingida em %2 períodos</source>
        <translation>λ1: the precision of %1% was not reached in %2 periods</translation>
    </message>
    <message>
        <source>Valores</source>
        <translation>Values</translation>
    </message>
    <message>
        <source>Início</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>valores iniciais</source>
        <translation>initial values</translation>
    </message>
    <message>
        <source>seguir o atrator</source>
        <translation>follow the attractor</translation>
    </message>
    <message>
        <source>Mostrar</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>o diagrama</source>
        <translation>the diagram</translation>
    </message>
    <message>
        <source>%1 = %2   %3 = %4   período: %5   λ1 = %6</source>
        <translation>%1 = %2   %3 = %4   period: %5   λ1 = %6</translation>
    </message>
    <message>
        <source>&quot;De&quot; deve ser no máximo &quot;Até&quot;</source>
        <translation>&quot;From&quot; must be at most &quot;To&quot;</translation>
    </message>
    <message>
        <source>&quot;seguir o atrator&quot; fixa iL(0) e vC(0): escolha outro parâmetro</source>
        <translation>&quot;follow the attractor&quot; fixes iL(0) and vC(0): choose another parameter</translation>
    </message>
    <message>
        <source>Continuar órbita</source>
        <translation>Continue orbit</translation>
    </message>
    <message>
        <source>o ramo</source>
        <translation>the branch</translation>
    </message>
    <message>
        <source>Bifurcações: %1</source>
        <translation>Bifurcations: %1</translation>
    </message>
    <message>
        <source>Bifurcações: nenhuma</source>
        <translation>Bifurcations: none</translation>
    </message>
    <message>
        <source>%1 (não localizada)</source>
        <translation>%1 (not located)</translation>
    </message>
    <message>
        <source>dobra</source>
        <translation>fold</translation>
    </message>
    <message>
        <source>duplicação de período</source>
        <translation>period doubling</translation>
    </message>
    <message>
        <source>rasante</source>
        <translation>grazing</translation>
    </message>
    <message>
        <source>O ramo termina em %1: %2</source>
        <translation>The branch ends at %1: %2</translation>
    </message>
    <message>
        <source>As órbitas não dependem de iL(0) nem de vC(0): escolha outro parâmetro</source>
        <translation>The orbits depend on neither iL(0) nor vC(0): choose another parameter</translation>
    </message>
    <message>
        <source>Parâmetro x</source>
        <translation>Parameter x</translation>
    </message>
    <message>
        <source>Parâmetro y</source>
        <translation>Parameter y</translation>
    </message>
    <message>
        <source>Pontos</source>
        <translation>Points</translation>
    </message>
    <message>
        <source>o mapa</source>
        <translation>the map</translation>
    </message>
    <message>
        <source>Escolha dois parâmetros diferentes</source>
        <translation>Choose two different parameters</translation>
    </message>
    <message>
        <source>caos: sem período e λ1 &gt; 0 com certeza (95%).
nenhum: sem período nas amostras, com λ1 ≤ 0 ou com λ1 &gt; 0 sem certeza.</source>
        <translation>chaos: no period and λ1 &gt; 0 with certainty (95%).
none: no period in the samples, with λ1 ≤ 0 or with λ1 &gt; 0 without certainty.</translation>
    </message>
    <message>
        <source>Período</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>Retornos (períodos)</source>
        <translation>Returns (periods)</translation>
    </message>
    <message>
        <source>Pontos do atrator</source>
        <translation>Attractor points</translation>
    </message>
    <message>
        <source>Partir de iL(0), vC(0)</source>
        <translation>Start from iL(0), vC(0)</translation>
    </message>
    <message>
        <source>a órbita</source>
        <translation>the orbit</translation>
    </message>
    <message>
        <source>Período mínimo: %1</source>
        <translation>Least period: %1</translation>
    </message>
    <message>
        <source>Itinerário: %1</source>
        <translation>Itinerary: %1</translation>
    </message>
    <message>
        <source>Estabilidade: %1</source>
        <translation>Stability: %1</translation>
    </message>
    <message>
        <source>estável</source>
        <translation>stable</translation>
    </message>
    <message>
        <source>instável</source>
        <translation>unstable</translation>
    </message>
    <message>
        <source>Resíduo: %1 (%2 passos de Newton)</source>
        <translation>Residual: %1 (%2 Newton steps)</translation>
    </message>
    <message>
        <source>O método de Newton não convergiu (último resíduo %1)</source>
        <translation>Newton's method did not converge (last residual %1)</translation>
    </message>
    <message>
        <source>trecho do diodo</source>
        <translation>diode piece</translation>
    </message>
    <message>
        <source>autovalor 1 (1/s)</source>
        <translation>eigenvalue 1 (1/s)</translation>
    </message>
    <message>
        <source>autovalor 2 (1/s)</source>
        <translation>eigenvalue 2 (1/s)</translation>
    </message>
    <message>
        <source>equilíbrio (iL, vC) sem a fonte</source>
        <translation>equilibrium (iL, vC) without the source</translation>
    </message>
    <message>
        <source>inferior (vC &lt; −E1)</source>
        <translation>lower (vC &lt; −E1)</translation>
    </message>
    <message>
        <source>superior (vC &gt; E1)</source>
        <translation>upper (vC &gt; E1)</translation>
    </message>
    <message>
        <source>fora do trecho</source>
        <translation>outside the piece</translation>
    </message>
    <message>
        <source>Não foi possível calcular: %1</source>
        <translation>Could not compute: %1</translation>
    </message>
    <message>
        <source>Em cada trecho o circuito é linear: d(iL, vC)/dt = A·(iL, vC) + b. Os autovalores são os de A, em 1/s: com parte real negativa as órbitas se aproximam do equilíbrio do trecho, com positiva se afastam; com parte imaginária giram em torno dele. O equilíbrio é o do circuito com F = 0, quando cai no próprio trecho.</source>
        <translation>In each piece the circuit is linear: d(iL, vC)/dt = A·(iL, vC) + b. The eigenvalues are those of A, in 1/s: with a negative real part the orbits approach the piece's equilibrium, with a positive one they move away; with an imaginary part they turn around it. The equilibrium is that of the circuit with F = 0, when it lies in the piece itself.</translation>
    </message>
    <message>
        <source>Método de Euler</source>
        <translation>Euler's method</translation>
    </message>
    <message>
        <source>Método dos trapézios</source>
        <translation>Trapezoidal method</translation>
    </message>
    <message>
        <source>Exportar dados</source>
        <translation>Export data</translation>
    </message>
    <message>
        <source>Gravar um estado a cada N passos; N:</source>
        <translation>Write one state every N steps; N:</translation>
    </message>
    <message>
        <source>Eixos e escalas</source>
        <translation>Axes and scales</translation>
    </message>
    <message>
        <source>Janela de tempo…</source>
        <translation>Time window…</translation>
    </message>
    <message>
        <source>Janela de tempo</source>
        <translation>Time window</translation>
    </message>
    <message>
        <source>De t1 (s):</source>
        <translation>From t1 (s):</translation>
    </message>
    <message>
        <source>Até t2 (s):</source>
        <translation>To t2 (s):</translation>
    </message>
    <message>
        <source>Os dois vazios: a corrida inteira.</source>
        <translation>Both empty: the whole run.</translation>
    </message>
    <message>
        <source> — exportando %1%</source>
        <translation> — exporting %1%</translation>
    </message>
    <message>
        <source>Imagem PNG (*.png)</source>
        <translation>PNG image (*.png)</translation>
    </message>
    <message>
        <source>Imagem SVG (*.svg)</source>
        <translation>SVG image (*.svg)</translation>
    </message>
    <message>
        <source>Dados CSV (*.csv)</source>
        <translation>CSV data (*.csv)</translation>
    </message>
    <message>
        <source>Sessões do circuito de Chua (*.sessao)</source>
        <translation>Chua circuit sessions (*.sessao)</translation>
    </message>
    <message>
        <source>Circuitos de Chua (*.cha)</source>
        <translation>Chua circuits (*.cha)</translation>
    </message>
    <message>
        <source>maior expoente (λ1)</source>
        <translation>largest exponent (λ1)</translation>
    </message>
</context>
</TS>
