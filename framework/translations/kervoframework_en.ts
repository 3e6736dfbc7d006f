<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pt_BR">
<context>
    <name>TF_Global_Form5</name>
    <message><source>&lt;Inserir um Título&gt;</source><translation>&lt;Insert a Title&gt;</translation></message>
</context>
<context>
    <name>TF_Single_Form5</name>
    <message><source>&amp;Sair</source><translation>E&amp;xit</translation></message>
    <message><source>Fechar a tela</source><translation>Close the screen</translation></message>
</context>
</TS>
