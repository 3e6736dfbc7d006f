<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pt_BR">
<context>
    <name>TF_PesquisaGlobal</name>
    <message>
        <source>Pesquisa </source>
        <translation type="vanished">Search </translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="vanished">&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation type="vanished">&amp;Cancel</translation>
    </message>
    <message>
        <source>Modo de Pesquisa:</source>
        <translation type="vanished">Search mode:</translation>
    </message>
    <message>
        <source>Conteúdo</source>
        <translation type="vanished">Contents</translation>
    </message>
    <message>
        <source>Iniciado por</source>
        <translation type="vanished">Starting with</translation>
    </message>
    <message>
        <source>Finalizado por</source>
        <translation type="vanished">Ending with</translation>
    </message>
    <message>
        <source>&amp;Pesquisar</source>
        <translation type="vanished">&amp;Search</translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="vanished">OK</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation type="vanished">Cancel</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation type="vanished">&amp;Find</translation>
    </message>
    <message>
        <source>Erro no filtro!</source>
        <translation type="vanished">Filter error!</translation>
    </message>
</context>
<context>
    <name>TF_PesquisaGlobal2</name>
    <message>
        <source>&amp;Pesquisar</source>
        <translation type="vanished">&amp;Search</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation type="vanished">&amp;Find</translation>
    </message>
</context>
<context>
    <name>TF_PesquisaGlobal5</name>
    <message>
        <source>&amp;Localizar</source>
        <translation type="vanished">&amp;Find</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation type="vanished">Finds a record</translation>
    </message>
    <message>
        <source>Localizar</source>
        <translation type="vanished">Find</translation>
    </message>
</context>
<context>
    <name>TF_PesquisaGlobal5Report</name>
    <message>
        <source>&amp;Localizar</source>
        <translation type="vanished">&amp;Find</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation type="vanished">Finds a record</translation>
    </message>
    <message>
        <source>Localizar</source>
        <translation type="vanished">Find</translation>
    </message>
    <message>
        <source>Ativos</source>
        <translation type="vanished">Active</translation>
    </message>
    <message>
        <source>Inativos</source>
        <translation type="vanished">Inactive</translation>
    </message>
    <message>
        <source>Selecionar Todos</source>
        <translation type="vanished">Select all</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation type="vanished">Unselect all</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation type="vanished">Invert selection</translation>
    </message>
    <message>
        <source>Informe uma das situações, &quot;Ativo&quot; ou &quot;Inativo&quot; !</source>
        <translation type="vanished">Choose one of the states, &quot;Active&quot; or &quot;Inactive&quot;!</translation>
    </message>
</context>
<context>
    <name>TLookupDialog</name>
    <message>
        <source>Pesquisa </source>
        <translation type="vanished">Search </translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="vanished">&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation type="vanished">&amp;Cancel</translation>
    </message>
    <message>
        <source>&amp;Maiúsculas</source>
        <translation type="vanished">&amp;Upper case</translation>
    </message>
    <message>
        <source>Mi&amp;núsculas</source>
        <translation type="vanished">&amp;Lower case</translation>
    </message>
    <message>
        <source>&amp;Idêntico</source>
        <translation type="vanished">&amp;Exact</translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="vanished">OK</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation type="vanished">Cancel</translation>
    </message>
</context>
</TS>
