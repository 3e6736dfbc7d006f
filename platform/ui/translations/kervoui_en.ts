<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pt_BR">
<context>
    <name>MessageBoxes</name>
    <message><source>Advertência</source><translation>Warning</translation></message>
    <message><source>Informação</source><translation>Information</translation></message>
    <message><source>Erro</source><translation>Error</translation></message>
    <message><source>Confirmação</source><translation>Confirmation</translation></message>
    <message><source>&amp;Sim</source><translation>&amp;Yes</translation></message>
    <message><source>&amp;Não</source><translation>&amp;No</translation></message>
    <message><source>OK</source><translation>OK</translation></message>
    <message><source>Cancela</source><translation>Cancel</translation></message>
</context>
<context>
    <name>kui::DbEdit</name>
    <message><source>&quot;%1&quot; não é um número válido. Separe os milhares com &quot;%2&quot; e os decimais com &quot;%3&quot;.</source><translation>&quot;%1&quot; is not a valid number. Separate thousands with &quot;%2&quot; and decimals with &quot;%3&quot;.</translation></message>
</context>
<context>
    <name>kui::DbNavigator</name>
    <message><source>Primeiro registro</source><translation>First record</translation></message>
    <message><source>Registro anterior</source><translation>Prior record</translation></message>
    <message><source>Próximo registro</source><translation>Next record</translation></message>
    <message><source>Último registro</source><translation>Last record</translation></message>
    <message><source>Inserir registro</source><translation>Insert record</translation></message>
    <message><source>Excluir registro</source><translation>Delete record</translation></message>
    <message><source>Alterar registro</source><translation>Edit record</translation></message>
    <message><source>Gravar alteração</source><translation>Post edit</translation></message>
    <message><source>Cancelar alteração</source><translation>Cancel edit</translation></message>
    <message><source>Atualizar dados</source><translation>Refresh data</translation></message>
    <message><source>Excluir o registro?</source><translation>Delete record?</translation></message>
</context>
<context>
    <name>kui::DbTableView</name>
    <message><source>&lt;Sem dados para exibir&gt;</source><translation>&lt;No data to display&gt;</translation></message>
</context>
<context>
    <name>kui::ExportToFile</name>
    <message><source>1 linha exportada para &quot;%1&quot;.</source><translation>1 row exported to &quot;%1&quot;.</translation></message>
    <message><source>Planilha do Excel (*.xlsx)</source><translation>Excel workbook (*.xlsx)</translation></message>
    <message><source>Texto separado por ponto e vírgula (*.csv)</source><translation>Semicolon-separated text (*.csv)</translation></message>
    <message><source>Texto separado por vírgulas (*.csv)</source><translation>Comma-separated text (*.csv)</translation></message>
    <message><source>Exportar</source><translation>Export</translation></message>
    <message><source>O arquivo &quot;%1&quot; já existe. Deseja substituí-lo?</source><translation>The file &quot;%1&quot; already exists. Do you want to replace it?</translation></message>
    <message><source>Cancelar</source><translation>Cancel</translation></message>
    <message><source>Exportando…</source><translation>Exporting…</translation></message>
    <message><source>Exportadas %1 de %2 linhas…</source><translation>Exported %1 of %2 rows…</translation></message>
    <message><source>Exportadas %1 linhas…</source><translation>Exported %1 rows…</translation></message>
    <message><source>Exportação cancelada. Nenhum arquivo foi gravado.</source><translation>Export cancelled. No file was written.</translation></message>
    <message><source>%1 linhas exportadas para &quot;%2&quot;.</source><translation>%1 rows exported to &quot;%2&quot;.</translation></message>
</context>
</TS>
