<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pt_BR">
<context>
    <name>TF_DetailGrid5</name>
    <message><source>&amp;Novo</source><translation>&amp;New</translation></message>
    <message><source>&amp;Sair</source><translation>E&amp;xit</translation></message>
    <message><source>&amp;Adiciona</source><translation>&amp;Adds</translation></message>
    <message><source>&amp;Exclui</source><translation>&amp;Delete</translation></message>
    <message><source>Deseja excluir registro?</source><translation>Do you delete record?</translation></message>
    <message><source>Dados alterados. Deseja gravar o registro?</source><translation>Do you save record?</translation></message>
</context>
</TS>
