<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pt_BR">
<context>
    <name>TF_Preview</name>
    <message><source>Exportar</source><translation>Export</translation></message>
    <message><source>E&amp;xportar</source><translation>Expor&amp;t</translation></message>
    <message><source>Exportar as linhas do relatório para uma planilha ou um arquivo CSV</source><translation>Export the report's rows to a spreadsheet or a CSV file</translation></message>
    <message><source>Visualização</source><translation>Preview</translation></message>
    <message><source>&amp;Sair</source><translation>E&amp;xit</translation></message>
    <message><source>Fechar a janela</source><translation>Close the window</translation></message>
    <message><source>&amp;Imprime</source><translation>&amp;Print</translation></message>
    <message><source>Imprimir o relatório</source><translation>Print the report</translation></message>
    <message><source>&amp;PDF</source><translation>&amp;PDF</translation></message>
    <message><source>Salvar o relatório em PDF</source><translation>Save the report as PDF</translation></message>
    <message><source>Paginação</source><translation>Pages</translation></message>
    <message><source>Primeira página</source><translation>First page</translation></message>
    <message><source>Página anterior</source><translation>Previous page</translation></message>
    <message><source>Ir para a página ...</source><translation>Go to page ...</translation></message>
    <message><source>Próxima página</source><translation>Next page</translation></message>
    <message><source>Última página</source><translation>Last page</translation></message>
    <message><source>Zoom</source><translation>Zoom</translation></message>
    <message><source>Largura da Página</source><translation>Page Width</translation></message>
    <message><source>Página Inteira</source><translation>Whole Page</translation></message>
    <message><source>Tamanho Normal</source><translation>Normal Size</translation></message>
    <message><source>Imprime</source><translation>Print</translation></message>
    <message><source>Ir para página ...</source><translation>Go to page ...</translation></message>
    <message><source>Sair</source><translation>Exit</translation></message>
    <message><source>Salvar como PDF</source><translation>Save as PDF</translation></message>
    <message><source>Arquivos PDF (*.pdf)</source><translation>PDF files (*.pdf)</translation></message>
</context>
<context>
    <name>TF_ProcessarContabilizacaoInconsistencia</name>
    <message><source>Inconsistências Contábeis</source><translation>Accounting Inconsistencies</translation></message>
    <message><source>&amp;Imprime</source><translation>&amp;Print</translation></message>
    <message><source>Imprimir o relatório</source><translation>Print the report</translation></message>
    <message><source>Empresa</source><translation>Company</translation></message>
    <message><source>Data</source><translation>Date</translation></message>
    <message><source>Chave</source><translation>Key</translation></message>
    <message><source>Espécie</source><translation>Kind</translation></message>
    <message><source>Documento</source><translation>Document</translation></message>
    <message><source>Descrição</source><translation>Description</translation></message>
    <message><source>Relação Inconsistências Contabilização</source><translation>Accounting Inconsistencies Report</translation></message>
    <message><source>Empresa:</source><translation>Company:</translation></message>
    <message><source>Período:</source><translation>Period:</translation></message>
    <message><source>Kervo - Sistemas Corporativos - RB</source><translation>Kervo - Sistemas Corporativos - RB</translation></message>
    <message><source>Emissão:</source><translation>Issued:</translation></message>
    <message><source>Pag.:</source><translation>Page:</translation></message>
</context>
</TS>
