<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="pt_BR">
<context>
    <name>MessageBoxes</name>
    <message><source>Advertência</source><translation>Advertencia</translation></message>
    <message><source>Informação</source><translation>Información</translation></message>
    <message><source>Erro</source><translation>Error</translation></message>
    <message><source>Confirmação</source><translation>Confirmación</translation></message>
    <message><source>&amp;Sim</source><translation>&amp;Sí</translation></message>
    <message><source>&amp;Não</source><translation>&amp;No</translation></message>
    <message><source>OK</source><translation>OK</translation></message>
    <message><source>Cancela</source><translation>Cancelar</translation></message>
</context>
<context>
    <name>kui::DbEdit</name>
    <message><source>&quot;%1&quot; não é um número válido. Separe os milhares com &quot;%2&quot; e os decimais com &quot;%3&quot;.</source><translation>&quot;%1&quot; no es un número válido. Separe los miles con &quot;%2&quot; y los decimales con &quot;%3&quot;.</translation></message>
</context>
<context>
    <name>kui::DbNavigator</name>
    <message><source>Primeiro registro</source><translation>Primer registro</translation></message>
    <message><source>Registro anterior</source><translation>Registro anterior</translation></message>
    <message><source>Próximo registro</source><translation>Próximo registro</translation></message>
    <message><source>Último registro</source><translation>Último registro</translation></message>
    <message><source>Inserir registro</source><translation>Insertar registro</translation></message>
    <message><source>Excluir registro</source><translation>Borrar registro</translation></message>
    <message><source>Alterar registro</source><translation>Editar registro</translation></message>
    <message><source>Gravar alteração</source><translation>Grabar cambios</translation></message>
    <message><source>Cancelar alteração</source><translation>Cancelar cambios</translation></message>
    <message><source>Atualizar dados</source><translation>Actualizar datos</translation></message>
    <message><source>Excluir o registro?</source><translation>¿Borrar el registro?</translation></message>
</context>
<context>
    <name>kui::DbTableView</name>
    <message><source>&lt;Sem dados para exibir&gt;</source><translation>&lt;Sin datos para mostrar&gt;</translation></message>
</context>
<context>
    <name>kui::ExportToFile</name>
    <message><source>1 linha exportada para &quot;%1&quot;.</source><translation>1 fila exportada a &quot;%1&quot;.</translation></message>
    <message><source>Planilha do Excel (*.xlsx)</source><translation>Hoja de cálculo de Excel (*.xlsx)</translation></message>
    <message><source>Texto separado por ponto e vírgula (*.csv)</source><translation>Texto separado por punto y coma (*.csv)</translation></message>
    <message><source>Texto separado por vírgulas (*.csv)</source><translation>Texto separado por comas (*.csv)</translation></message>
    <message><source>Exportar</source><translation>Exportar</translation></message>
    <message><source>O arquivo &quot;%1&quot; já existe. Deseja substituí-lo?</source><translation>El archivo &quot;%1&quot; ya existe. ¿Desea reemplazarlo?</translation></message>
    <message><source>Cancelar</source><translation>Cancelar</translation></message>
    <message><source>Exportando…</source><translation>Exportando…</translation></message>
    <message><source>Exportadas %1 de %2 linhas…</source><translation>Exportadas %1 de %2 filas…</translation></message>
    <message><source>Exportadas %1 linhas…</source><translation>Exportadas %1 filas…</translation></message>
    <message><source>Exportação cancelada. Nenhum arquivo foi gravado.</source><translation>Exportación cancelada. No se grabó ningún archivo.</translation></message>
    <message><source>%1 linhas exportadas para &quot;%2&quot;.</source><translation>%1 filas exportadas a &quot;%2&quot;.</translation></message>
</context>
</TS>
