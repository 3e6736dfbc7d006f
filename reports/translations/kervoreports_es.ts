<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="pt_BR">
<context>
    <name>TF_Preview</name>
    <message><source>Exportar</source><translation>Exportar</translation></message>
    <message><source>E&amp;xportar</source><translation>E&amp;xportar</translation></message>
    <message><source>Exportar as linhas do relatório para uma planilha ou um arquivo CSV</source><translation>Exportar las filas del informe a una hoja de cálculo o a un archivo CSV</translation></message>
    <message><source>Visualização</source><translation>Visualización</translation></message>
    <message><source>&amp;Sair</source><translation>&amp;Salir</translation></message>
    <message><source>Fechar a janela</source><translation>Cerrar la ventana</translation></message>
    <message><source>&amp;Imprime</source><translation>&amp;Imprime</translation></message>
    <message><source>Imprimir o relatório</source><translation>Imprimir el informe</translation></message>
    <message><source>&amp;PDF</source><translation>&amp;PDF</translation></message>
    <message><source>Salvar o relatório em PDF</source><translation>Guardar el informe en PDF</translation></message>
    <message><source>Paginação</source><translation>Paginación</translation></message>
    <message><source>Primeira página</source><translation>Primera página</translation></message>
    <message><source>Página anterior</source><translation>Página anterior</translation></message>
    <message><source>Ir para a página ...</source><translation>Ir a la página ...</translation></message>
    <message><source>Próxima página</source><translation>Página siguiente</translation></message>
    <message><source>Última página</source><translation>Última página</translation></message>
    <message><source>Zoom</source><translation>Zoom</translation></message>
    <message><source>Largura da Página</source><translation>Ancho de página</translation></message>
    <message><source>Página Inteira</source><translation>Página entera</translation></message>
    <message><source>Tamanho Normal</source><translation>Tamaño normal</translation></message>
    <message><source>Imprime</source><translation>Imprime</translation></message>
    <message><source>Ir para página ...</source><translation>Ir a la página ...</translation></message>
    <message><source>Sair</source><translation>Salir</translation></message>
    <message><source>Salvar como PDF</source><translation>Guardar como PDF</translation></message>
    <message><source>Arquivos PDF (*.pdf)</source><translation>Archivos PDF (*.pdf)</translation></message>
</context>
<context>
    <name>TF_ProcessarContabilizacaoInconsistencia</name>
    <message><source>Inconsistências Contábeis</source><translation>Inconsistencias contables</translation></message>
    <message><source>&amp;Imprime</source><translation>&amp;Imprime</translation></message>
    <message><source>Imprimir o relatório</source><translation>Imprimir el informe</translation></message>
    <message><source>Empresa</source><translation>Empresa</translation></message>
    <message><source>Data</source><translation>Fecha</translation></message>
    <message><source>Chave</source><translation>Clave</translation></message>
    <message><source>Espécie</source><translation>Especie</translation></message>
    <message><source>Documento</source><translation>Documento</translation></message>
    <message><source>Descrição</source><translation>Descripción</translation></message>
    <message><source>Relação Inconsistências Contabilização</source><translation>Relación de inconsistencias de contabilización</translation></message>
    <message><source>Empresa:</source><translation>Empresa:</translation></message>
    <message><source>Período:</source><translation>Período:</translation></message>
    <message><source>Kervo - Sistemas Corporativos - RB</source><translation>Kervo - Sistemas Corporativos - RB</translation></message>
    <message><source>Emissão:</source><translation>Emisión:</translation></message>
    <message><source>Pag.:</source><translation>Pág.:</translation></message>
</context>
</TS>
