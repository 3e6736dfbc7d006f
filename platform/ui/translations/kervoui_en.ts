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
</TS>
