<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="pt_BR">
<context>
    <name>TF_EntryGrid5</name>
    <message><source>E&amp;xportar</source><translation>E&amp;xportar</translation></message>
    <message><source>Exporta a lista para uma planilha ou um arquivo CSV</source><translation>Exporta la lista a una hoja de cálculo o a un archivo CSV</translation></message>
    <message><source>EntryGrid5</source><translation>EntryGrid5</translation></message>
    <message><source>&amp;Novo</source><translation>&amp;Nuevo</translation></message>
    <message><source>&amp;Altera</source><translation>&amp;Edita</translation></message>
    <message><source>&amp;Exclui</source><translation>&amp;Borra</translation></message>
    <message><source>&amp;Localiza</source><translation>En&amp;contra</translation></message>
    <message><source>&amp;Filtro</source><translation>&amp;Filtro</translation></message>
    <message><source>&amp;Imprime</source><translation>&amp;Imprime</translation></message>
    <message><source>&amp;Sair</source><translation>&amp;Salir</translation></message>
    <message><source>Listagem </source><translation>Listado</translation></message>
    <message><source>Cria um novo registro</source><translation>Crea un nuevo registro</translation></message>
    <message><source>Altera o registro corrente</source><translation>Edita el registro actual</translation></message>
    <message><source>Exclui o registro corrente</source><translation>Borra el registro actual</translation></message>
    <message><source>Localiza um registro</source><translation>Encuentra un registro</translation></message>
    <message><source>Filtra os dados</source><translation>Filtra los datos</translation></message>
    <message><source>Imprime relatório de conferência</source><translation>Imprime informe de conferencia</translation></message>
    <message><source>Fechar a janela</source><translation>Cerrar la ventana</translation></message>
</context>
</TS>
