<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pt_BR">
<context>
    <name>TF_EntryGrid5</name>
    <message><source>E&amp;xportar</source><translation>Expor&amp;t</translation></message>
    <message><source>Exporta a lista para uma planilha ou um arquivo CSV</source><translation>Exports the list to a spreadsheet or a CSV file</translation></message>
    <message><source>EntryGrid5</source><translation>EntryGrid5</translation></message>
    <message><source>&amp;Novo</source><translation>&amp;New</translation></message>
    <message><source>&amp;Altera</source><translation>&amp;Edit</translation></message>
    <message><source>&amp;Exclui</source><translation>&amp;Delete</translation></message>
    <message><source>&amp;Localiza</source><translation>&amp;Find</translation></message>
    <message><source>&amp;Filtro</source><translation>&amp;Filter</translation></message>
    <message><source>&amp;Imprime</source><translation>&amp;Print</translation></message>
    <message><source>&amp;Sair</source><translation>E&amp;xit</translation></message>
    <message><source>Listagem </source><translation>Report</translation></message>
    <message><source>Cria um novo registro</source><translation>Creates a new record</translation></message>
    <message><source>Altera o registro corrente</source><translation>Edits the current record</translation></message>
    <message><source>Exclui o registro corrente</source><translation>Deletes the current record</translation></message>
    <message><source>Localiza um registro</source><translation>Finds a record</translation></message>
    <message><source>Filtra os dados</source><translation>Filters the data</translation></message>
    <message><source>Imprime relatório de conferência</source><translation>Prints a checking report</translation></message>
    <message><source>Fechar a janela</source><translation>Close the window</translation></message>
</context>
</TS>
