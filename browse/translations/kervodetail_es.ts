<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="pt_BR">
<context>
    <name>TF_DetailGrid5</name>
    <message><source>&amp;Novo</source><translation>&amp;Nuevo</translation></message>
    <message><source>&amp;Sair</source><translation>&amp;Salir</translation></message>
    <message><source>&amp;Adiciona</source><translation>&amp;Añade</translation></message>
    <message><source>&amp;Exclui</source><translation>&amp;Borra</translation></message>
    <message><source>Deseja excluir registro?</source><translation>Desea borrar el registro?</translation></message>
    <message><source>Dados alterados. Deseja gravar o registro?</source><translation>Desea gravar el registro?</translation></message>
</context>
</TS>
