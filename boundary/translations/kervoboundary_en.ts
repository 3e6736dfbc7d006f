<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pt_BR">
<context>
    <name>TF_Erro</name>
    <message>
        <source>Mensagem</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Copiar informações técnicas</source>
        <translation>Copy technical information</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>Ex_F_Portaria</name>
    <message>
        <source>Data/hora do servidor é muito diferente do computador local.</source>
        <translation>The server's date/time is very different from the local computer's.</translation>
    </message>
    <message>
        <source>A tela da portaria não está disponível</source>
        <translation>The gatehouse screen is not available</translation>
    </message>
</context>
</TS>
