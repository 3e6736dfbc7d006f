<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pt_BR">
<context>
    <name>kexp</name>
    <message><source>Não foi possível gravar o arquivo &quot;%1&quot;: %2.</source><translation>Could not write the file &quot;%1&quot;: %2.</translation></message>
    <message><source>o disco está cheio</source><translation>the disk is full</translation></message>
    <message><source>a cota de disco se esgotou</source><translation>the disk quota is used up</translation></message>
    <message><source>o arquivo passou do tamanho permitido</source><translation>the file grew past the size allowed</translation></message>
    <message><source>sem permissão para gravar nessa pasta</source><translation>no permission to write in that folder</translation></message>
    <message><source>a pasta só permite leitura</source><translation>the folder is read-only</translation></message>
    <message><source>a pasta não existe</source><translation>the folder does not exist</translation></message>
    <message><source>já existe uma pasta com esse nome</source><translation>a folder of that name already exists</translation></message>
    <message><source>a biblioteca de planilhas falhou (%1)</source><translation>the spreadsheet library failed (%1)</translation></message>
    <message><source>não foi possível criar os arquivos temporários em &quot;%1&quot;</source><translation>the temporary files could not be made in &quot;%1&quot;</translation></message>
    <message><source>A planilha comporta no máximo 1.048.576 linhas. Exporte em CSV ou filtre a lista.</source><translation>A sheet holds at most 1,048,576 rows. Export as CSV or filter the list.</translation></message>
    <message><source>A planilha comporta no máximo 16.384 colunas.</source><translation>A sheet holds at most 16,384 columns.</translation></message>
</context>
</TS>
