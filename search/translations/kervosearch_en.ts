<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pt_BR">
<context>
    <name>TLookupDialog</name>
    <message><source>Pesquisa </source><translation>Search </translation></message>
    <message><source>&amp;OK</source><translation>&amp;OK</translation></message>
    <message><source>&amp;Cancela</source><translation>&amp;Cancel</translation></message>
    <message><source>&amp;Maiúsculas</source><translation>&amp;Upper case</translation></message>
    <message><source>Mi&amp;núsculas</source><translation>&amp;Lower case</translation></message>
    <message><source>&amp;Idêntico</source><translation>&amp;Exact</translation></message>
    <message><source>OK</source><translation>OK</translation></message>
    <message><source>Cancela</source><translation>Cancel</translation></message>
    <message>
        <source>O texto pesquisado tem mais de %1 caracteres: nenhuma coluna guarda um texto tão longo.</source>
        <translation>The search text has more than %1 characters: no column holds a text that long.</translation>
    </message>
</context>
<context>
    <name>TF_PesquisaGlobal5</name>
    <message><source>&amp;Localizar</source><translation>&amp;Find</translation></message>
    <message><source>Localiza um registro</source><translation>Finds a record</translation></message>
    <message><source>Localizar</source><translation>Find</translation></message>
</context>
<context>
    <name>TF_PesquisaGlobal2</name>
    <message><source>&amp;Pesquisar</source><translation>&amp;Search</translation></message>
    <message><source>&amp;Localizar</source><translation>&amp;Find</translation></message>
</context>
<context>
    <name>TF_PesquisaGlobal</name>
    <message><source>Pesquisa </source><translation>Search </translation></message>
    <message><source>&amp;OK</source><translation>&amp;OK</translation></message>
    <message><source>&amp;Cancela</source><translation>&amp;Cancel</translation></message>
    <message><source>Modo de Pesquisa:</source><translation>Search mode:</translation></message>
    <message><source>Conteúdo</source><translation>Contents</translation></message>
    <message><source>Iniciado por</source><translation>Starting with</translation></message>
    <message><source>Finalizado por</source><translation>Ending with</translation></message>
    <message><source>&amp;Pesquisar</source><translation>&amp;Search</translation></message>
    <message><source>OK</source><translation>OK</translation></message>
    <message><source>Cancela</source><translation>Cancel</translation></message>
    <message><source>&amp;Localizar</source><translation>&amp;Find</translation></message>
    <message><source>Erro no filtro!</source><translation>Filter error!</translation></message>
</context>
<context>
    <name>TF_PesquisaGlobal5Report</name>
    <message><source>&amp;Localizar</source><translation>&amp;Find</translation></message>
    <message><source>Localiza um registro</source><translation>Finds a record</translation></message>
    <message><source>Localizar</source><translation>Find</translation></message>
    <message><source>Ativos</source><translation>Active</translation></message>
    <message><source>Inativos</source><translation>Inactive</translation></message>
    <message><source>Selecionar Todos</source><translation>Select all</translation></message>
    <message><source>Desmarcar Todos</source><translation>Unselect all</translation></message>
    <message><source>Inverter Seleção</source><translation>Invert selection</translation></message>
    <message><source>Informe uma das situações, &quot;Ativo&quot; ou &quot;Inativo&quot; !</source><translation>Choose one of the states, &quot;Active&quot; or &quot;Inactive&quot;!</translation></message>
</context>
</TS>
