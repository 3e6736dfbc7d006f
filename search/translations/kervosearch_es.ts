<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="pt_BR">
<context>
    <name>TLookupDialog</name>
    <message><source>Pesquisa </source><translation>Búsqueda </translation></message>
    <message><source>&amp;OK</source><translation>&amp;OK</translation></message>
    <message><source>&amp;Cancela</source><translation>&amp;Cancela</translation></message>
    <message><source>&amp;Maiúsculas</source><translation>&amp;Mayúsculas</translation></message>
    <message><source>Mi&amp;núsculas</source><translation>Mi&amp;núsculas</translation></message>
    <message><source>&amp;Idêntico</source><translation>&amp;Idéntico</translation></message>
    <message><source>OK</source><translation>OK</translation></message>
    <message><source>Cancela</source><translation>Cancela</translation></message>
    <message>
        <source>O texto pesquisado tem mais de %1 caracteres: nenhuma coluna guarda um texto tão longo.</source>
        <translation>El texto buscado tiene más de %1 caracteres: ninguna columna guarda un texto tan largo.</translation>
    </message>
</context>
<context>
    <name>TF_PesquisaGlobal5</name>
    <message><source>&amp;Localizar</source><translation>&amp;Localizar</translation></message>
    <message><source>Localiza um registro</source><translation>Localiza un registro</translation></message>
    <message><source>Localizar</source><translation>Localizar</translation></message>
</context>
<context>
    <name>TF_PesquisaGlobal2</name>
    <message><source>&amp;Pesquisar</source><translation>&amp;Buscar</translation></message>
    <message><source>&amp;Localizar</source><translation>&amp;Localizar</translation></message>
</context>
<context>
    <name>TF_PesquisaGlobal</name>
    <message><source>Pesquisa </source><translation>Búsqueda </translation></message>
    <message><source>&amp;OK</source><translation>&amp;OK</translation></message>
    <message><source>&amp;Cancela</source><translation>&amp;Cancela</translation></message>
    <message><source>Modo de Pesquisa:</source><translation>Modo de búsqueda:</translation></message>
    <message><source>Conteúdo</source><translation>Contenido</translation></message>
    <message><source>Iniciado por</source><translation>Iniciado por</translation></message>
    <message><source>Finalizado por</source><translation>Terminado por</translation></message>
    <message><source>&amp;Pesquisar</source><translation>&amp;Buscar</translation></message>
    <message><source>OK</source><translation>OK</translation></message>
    <message><source>Cancela</source><translation>Cancela</translation></message>
    <message><source>&amp;Localizar</source><translation>&amp;Localizar</translation></message>
    <message><source>Erro no filtro!</source><translation>¡Error en el filtro!</translation></message>
</context>
<context>
    <name>TF_PesquisaGlobal5Report</name>
    <message><source>&amp;Localizar</source><translation>&amp;Localizar</translation></message>
    <message><source>Localiza um registro</source><translation>Localiza un registro</translation></message>
    <message><source>Localizar</source><translation>Localizar</translation></message>
    <message><source>Ativos</source><translation>Activos</translation></message>
    <message><source>Inativos</source><translation>Inactivos</translation></message>
    <message><source>Selecionar Todos</source><translation>Seleccionar todos</translation></message>
    <message><source>Desmarcar Todos</source><translation>Desmarcar todos</translation></message>
    <message><source>Inverter Seleção</source><translation>Invertir selección</translation></message>
    <message><source>Informe uma das situações, &quot;Ativo&quot; ou &quot;Inativo&quot; !</source><translation>Informe una de las situaciones, &quot;Activo&quot; o &quot;Inactivo&quot; !</translation></message>
</context>
</TS>
