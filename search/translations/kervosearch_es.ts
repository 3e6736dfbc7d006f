<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="pt_BR">
<context>
    <name>TF_PesquisaGlobal</name>
    <message>
        <source>Pesquisa </source>
        <translation type="vanished">Búsqueda </translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="vanished">&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation type="vanished">&amp;Cancela</translation>
    </message>
    <message>
        <source>Modo de Pesquisa:</source>
        <translation type="vanished">Modo de búsqueda:</translation>
    </message>
    <message>
        <source>Conteúdo</source>
        <translation type="vanished">Contenido</translation>
    </message>
    <message>
        <source>Iniciado por</source>
        <translation type="vanished">Iniciado por</translation>
    </message>
    <message>
        <source>Finalizado por</source>
        <translation type="vanished">Terminado por</translation>
    </message>
    <message>
        <source>&amp;Pesquisar</source>
        <translation type="vanished">&amp;Buscar</translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="vanished">OK</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation type="vanished">Cancela</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation type="vanished">&amp;Localizar</translation>
    </message>
    <message>
        <source>Erro no filtro!</source>
        <translation type="vanished">¡Error en el filtro!</translation>
    </message>
</context>
<context>
    <name>TF_PesquisaGlobal2</name>
    <message>
        <source>&amp;Pesquisar</source>
        <translation type="vanished">&amp;Buscar</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation type="vanished">&amp;Localizar</translation>
    </message>
</context>
<context>
    <name>TF_PesquisaGlobal5</name>
    <message>
        <source>&amp;Localizar</source>
        <translation type="vanished">&amp;Localizar</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation type="vanished">Localiza un registro</translation>
    </message>
    <message>
        <source>Localizar</source>
        <translation type="vanished">Localizar</translation>
    </message>
</context>
<context>
    <name>TF_PesquisaGlobal5Report</name>
    <message>
        <source>&amp;Localizar</source>
        <translation type="vanished">&amp;Localizar</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation type="vanished">Localiza un registro</translation>
    </message>
    <message>
        <source>Localizar</source>
        <translation type="vanished">Localizar</translation>
    </message>
    <message>
        <source>Ativos</source>
        <translation type="vanished">Activos</translation>
    </message>
    <message>
        <source>Inativos</source>
        <translation type="vanished">Inactivos</translation>
    </message>
    <message>
        <source>Selecionar Todos</source>
        <translation type="vanished">Seleccionar todos</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation type="vanished">Desmarcar todos</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation type="vanished">Invertir selección</translation>
    </message>
    <message>
        <source>Informe uma das situações, &quot;Ativo&quot; ou &quot;Inativo&quot; !</source>
        <translation type="vanished">Informe una de las situaciones, &quot;Activo&quot; o &quot;Inactivo&quot; !</translation>
    </message>
</context>
<context>
    <name>TLookupDialog</name>
    <message>
        <source>Pesquisa </source>
        <translation type="vanished">Búsqueda </translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="vanished">&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation type="vanished">&amp;Cancela</translation>
    </message>
    <message>
        <source>&amp;Maiúsculas</source>
        <translation type="vanished">&amp;Mayúsculas</translation>
    </message>
    <message>
        <source>Mi&amp;núsculas</source>
        <translation type="vanished">Mi&amp;núsculas</translation>
    </message>
    <message>
        <source>&amp;Idêntico</source>
        <translation type="vanished">&amp;Idéntico</translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="vanished">OK</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation type="vanished">Cancela</translation>
    </message>
</context>
</TS>
