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
<context>
    <name>EngineErrorMessage</name>
    <message>
        <source>O comando enviado ao banco de dados contém um erro de sintaxe.
Informe o suporte do sistema.</source>
        <translation>The command sent to the database contains a syntax error.
Please inform the system support.</translation>
    </message>
    <message>
        <source>O banco de dados recusou o comando enviado.
Informe o suporte do sistema.</source>
        <translation>The database refused the command sent.
Please inform the system support.</translation>
    </message>
    <message>
        <source>O comando usa uma tabela ou visão que não existe no banco de dados.
Informe o suporte do sistema.</source>
        <translation>The command uses a table or view that does not exist in the database.
Please inform the system support.</translation>
    </message>
    <message>
        <source>A tabela ou visão %1 não existe no banco de dados.
Informe o suporte do sistema.</source>
        <translation>The table or view %1 does not exist in the database.
Please inform the system support.</translation>
    </message>
    <message>
        <source>O comando usa um campo que não existe no banco de dados.
Informe o suporte do sistema.</source>
        <translation>The command uses a field that does not exist in the database.
Please inform the system support.</translation>
    </message>
    <message>
        <source>O campo %1 não existe no banco de dados.
Informe o suporte do sistema.</source>
        <translation>The field %1 does not exist in the database.
Please inform the system support.</translation>
    </message>
    <message>
        <source>Uma função usada no comando não existe no banco de dados ou não aceita os tipos de dados informados.
Informe o suporte do sistema.</source>
        <translation>A function used in the command does not exist in the database or does not accept the data types given.
Please inform the system support.</translation>
    </message>
    <message>
        <source>A função %1 não existe no banco de dados ou não aceita os tipos de dados usados no comando.
Informe o suporte do sistema.</source>
        <translation>The function %1 does not exist in the database or does not accept the data types used in the command.
Please inform the system support.</translation>
    </message>
    <message>
        <source>O comando usa um objeto que não existe no banco de dados.
Informe o suporte do sistema.</source>
        <translation>The command uses an object that does not exist in the database.
Please inform the system support.</translation>
    </message>
    <message>
        <source>O comando mistura tipos de dados incompatíveis (texto, número ou data).
Informe o suporte do sistema.</source>
        <translation>The command mixes incompatible data types (text, number or date).
Please inform the system support.</translation>
    </message>
    <message>
        <source>O valor informado não é um número válido. Verifique!</source>
        <translation>The value given is not a valid number. Please check!</translation>
    </message>
    <message>
        <source>A data ou hora informada não é válida. Verifique!</source>
        <translation>The date or time given is not valid. Please check!</translation>
    </message>
    <message>
        <source>O número informado é grande demais. Verifique!</source>
        <translation>The number given is too large. Please check!</translation>
    </message>
    <message>
        <source>O cálculo resultou em uma divisão por zero. Verifique os valores informados!</source>
        <translation>The calculation resulted in a division by zero. Please check the values given!</translation>
    </message>
    <message>
        <source>O valor informado não é válido. Verifique!</source>
        <translation>The value given is not valid. Please check!</translation>
    </message>
    <message>
        <source>Registro duplicado: já existe um registro com esta mesma chave.</source>
        <translation>Duplicate record: a record with this same key already exists.</translation>
    </message>
    <message>
        <source>O banco de dados não aceitou a gravação: uma regra de integridade não foi atendida.
Verifique os dados informados!</source>
        <translation>The database did not accept the save: an integrity rule was not met.
Please check the data given!</translation>
    </message>
    <message>
        <source>O registro foi alterado ou excluído por outro usuário: nada foi gravado.
Consulte novamente e refaça a alteração.</source>
        <translation>The record was changed or deleted by another user: nothing was saved.
Search again and redo the change.</translation>
    </message>
    <message>
        <source>O banco de dados está ocupado por outro usuário.
Aguarde alguns instantes e tente novamente.</source>
        <translation>The database is busy with another user.
Wait a few moments and try again.</translation>
    </message>
    <message>
        <source>O banco de dados está disponível somente para leitura: nada foi gravado.
Informe o suporte do sistema.</source>
        <translation>The database is available for reading only: nothing was saved.
Please inform the system support.</translation>
    </message>
    <message>
        <source>Não há espaço em disco para o banco de dados: nada foi gravado.
Informe o suporte do sistema.</source>
        <translation>There is no disk space left for the database: nothing was saved.
Please inform the system support.</translation>
    </message>
    <message>
        <source>O servidor de banco de dados está sem recursos no momento.
Aguarde alguns instantes e tente novamente.</source>
        <translation>The database server is out of resources at the moment.
Wait a few moments and try again.</translation>
    </message>
    <message>
        <source>Falha de leitura ou gravação no disco do banco de dados.
Informe o suporte do sistema.</source>
        <translation>Read or write failure on the database disk.
Please inform the system support.</translation>
    </message>
    <message>
        <source>O arquivo do banco de dados está danificado ou não é um banco de dados do sistema.
Informe o suporte do sistema.</source>
        <translation>The database file is damaged or is not a database of the system.
Please inform the system support.</translation>
    </message>
    <message>
        <source>Não foi possível conectar ao banco de dados.
Verifique a configuração da estação e tente novamente.</source>
        <translation>Could not connect to the database.
Check the workstation settings and try again.</translation>
    </message>
    <message>
        <source>A conexão com o banco de dados foi perdida.
Feche o sistema e entre novamente.</source>
        <translation>The connection to the database was lost.
Close the system and log in again.</translation>
    </message>
    <message>
        <source>Usuário ou senha inválidos.</source>
        <translation>Invalid user or password.</translation>
    </message>
    <message>
        <source>O usuário não tem permissão para esta operação no banco de dados.</source>
        <translation>The user has no permission for this operation on the database.</translation>
    </message>
    <message>
        <source>A operação foi desfeita porque um comando anterior falhou: nada foi gravado.
Tente novamente.</source>
        <translation>The operation was undone because an earlier command failed: nothing was saved.
Try again.</translation>
    </message>
    <message>
        <source>O comando foi cancelado antes de terminar.
Tente novamente.</source>
        <translation>The command was cancelled before it finished.
Try again.</translation>
    </message>
    <message>
        <source>O comando ultrapassa um limite do banco de dados (texto ou valor grande demais).
Informe o suporte do sistema.</source>
        <translation>The command exceeds a database limit (text or value too large).
Please inform the system support.</translation>
    </message>
    <message>
        <source>O sistema não conseguiu preparar o comando para este banco de dados.
Informe o suporte do sistema.</source>
        <translation>The system could not prepare the command for this database.
Please inform the system support.</translation>
    </message>
    <message>
        <source>Erro no banco de dados.
Copie as informações técnicas (botão direito sobre esta mensagem) e informe o suporte do sistema.</source>
        <translation>Database error.
Copy the technical information (right-click on this message) and inform the system support.</translation>
    </message>
</context>
</TS>
