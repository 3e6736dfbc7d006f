<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="pt_BR">
<context>
    <name>kexp</name>
    <message><source>Não foi possível gravar o arquivo &quot;%1&quot;: %2.</source><translation>No se pudo grabar el archivo &quot;%1&quot;: %2.</translation></message>
    <message><source>o disco está cheio</source><translation>el disco está lleno</translation></message>
    <message><source>a cota de disco se esgotou</source><translation>se agotó la cuota de disco</translation></message>
    <message><source>o arquivo passou do tamanho permitido</source><translation>el archivo superó el tamaño permitido</translation></message>
    <message><source>sem permissão para gravar nessa pasta</source><translation>sin permiso para grabar en esa carpeta</translation></message>
    <message><source>a pasta só permite leitura</source><translation>la carpeta es de solo lectura</translation></message>
    <message><source>a pasta não existe</source><translation>la carpeta no existe</translation></message>
    <message><source>já existe uma pasta com esse nome</source><translation>ya existe una carpeta con ese nombre</translation></message>
    <message><source>a biblioteca de planilhas falhou (%1)</source><translation>la biblioteca de hojas de cálculo falló (%1)</translation></message>
    <message><source>não foi possível criar os arquivos temporários em &quot;%1&quot;</source><translation>no se pudieron crear los archivos temporales en &quot;%1&quot;</translation></message>
    <message><source>A planilha comporta no máximo 1.048.576 linhas. Exporte em CSV ou filtre a lista.</source><translation>La hoja de cálculo admite como máximo 1.048.576 filas. Exporte en CSV o filtre la lista.</translation></message>
    <message><source>A planilha comporta no máximo 16.384 colunas.</source><translation>La hoja de cálculo admite como máximo 16.384 columnas.</translation></message>
</context>
</TS>
