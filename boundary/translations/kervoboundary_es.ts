<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="pt_BR">
<context>
    <name>TF_Erro</name>
    <message>
        <source>Mensagem</source>
        <translation>Mensaje</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Copiar informações técnicas</source>
        <translation>Copiar información técnica</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Cerrar</translation>
    </message>
</context>
<context>
    <name>Ex_F_Portaria</name>
    <message>
        <source>Data/hora do servidor é muito diferente do computador local.</source>
        <translation>La fecha/hora del servidor es muy diferente de la del ordenador local.</translation>
    </message>
    <message>
        <source>A tela da portaria não está disponível</source>
        <translation>La pantalla de portería no está disponible</translation>
    </message>
</context>
<context>
    <name>EngineErrorMessage</name>
    <message>
        <source>O comando enviado ao banco de dados contém um erro de sintaxe.
Informe o suporte do sistema.</source>
        <translation>El comando enviado a la base de datos contiene un error de sintaxis.
Informe al soporte del sistema.</translation>
    </message>
    <message>
        <source>O banco de dados recusou o comando enviado.
Informe o suporte do sistema.</source>
        <translation>La base de datos rechazó el comando enviado.
Informe al soporte del sistema.</translation>
    </message>
    <message>
        <source>O comando usa uma tabela ou visão que não existe no banco de dados.
Informe o suporte do sistema.</source>
        <translation>El comando usa una tabla o vista que no existe en la base de datos.
Informe al soporte del sistema.</translation>
    </message>
    <message>
        <source>A tabela ou visão %1 não existe no banco de dados.
Informe o suporte do sistema.</source>
        <translation>La tabla o vista %1 no existe en la base de datos.
Informe al soporte del sistema.</translation>
    </message>
    <message>
        <source>O comando usa um campo que não existe no banco de dados.
Informe o suporte do sistema.</source>
        <translation>El comando usa un campo que no existe en la base de datos.
Informe al soporte del sistema.</translation>
    </message>
    <message>
        <source>O campo %1 não existe no banco de dados.
Informe o suporte do sistema.</source>
        <translation>El campo %1 no existe en la base de datos.
Informe al soporte del sistema.</translation>
    </message>
    <message>
        <source>Uma função usada no comando não existe no banco de dados ou não aceita os tipos de dados informados.
Informe o suporte do sistema.</source>
        <translation>Una función usada en el comando no existe en la base de datos o no acepta los tipos de datos informados.
Informe al soporte del sistema.</translation>
    </message>
    <message>
        <source>A função %1 não existe no banco de dados ou não aceita os tipos de dados usados no comando.
Informe o suporte do sistema.</source>
        <translation>La función %1 no existe en la base de datos o no acepta los tipos de datos usados en el comando.
Informe al soporte del sistema.</translation>
    </message>
    <message>
        <source>O comando usa um objeto que não existe no banco de dados.
Informe o suporte do sistema.</source>
        <translation>El comando usa un objeto que no existe en la base de datos.
Informe al soporte del sistema.</translation>
    </message>
    <message>
        <source>O comando mistura tipos de dados incompatíveis (texto, número ou data).
Informe o suporte do sistema.</source>
        <translation>El comando mezcla tipos de datos incompatibles (texto, número o fecha).
Informe al soporte del sistema.</translation>
    </message>
    <message>
        <source>O valor informado não é um número válido. Verifique!</source>
        <translation>El valor informado no es un número válido. ¡Verifique!</translation>
    </message>
    <message>
        <source>A data ou hora informada não é válida. Verifique!</source>
        <translation>La fecha u hora informada no es válida. ¡Verifique!</translation>
    </message>
    <message>
        <source>O número informado é grande demais. Verifique!</source>
        <translation>El número informado es demasiado grande. ¡Verifique!</translation>
    </message>
    <message>
        <source>O cálculo resultou em uma divisão por zero. Verifique os valores informados!</source>
        <translation>El cálculo resultó en una división por cero. ¡Verifique los valores informados!</translation>
    </message>
    <message>
        <source>O valor informado não é válido. Verifique!</source>
        <translation>El valor informado no es válido. ¡Verifique!</translation>
    </message>
    <message>
        <source>Registro duplicado: já existe um registro com esta mesma chave.</source>
        <translation>Registro duplicado: ya existe un registro con esta misma clave.</translation>
    </message>
    <message>
        <source>O banco de dados não aceitou a gravação: uma regra de integridade não foi atendida.
Verifique os dados informados!</source>
        <translation>La base de datos no aceptó la grabación: no se cumplió una regla de integridad.
¡Verifique los datos informados!</translation>
    </message>
    <message>
        <source>O registro foi alterado ou excluído por outro usuário: nada foi gravado.
Consulte novamente e refaça a alteração.</source>
        <translation>El registro fue modificado o eliminado por otro usuario: no se grabó nada.
Consulte de nuevo y rehaga la modificación.</translation>
    </message>
    <message>
        <source>O banco de dados está ocupado por outro usuário.
Aguarde alguns instantes e tente novamente.</source>
        <translation>La base de datos está ocupada por otro usuario.
Espere unos instantes e intente de nuevo.</translation>
    </message>
    <message>
        <source>O banco de dados está disponível somente para leitura: nada foi gravado.
Informe o suporte do sistema.</source>
        <translation>La base de datos está disponible solo para lectura: no se grabó nada.
Informe al soporte del sistema.</translation>
    </message>
    <message>
        <source>Não há espaço em disco para o banco de dados: nada foi gravado.
Informe o suporte do sistema.</source>
        <translation>No hay espacio en disco para la base de datos: no se grabó nada.
Informe al soporte del sistema.</translation>
    </message>
    <message>
        <source>O servidor de banco de dados está sem recursos no momento.
Aguarde alguns instantes e tente novamente.</source>
        <translation>El servidor de base de datos está sin recursos en este momento.
Espere unos instantes e intente de nuevo.</translation>
    </message>
    <message>
        <source>Falha de leitura ou gravação no disco do banco de dados.
Informe o suporte do sistema.</source>
        <translation>Falla de lectura o grabación en el disco de la base de datos.
Informe al soporte del sistema.</translation>
    </message>
    <message>
        <source>O arquivo do banco de dados está danificado ou não é um banco de dados do sistema.
Informe o suporte do sistema.</source>
        <translation>El archivo de la base de datos está dañado o no es una base de datos del sistema.
Informe al soporte del sistema.</translation>
    </message>
    <message>
        <source>Não foi possível conectar ao banco de dados.
Verifique a configuração da estação e tente novamente.</source>
        <translation>No fue posible conectarse a la base de datos.
Verifique la configuración de la estación e intente de nuevo.</translation>
    </message>
    <message>
        <source>A conexão com o banco de dados foi perdida.
Feche o sistema e entre novamente.</source>
        <translation>Se perdió la conexión con la base de datos.
Cierre el sistema y entre de nuevo.</translation>
    </message>
    <message>
        <source>Usuário ou senha inválidos.</source>
        <translation>Usuario o contraseña inválidos.</translation>
    </message>
    <message>
        <source>O usuário não tem permissão para esta operação no banco de dados.</source>
        <translation>El usuario no tiene permiso para esta operación en la base de datos.</translation>
    </message>
    <message>
        <source>A operação foi desfeita porque um comando anterior falhou: nada foi gravado.
Tente novamente.</source>
        <translation>La operación fue deshecha porque falló un comando anterior: no se grabó nada.
Intente de nuevo.</translation>
    </message>
    <message>
        <source>O comando foi cancelado antes de terminar.
Tente novamente.</source>
        <translation>El comando fue cancelado antes de terminar.
Intente de nuevo.</translation>
    </message>
    <message>
        <source>O comando ultrapassa um limite do banco de dados (texto ou valor grande demais).
Informe o suporte do sistema.</source>
        <translation>El comando sobrepasa un límite de la base de datos (texto o valor demasiado grande).
Informe al soporte del sistema.</translation>
    </message>
    <message>
        <source>O sistema não conseguiu preparar o comando para este banco de dados.
Informe o suporte do sistema.</source>
        <translation>El sistema no pudo preparar el comando para esta base de datos.
Informe al soporte del sistema.</translation>
    </message>
    <message>
        <source>Erro no banco de dados.
Copie as informações técnicas (botão direito sobre esta mensagem) e informe o suporte do sistema.</source>
        <translation>Error en la base de datos.
Copie la información técnica (botón derecho sobre este mensaje) e informe al soporte del sistema.</translation>
    </message>
</context>
</TS>
