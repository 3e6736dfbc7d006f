<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="pt_BR">
<context>
    <name>TF_Global_Form5</name>
    <message><source>&lt;Inserir um Título&gt;</source><translation>&lt;Insertar un Título&gt;</translation></message>
</context>
<context>
    <name>TF_Single_Form5</name>
    <message><source>&amp;Sair</source><translation>&amp;Salir</translation></message>
    <message><source>Fechar a tela</source><translation>Cerrar la pantalla</translation></message>
</context>
</TS>
