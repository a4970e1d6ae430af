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
</context>
</TS>
