<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="pt_BR">
<context>
    <name>NowKey</name>
    <message>
        <source>F5: data e hora atuais do servidor</source>
        <translation>F5: fecha y hora actuales del servidor</translation>
    </message>
</context>
<context>
    <name>TF_Portaria</name>
    <message>
        <source>Histórico</source>
        <translation>Historial</translation>
    </message>
    <message>
        <source>A foto &quot;%1&quot; não pôde ser lida como %2.</source>
        <translation>La foto &quot;%1&quot; no se pudo leer como %2.</translation>
    </message>
    <message>
        <source>Placa Carreta</source>
        <translation>Placa remolque</translation>
    </message>
    <message>
        <source>Data Chegada</source>
        <translation>Fecha llegada</translation>
    </message>
    <message>
        <source>Km Chegada</source>
        <translation>Km llegada</translation>
    </message>
    <message>
        <source>Data Entrada</source>
        <translation>Fecha entrada</translation>
    </message>
    <message>
        <source>Data Saída</source>
        <translation>Fecha salida</translation>
    </message>
    <message>
        <source>KM Saída</source>
        <translation>Km salida</translation>
    </message>
    <message>
        <source>Motorista</source>
        <translation>Conductor</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>Usuario</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Portaria</source>
        <translation>Portería</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Pendentes</source>
        <translation>Pendientes</translation>
    </message>
    <message>
        <source>Todos</source>
        <translation>Todos</translation>
    </message>
    <message>
        <source>Criação</source>
        <translation>Creación</translation>
    </message>
    <message>
        <source>Saída</source>
        <translation>Salida</translation>
    </message>
    <message>
        <source>Registra a saída do veículo em um passo (F8)</source>
        <translation>Registra la salida del vehículo en un paso (F8)</translation>
    </message>
    <message>
        <source>&amp;Turno</source>
        <translation>&amp;Turno</translation>
    </message>
    <message>
        <source>Relatório de Turno (Ctrl+T)</source>
        <translation>Informe de turno (Ctrl+T)</translation>
    </message>
    <message>
        <source>Relatório de Turno</source>
        <translation>Informe de turno</translation>
    </message>
    <message>
        <source>A data inicial não pode ser maior que a final</source>
        <translation>La fecha inicial no puede ser mayor que la final</translation>
    </message>
    <message>
        <source>A data final é menor que a inicial</source>
        <translation>La fecha final es menor que la inicial</translation>
    </message>
    <message>
        <source>Código Veículo e Número da Placa não cadastrado no Sistema.</source>
        <translation>Código de vehículo y número de placa no registrados en el sistema.</translation>
    </message>
    <message>
        <source>Veículo encontra-se Inativo no sistema. Verifique!</source>
        <translation>El vehículo está inactivo en el sistema. ¡Verifique!</translation>
    </message>
    <message>
        <source>Veículo encontra-se Baixado no sistema. Verifique!</source>
        <translation>El vehículo está dado de baja en el sistema. ¡Verifique!</translation>
    </message>
    <message>
        <source>Na empresa %1, já existe um veículo cadastrado com esta mesma placa, que ainda não possui Data de Saída! Por favor, verifique!</source>
        <translation>En la empresa %1 ya hay un vehículo registrado con esta misma placa que todavía no tiene fecha de salida. ¡Por favor, verifique!</translation>
    </message>
    <message>
        <source>Já existe um veículo cadastrado com esta mesma placa, que ainda não possui Data de Saída! Por favor, verifique!</source>
        <translation>Ya hay un vehículo registrado con esta misma placa que todavía no tiene fecha de salida. ¡Por favor, verifique!</translation>
    </message>
    <message>
        <source>É Necessário Informar a Placa do Veículo</source>
        <translation>Es necesario ingresar la placa del vehículo</translation>
    </message>
    <message>
        <source>É Necessário Informar a Data de Entrada ou Data de Chegada</source>
        <translation>Es necesario ingresar la fecha de entrada o la fecha de llegada</translation>
    </message>
    <message>
        <source>É Necessário Informar a Empresa</source>
        <translation>Es necesario ingresar la empresa</translation>
    </message>
    <message>
        <source>Atenção! Data de Chegada não pode ser maior que a Data de Entrada.</source>
        <translation>¡Atención! La fecha de llegada no puede ser mayor que la fecha de entrada.</translation>
    </message>
    <message>
        <source>Atenção! Data de Saída não pode ser menor que a Data de Entrada.</source>
        <translation>¡Atención! La fecha de salida no puede ser menor que la fecha de entrada.</translation>
    </message>
    <message>
        <source>Atenção! Km de Saída não pode ser menor que o Km de Chegada.</source>
        <translation>¡Atención! El km de salida no puede ser menor que el km de llegada.</translation>
    </message>
    <message>
        <source>Data Chegada</source>
        <comment>date kind</comment>
        <translation>Llegada</translation>
    </message>
    <message>
        <source>Data Entrada</source>
        <comment>date kind</comment>
        <translation>Entrada</translation>
    </message>
    <message>
        <source>Data Saída</source>
        <comment>date kind</comment>
        <translation>Salida</translation>
    </message>
    <message>
        <source>A placa %1 não está no formato brasileiro (AAA9999) nem no do Mercosul (AAA9A99). Confirma a placa assim mesmo?</source>
        <translation>La placa %1 no está en el formato brasileño (AAA9999) ni en el del Mercosur (AAA9A99). ¿Confirma la placa de todos modos?</translation>
    </message>
    <message>
        <source>Pátio</source>
        <translation>Patio</translation>
    </message>
    <message>
        <source>Mostra os veículos no pátio (F6)</source>
        <translation>Muestra los vehículos en el patio (F6)</translation>
    </message>
</context>
<context>
    <name>TF_PortariaDetalhe</name>
    <message>
        <source>Histórico</source>
        <translation>Historial</translation>
    </message>
    <message>
        <source>Deseja excluir o movimento da placa %1?</source>
        <translation>¿Desea borrar el movimiento de la placa %1?</translation>
    </message>
    <message>
        <source>Deseja excluir o movimento da placa %1, entrada %2?</source>
        <translation>¿Desea borrar el movimiento de la placa %1, entrada %2?</translation>
    </message>
    <message>
        <source>Não foi possível ler o arquivo &quot;%1&quot;. A foto não foi gravada.</source>
        <translation>No se pudo leer el archivo &quot;%1&quot;. La foto no se guardó.</translation>
    </message>
    <message>
        <source>O arquivo &quot;%1&quot; tem mais que 10 MB. A foto não foi gravada.</source>
        <translation>El archivo &quot;%1&quot; tiene más de 10 MB. La foto no se guardó.</translation>
    </message>
    <message>
        <source>O arquivo &quot;%1&quot; não é uma imagem %2 válida. A foto não foi gravada.</source>
        <translation>El archivo &quot;%1&quot; no es una imagen %2 válida. La foto no se guardó.</translation>
    </message>
    <message>
        <source>Detalhes do Veículo</source>
        <translation>Detalles del vehículo</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Placa Carreta</source>
        <translation>Placa remolque</translation>
    </message>
    <message>
        <source>Veículo</source>
        <translation>Vehículo</translation>
    </message>
    <message>
        <source>Placa Cavalo</source>
        <translation>Placa tractor</translation>
    </message>
    <message>
        <source>Tipo Veículo</source>
        <translation>Tipo vehículo</translation>
    </message>
    <message>
        <source>Data Criação</source>
        <translation>Fecha creación</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>Usuario</translation>
    </message>
    <message>
        <source>Data Chegada</source>
        <translation>Fecha llegada</translation>
    </message>
    <message>
        <source>Km Chegada</source>
        <translation>Km llegada</translation>
    </message>
    <message>
        <source>Data Entrada</source>
        <translation>Fecha entrada</translation>
    </message>
    <message>
        <source>Data Saída</source>
        <translation>Fecha salida</translation>
    </message>
    <message>
        <source>Km Saída</source>
        <translation>Km salida</translation>
    </message>
    <message>
        <source>Motorista</source>
        <translation>Conductor</translation>
    </message>
    <message>
        <source>Destino</source>
        <translation>Destino</translation>
    </message>
    <message>
        <source>Motivo</source>
        <translation>Motivo</translation>
    </message>
    <message>
        <source> Foto </source>
        <translation> Foto </translation>
    </message>
    <message>
        <source>Duplo click para selecionar a foto</source>
        <translation>Doble clic para elegir la foto</translation>
    </message>
    <message>
        <source>Placa lida da foto (%1%)</source>
        <translation>Matrícula leída de la foto (%1%)</translation>
    </message>
    <message>
        <source>&amp;Câmera</source>
        <translation>&amp;Cámara</translation>
    </message>
    <message>
        <source>Tirar a foto com a câmera (F9)</source>
        <translation>Tomar la foto con la cámara (F9)</translation>
    </message>
    <message>
        <source>Fotos (*.bmp *.BMP *.jpg *.JPG *.jpeg *.JPEG)</source>
        <translation>Fotos (*.bmp *.BMP *.jpg *.JPG *.jpeg *.JPEG)</translation>
    </message>
    <message>
        <source>Bitmaps (*.bmp *.BMP)</source>
        <translation>Mapas de bits (*.bmp *.BMP)</translation>
    </message>
    <message>
        <source>Jpg (*.jpg *.JPG)</source>
        <translation>Jpg (*.jpg *.JPG)</translation>
    </message>
    <message>
        <source>(*.*)</source>
        <translation>Todos los archivos (*.*)</translation>
    </message>
    <message>
        <source>Veículo encontra-se Inativo no sistema. Verifique!</source>
        <translation>El vehículo está inactivo en el sistema. ¡Verifique!</translation>
    </message>
    <message>
        <source>Veículo encontra-se Baixado no sistema. Verifique!</source>
        <translation>El vehículo está dado de baja en el sistema. ¡Verifique!</translation>
    </message>
    <message>
        <source>Veículo Informado esta Bloqueado, Verifique o Histórico de Bloqueio Transporte!</source>
        <translation>El vehículo ingresado está bloqueado. ¡Verifique el historial de bloqueos de transporte!</translation>
    </message>
    <message>
        <source>Veículo inválido ou não cadastrado.</source>
        <translation>Vehículo inválido o no registrado.</translation>
    </message>
    <message>
        <source>A placa %1 ainda está pendente:
empresa %2 - %3,
entrada em %4, sem Data de Saída.

Deseja registrar a saída desse movimento agora?</source>
        <translation>La placa %1 todavía está pendiente:
empresa %2 - %3,
entrada el %4, sin fecha de salida.

¿Desea registrar ahora la salida de ese movimiento?</translation>
    </message>
    <message>
        <source>Motorista não Cadastrado no Sistema como Funcionário!</source>
        <translation>¡Conductor no registrado en el sistema como empleado!</translation>
    </message>
    <message>
        <source>Foto</source>
        <translation>Foto</translation>
    </message>
    <message>
        <source>O nome do arquivo não pode ter mais que trinta caracteres!</source>
        <translation>¡El nombre del archivo no puede tener más de treinta caracteres!</translation>
    </message>
    <message>
        <source>&quot;%1&quot; não é um arquivo comum (é uma pasta, um dispositivo ou um pipe). A foto não foi gravada.</source>
        <translation>&quot;%1&quot; no es un archivo común (es una carpeta, un dispositivo o un pipe). La foto no se guardó.</translation>
    </message>
</context>
<context>
    <name>TF_SaidaRapida</name>
    <message>
        <source>Saída do Veículo</source>
        <translation>Salida del vehículo</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Placa Carreta</source>
        <translation>Placa remolque</translation>
    </message>
    <message>
        <source>Placa Cavalo</source>
        <translation>Placa tractor</translation>
    </message>
    <message>
        <source>Motorista</source>
        <translation>Conductor</translation>
    </message>
    <message>
        <source>Data Entrada</source>
        <translation>Fecha entrada</translation>
    </message>
    <message>
        <source>Km Chegada</source>
        <translation>Km llegada</translation>
    </message>
    <message>
        <source>Data Saída</source>
        <translation>Fecha salida</translation>
    </message>
    <message>
        <source>Km Saída</source>
        <translation>Km salida</translation>
    </message>
    <message>
        <source>Previsão Retorno</source>
        <translation>Previsión retorno</translation>
    </message>
    <message>
        <source>Enter grava · Esc sai sem gravar · F5 data e hora atuais</source>
        <translation>Enter graba · Esc sale sin grabar · F5 fecha y hora actuales</translation>
    </message>
    <message>
        <source>Gravar</source>
        <translation>Grabar</translation>
    </message>
    <message>
        <source>Sair</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Este movimento não existe mais: foi excluído em outra estação. Nada foi gravado.</source>
        <translation>Este movimiento ya no existe: fue eliminado en otra estación. No se grabó nada.</translation>
    </message>
    <message>
        <source>A saída da placa %1 já foi registrada em %2, em outra estação. Nada foi gravado.</source>
        <translation>La salida de la placa %1 ya fue registrada el %2, en otra estación. No se grabó nada.</translation>
    </message>
    <message>
        <source>É Necessário Informar a Data de Saída</source>
        <translation>Es necesario ingresar la fecha de salida</translation>
    </message>
    <message>
        <source>O movimento mudou em outra estação. Nada foi gravado.</source>
        <translation>El movimiento cambió en otra estación. No se grabó nada.</translation>
    </message>
    <message>
        <source>Saída registrada: %1 %2</source>
        <translation>Salida registrada: %1 %2</translation>
    </message>
    <message>
        <source>Você não tem permissão para alterar movimentos: a saída não pode ser registrada.</source>
        <translation>No tiene permiso para modificar movimientos: la salida no se puede registrar.</translation>
    </message>
</context>
<context>
    <name>TF_Turno</name>
    <message>
        <source>Relatório de Turno</source>
        <translation>Informe de turno</translation>
    </message>
    <message>
        <source>&amp;Visualiza</source>
        <translation>&amp;Visualiza</translation>
    </message>
    <message>
        <source>Visualizar o relatório do turno (Enter)</source>
        <translation>Visualizar el informe del turno (Enter)</translation>
    </message>
    <message>
        <source>&amp;PDF</source>
        <translation>&amp;PDF</translation>
    </message>
    <message>
        <source>Salvar o relatório do turno em PDF (Alt+P)</source>
        <translation>Guardar el informe del turno en PDF (Alt+P)</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancela</translation>
    </message>
    <message>
        <source>Fechar sem emitir (Esc)</source>
        <translation>Cerrar sin emitir (Esc)</translation>
    </message>
    <message>
        <source>Dia:</source>
        <translation>Día:</translation>
    </message>
    <message>
        <source>Turno:</source>
        <translation>Turno:</translation>
    </message>
    <message>
        <source>Início:</source>
        <translation>Inicio:</translation>
    </message>
    <message>
        <source>Fim:</source>
        <translation>Fin:</translation>
    </message>
    <message>
        <source>Empresas:</source>
        <translation>Empresas:</translation>
    </message>
    <message>
        <source>Empresa atual: %1</source>
        <translation>Empresa actual: %1</translation>
    </message>
    <message>
        <source>Todas as empresas permitidas</source>
        <translation>Todas las empresas permitidas</translation>
    </message>
    <message>
        <source>Período livre</source>
        <translation>Período libre</translation>
    </message>
    <message>
        <source>A configuração TURNOS não pôde ser lida: %1. Valem os turnos %2.</source>
        <translation>No se pudo leer la configuración TURNOS: %1. Valen los turnos %2.</translation>
    </message>
    <message>
        <source>Informe o dia do turno.</source>
        <translation>Informe el día del turno.</translation>
    </message>
    <message>
        <source>Informe o início e o fim do período.</source>
        <translation>Informe el inicio y el fin del período.</translation>
    </message>
    <message>
        <source>O fim do período deve ser depois do início.</source>
        <translation>El fin del período debe ser posterior al inicio.</translation>
    </message>
    <message>
        <source>Salvar como PDF</source>
        <translation>Guardar como PDF</translation>
    </message>
    <message>
        <source>Arquivos PDF (*.pdf)</source>
        <translation>Archivos PDF (*.pdf)</translation>
    </message>
    <message>
        <source>o turno &quot;%1&quot; não está na forma HH:MM-HH:MM</source>
        <translation>el turno &quot;%1&quot; no tiene la forma HH:MM-HH:MM</translation>
    </message>
    <message>
        <source>o turno &quot;%1&quot; tem uma hora que não existe</source>
        <translation>el turno &quot;%1&quot; tiene una hora que no existe</translation>
    </message>
    <message>
        <source>nenhum turno foi informado</source>
        <translation>no se informó ningún turno</translation>
    </message>
    <message>
        <source>%1 às %2</source>
        <translation>%1 a %2</translation>
    </message>
</context>
<context>
    <name>TMovementReport</name>
    <message>
        <source>Relatório de Veículos</source>
        <translation>Informe de vehículos</translation>
    </message>
    <message>
        <source>Empresa:</source>
        <translation>Empresa:</translation>
    </message>
    <message>
        <source>Pendentes</source>
        <translation>Pendientes</translation>
    </message>
    <message>
        <source>Todos</source>
        <translation>Todos</translation>
    </message>
    <message>
        <source>Placa Veículo:</source>
        <translation>Placa vehículo:</translation>
    </message>
    <message>
        <source>Placa Carreta</source>
        <translation>Pl. remolque</translation>
    </message>
    <message>
        <source>Placa Cavalo</source>
        <translation>Pl. tractor</translation>
    </message>
    <message>
        <source>Tipo Veículo</source>
        <translation>Tipo vehículo</translation>
    </message>
    <message>
        <source>Data Chegada</source>
        <translation>Fecha llegada</translation>
    </message>
    <message>
        <source>Km Chegada</source>
        <translation>Km llegada</translation>
    </message>
    <message>
        <source>Data Entrada</source>
        <translation>Fecha entrada</translation>
    </message>
    <message>
        <source>Data Saída</source>
        <translation>Fecha salida</translation>
    </message>
    <message>
        <source>Km Saída</source>
        <translation>Km salida</translation>
    </message>
    <message>
        <source>Motorista</source>
        <translation>Conductor</translation>
    </message>
    <message>
        <source>Destino</source>
        <translation>Destino</translation>
    </message>
    <message>
        <source>Motivo</source>
        <translation>Motivo</translation>
    </message>
    <message>
        <source>Pesagem</source>
        <translation>Pesaje</translation>
    </message>
    <message>
        <source>QUILLMAR Software</source>
        <translation>QUILLMAR Software</translation>
    </message>
    <message>
        <source>Emissão:</source>
        <translation>Emisión:</translation>
    </message>
    <message>
        <source>Pag.:</source>
        <translation>Pág.:</translation>
    </message>
    <message>
        <source>Período por Entrada:</source>
        <translation>Período por entrada:</translation>
    </message>
    <message>
        <source>Período por Chegada:</source>
        <translation>Período por llegada:</translation>
    </message>
    <message>
        <source>Período por Saída:</source>
        <translation>Período por salida:</translation>
    </message>
    <message>
        <source>&lt;Todos&gt;</source>
        <translation>&lt;Todos&gt;</translation>
    </message>
    <message>
        <source> à </source>
        <translation> a </translation>
    </message>
</context>
<context>
    <name>TShiftReport</name>
    <message><source>Seção</source><translation>Sección</translation></message>
    <message>
        <source>Veículos no pátio no início do turno (%1)</source>
        <translation>Vehículos en el patio al inicio del turno (%1)</translation>
    </message>
    <message>
        <source>Entradas durante o turno (%1 a %2)</source>
        <translation>Entradas durante el turno (%1 a %2)</translation>
    </message>
    <message>
        <source>Saídas durante o turno (%1 a %2)</source>
        <translation>Salidas durante el turno (%1 a %2)</translation>
    </message>
    <message>
        <source>Veículos no pátio no fim do turno (%1)</source>
        <translation>Vehículos en el patio al final del turno (%1)</translation>
    </message>
    <message>
        <source>Total de %1:</source>
        <translation>Total de %1:</translation>
    </message>
    <message>
        <source>Placa</source>
        <translation>Placa</translation>
    </message>
</context>
<context>
    <name>TF_Patio</name>
    <message>
        <source>Placa Carreta</source>
        <translation>Placa remolque</translation>
    </message>
    <message>
        <source>Placa Cavalo</source>
        <translation>Placa tractor</translation>
    </message>
    <message>
        <source>Veículo</source>
        <translation>Vehículo</translation>
    </message>
    <message>
        <source>Motorista</source>
        <translation>Conductor</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Entrada</source>
        <translation>Entrada</translation>
    </message>
    <message>
    </message>
    <message>
        <source>Tempo no pátio</source>
        <translation>Tiempo en patio</translation>
    </message>
    <message>
        <source>Saída</source>
        <translation>Salida</translation>
    </message>
    <message>
        <source>Relatório de Turno</source>
        <translation>Informe de turno</translation>
    </message>
    <message>
        <source>Turno:</source>
        <translation>Turno:</translation>
    </message>
    <message>
        <source>Início:</source>
        <translation>Inicio:</translation>
    </message>
    <message>
        <source>Fim:</source>
        <translation>Fin:</translation>
    </message>
    <message>
        <source>Empresas:</source>
        <translation>Empresas:</translation>
    </message>
    <message>
        <source>Emissão:</source>
        <translation>Emisión:</translation>
    </message>
    <message>
        <source>Nenhum veículo.</source>
        <translation>Ningún vehículo.</translation>
    </message>
    <message>
        <source>Total da seção:</source>
        <translation>Total de la sección:</translation>
    </message>
    <message>
        <source>QUILLMAR Software</source>
        <translation>QUILLMAR Software</translation>
    </message>
    <message>
        <source>Pag.:</source>
        <translation>Pág.:</translation>
    </message>
    <message>
        <source>Período informado</source>
        <translation>Período informado</translation>
    </message>
    <message>
        <source>Todas as permitidas: %1</source>
        <translation>Todas las permitidas: %1</translation>
    </message>
    <message>
        <source>Previsão Retorno</source>
        <translation>Retorno previsto</translation>
    </message>
    <message>
        <source>Atraso</source>
        <translation>Retraso</translation>
    </message>
    <message>
        <source>Pátio</source>
        <translation>Patio</translation>
    </message>
    <message>
        <source>Placa</source>
        <translation>Placa</translation>
    </message>
    <message>
        <source>Parte da placa, com ou sem espaços e hífens</source>
        <translation>Parte de la placa, con o sin espacios y guiones</translation>
    </message>
    <message>
        <source>Todas</source>
        <translation>Todas</translation>
    </message>
    <message>
        <source>No pátio</source>
        <translation>En el patio</translation>
    </message>
    <message>
        <source>Retorno atrasado</source>
        <translation>Retorno atrasado</translation>
    </message>
    <message>
        <source>Registra a saída do veículo selecionado (F8)</source>
        <translation>Registra la salida del vehículo seleccionado (F8)</translation>
    </message>
    <message>
        <source>&amp;Atualiza</source>
        <translation>&amp;Actualiza</translation>
    </message>
    <message>
        <source>Lê o pátio novamente</source>
        <translation>Lee el patio de nuevo</translation>
    </message>
    <message>
        <source>Normal: menos de %1</source>
        <translation>Normal: menos de %1</translation>
    </message>
    <message>
        <source>Amarelo: de %1 a %2</source>
        <translation>Amarillo: de %1 a %2</translation>
    </message>
    <message>
        <source>Vermelho: %1 ou mais</source>
        <translation>Rojo: %1 o más</translation>
    </message>
    <message>
        <source>Total: %1</source>
        <translation>Total: %1</translation>
    </message>
</context>
<context>
    <name>TF_Historico</name>
    <message>
        <source>Data/Hora</source>
        <translation>Fecha/Hora</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>Usuario</translation>
    </message>
    <message>
        <source>Estação</source>
        <translation>Estación</translation>
    </message>
    <message>
        <source>Ação</source>
        <translation>Acción</translation>
    </message>
    <message>
        <source>Campo</source>
        <translation>Campo</translation>
    </message>
    <message>
        <source>Valor Anterior</source>
        <translation>Valor Anterior</translation>
    </message>
    <message>
        <source>Valor Novo</source>
        <translation>Valor Nuevo</translation>
    </message>
    <message>
        <source>Histórico do Movimento %1</source>
        <translation>Historial del Movimiento %1</translation>
    </message>
    <message>
        <source>&amp;Atualiza</source>
        <translation>&amp;Actualiza</translation>
    </message>
    <message>
        <source>Lê o histórico novamente</source>
        <translation>Lee el historial nuevamente</translation>
    </message>
    <message>
        <source>Inclusão</source>
        <translation>Inclusión</translation>
    </message>
    <message>
        <source>Alteração</source>
        <translation>Modificación</translation>
    </message>
    <message>
        <source>Exclusão</source>
        <translation>Exclusión</translation>
    </message>
    <message>
        <source>Foto gravada</source>
        <translation>Foto grabada</translation>
    </message>
    <message>
        <source>Foto removida</source>
        <translation>Foto eliminada</translation>
    </message>
    <message>
        <source>Nome apagado</source>
        <translation>Nombre borrado</translation>
    </message>
    <message>
        <source>Historico %1</source>
        <translation>Historial %1</translation>
    </message>
</context>
</TS>
