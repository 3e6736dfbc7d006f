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
</TS>
