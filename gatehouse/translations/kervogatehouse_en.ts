<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pt_BR">
<context>
    <name>NowKey</name>
    <message>
        <source>F5: data e hora atuais do servidor</source>
        <translation>F5: the server&apos;s current date and time</translation>
    </message>
</context>
<context>
    <name>TF_Portaria</name>
    <message>
        <source>Histórico</source>
        <translation>History</translation>
    </message>
    <message>
        <source>A foto &quot;%1&quot; não pôde ser lida como %2.</source>
        <translation>The photo &quot;%1&quot; could not be read as %2.</translation>
    </message>
    <message>
        <source>Placa Carreta</source>
        <translation>Trailer Plate</translation>
    </message>
    <message>
        <source>Data Chegada</source>
        <translation>Arrival Date</translation>
    </message>
    <message>
        <source>Km Chegada</source>
        <translation>Arrival Km</translation>
    </message>
    <message>
        <source>Data Entrada</source>
        <translation>Entry Date</translation>
    </message>
    <message>
        <source>Data Saída</source>
        <translation>Exit Date</translation>
    </message>
    <message>
        <source>KM Saída</source>
        <translation>Exit Km</translation>
    </message>
    <message>
        <source>Motorista</source>
        <translation>Driver</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Portaria</source>
        <translation>Gatehouse</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Pendentes</source>
        <translation>Pending</translation>
    </message>
    <message>
        <source>Todos</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Criação</source>
        <translation>Created</translation>
    </message>
    <message>
        <source>Saída</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Registra a saída do veículo em um passo (F8)</source>
        <translation>Records the vehicle&apos;s exit in one step (F8)</translation>
    </message>
    <message>
        <source>&amp;Turno</source>
        <translation>&amp;Shift</translation>
    </message>
    <message>
        <source>Relatório de Turno (Ctrl+T)</source>
        <translation>Shift Report (Ctrl+T)</translation>
    </message>
    <message>
        <source>Relatório de Turno</source>
        <translation>Shift Report</translation>
    </message>
    <message>
        <source>A data inicial não pode ser maior que a final</source>
        <translation>The start date cannot be later than the end date</translation>
    </message>
    <message>
        <source>A data final é menor que a inicial</source>
        <translation>The end date is earlier than the start date</translation>
    </message>
    <message>
        <source>Código Veículo e Número da Placa não cadastrado no Sistema.</source>
        <translation>Vehicle code and plate number not registered in the system.</translation>
    </message>
    <message>
        <source>Veículo encontra-se Inativo no sistema. Verifique!</source>
        <translation>The vehicle is inactive in the system. Please check!</translation>
    </message>
    <message>
        <source>Veículo encontra-se Baixado no sistema. Verifique!</source>
        <translation>The vehicle is written off in the system. Please check!</translation>
    </message>
    <message>
        <source>Na empresa %1, já existe um veículo cadastrado com esta mesma placa, que ainda não possui Data de Saída! Por favor, verifique!</source>
        <translation>In company %1 a vehicle with this same plate is already registered and has no exit date yet. Please check!</translation>
    </message>
    <message>
        <source>Já existe um veículo cadastrado com esta mesma placa, que ainda não possui Data de Saída! Por favor, verifique!</source>
        <translation>A vehicle with this same plate is already registered and has no exit date yet. Please check!</translation>
    </message>
    <message>
        <source>É Necessário Informar a Placa do Veículo</source>
        <translation>The vehicle plate must be entered</translation>
    </message>
    <message>
        <source>É Necessário Informar a Data de Entrada ou Data de Chegada</source>
        <translation>The entry date or the arrival date must be entered</translation>
    </message>
    <message>
        <source>É Necessário Informar a Empresa</source>
        <translation>The company must be entered</translation>
    </message>
    <message>
        <source>Atenção! Data de Chegada não pode ser maior que a Data de Entrada.</source>
        <translation>Attention! The arrival date cannot be later than the entry date.</translation>
    </message>
    <message>
        <source>Atenção! Data de Saída não pode ser menor que a Data de Entrada.</source>
        <translation>Attention! The exit date cannot be earlier than the entry date.</translation>
    </message>
    <message>
        <source>Atenção! Km de Saída não pode ser menor que o Km de Chegada.</source>
        <translation>Attention! The exit odometer cannot be lower than the arrival odometer.</translation>
    </message>
    <message>
        <source>Data Chegada</source>
        <comment>date kind</comment>
        <translation>Arrival Date</translation>
    </message>
    <message>
        <source>Data Entrada</source>
        <comment>date kind</comment>
        <translation>Entry Date</translation>
    </message>
    <message>
        <source>Data Saída</source>
        <comment>date kind</comment>
        <translation>Exit Date</translation>
    </message>
    <message>
        <source>A placa %1 não está no formato brasileiro (AAA9999) nem no do Mercosul (AAA9A99). Confirma a placa assim mesmo?</source>
        <translation>The plate %1 is neither in the old Brazilian format (AAA9999) nor in the Mercosul format (AAA9A99). Keep this plate anyway?</translation>
    </message>
    <message>
        <source>Pátio</source>
        <translation>Yard</translation>
    </message>
    <message>
        <source>Mostra os veículos no pátio (F6)</source>
        <translation>Shows the vehicles in the yard (F6)</translation>
    </message>
</context>
<context>
    <name>TF_PortariaDetalhe</name>
    <message>
        <source>Histórico</source>
        <translation>History</translation>
    </message>
    <message>
        <source>Deseja excluir o movimento da placa %1?</source>
        <translation>Do you delete the movement of plate %1?</translation>
    </message>
    <message>
        <source>Deseja excluir o movimento da placa %1, entrada %2?</source>
        <translation>Do you delete the movement of plate %1, entry %2?</translation>
    </message>
    <message>
        <source>Não foi possível ler o arquivo &quot;%1&quot;. A foto não foi gravada.</source>
        <translation>The file &quot;%1&quot; could not be read. The photo was not saved.</translation>
    </message>
    <message>
        <source>O arquivo &quot;%1&quot; tem mais que 10 MB. A foto não foi gravada.</source>
        <translation>The file &quot;%1&quot; is larger than 10 MB. The photo was not saved.</translation>
    </message>
    <message>
        <source>O arquivo &quot;%1&quot; não é uma imagem %2 válida. A foto não foi gravada.</source>
        <translation>The file &quot;%1&quot; is not a valid %2 image. The photo was not saved.</translation>
    </message>
    <message>
        <source>Detalhes do Veículo</source>
        <translation>Vehicle Details</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Placa Carreta</source>
        <translation>Trailer Plate</translation>
    </message>
    <message>
        <source>Veículo</source>
        <translation>Vehicle</translation>
    </message>
    <message>
        <source>Placa Cavalo</source>
        <translation>Tractor Plate</translation>
    </message>
    <message>
        <source>Tipo Veículo</source>
        <translation>Vehicle Type</translation>
    </message>
    <message>
        <source>Data Criação</source>
        <translation>Created On</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Data Chegada</source>
        <translation>Arrival Date</translation>
    </message>
    <message>
        <source>Km Chegada</source>
        <translation>Arrival Km</translation>
    </message>
    <message>
        <source>Data Entrada</source>
        <translation>Entry Date</translation>
    </message>
    <message>
        <source>Data Saída</source>
        <translation>Exit Date</translation>
    </message>
    <message>
        <source>Km Saída</source>
        <translation>Exit Km</translation>
    </message>
    <message>
        <source>Motorista</source>
        <translation>Driver</translation>
    </message>
    <message>
        <source>Destino</source>
        <translation>Destination</translation>
    </message>
    <message>
        <source>Motivo</source>
        <translation>Reason</translation>
    </message>
    <message>
        <source> Foto </source>
        <translation> Photo </translation>
    </message>
    <message>
        <source>Duplo click para selecionar a foto</source>
        <translation>Double-click to choose the photo</translation>
    </message>
    <message>
        <source>Placa lida da foto (%1%)</source>
        <translation>Plate read from the photo (%1%)</translation>
    </message>
    <message>
        <source>&amp;Câmera</source>
        <translation>&amp;Camera</translation>
    </message>
    <message>
        <source>Tirar a foto com a câmera (F9)</source>
        <translation>Take the photo with the camera (F9)</translation>
    </message>
    <message>
        <source>Fotos (*.bmp *.BMP *.jpg *.JPG *.jpeg *.JPEG)</source>
        <translation>Pictures (*.bmp *.BMP *.jpg *.JPG *.jpeg *.JPEG)</translation>
    </message>
    <message>
        <source>Bitmaps (*.bmp *.BMP)</source>
        <translation>Bitmaps (*.bmp *.BMP)</translation>
    </message>
    <message>
        <source>Jpg (*.jpg *.JPG)</source>
        <translation>Jpg (*.jpg *.JPG)</translation>
    </message>
    <message>
        <source>(*.*)</source>
        <translation>All files (*.*)</translation>
    </message>
    <message>
        <source>Veículo encontra-se Inativo no sistema. Verifique!</source>
        <translation>The vehicle is inactive in the system. Please check!</translation>
    </message>
    <message>
        <source>Veículo encontra-se Baixado no sistema. Verifique!</source>
        <translation>The vehicle is written off in the system. Please check!</translation>
    </message>
    <message>
        <source>Veículo Informado esta Bloqueado, Verifique o Histórico de Bloqueio Transporte!</source>
        <translation>The vehicle entered is blocked. Check the transport block history!</translation>
    </message>
    <message>
        <source>Veículo inválido ou não cadastrado.</source>
        <translation>Invalid or unregistered vehicle.</translation>
    </message>
    <message>
        <source>A placa %1 ainda está pendente:
empresa %2 - %3,
entrada em %4, sem Data de Saída.

Deseja registrar a saída desse movimento agora?</source>
        <translation>Plate %1 is still pending:
company %2 - %3,
entered on %4, without an exit date.

Do you want to record that movement&apos;s exit now?</translation>
    </message>
    <message>
        <source>Motorista não Cadastrado no Sistema como Funcionário!</source>
        <translation>Driver not registered in the system as an employee!</translation>
    </message>
    <message>
        <source>Foto</source>
        <translation>Photo</translation>
    </message>
    <message>
        <source>O nome do arquivo não pode ter mais que trinta caracteres!</source>
        <translation>The file name cannot be longer than thirty characters!</translation>
    </message>
    <message>
        <source>&quot;%1&quot; não é um arquivo comum (é uma pasta, um dispositivo ou um pipe). A foto não foi gravada.</source>
        <translation>&quot;%1&quot; is not a regular file (it is a folder, a device or a pipe). The photo was not saved.</translation>
    </message>
</context>
<context>
    <name>TF_SaidaRapida</name>
    <message>
        <source>Saída do Veículo</source>
        <translation>Vehicle Exit</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Placa Carreta</source>
        <translation>Trailer Plate</translation>
    </message>
    <message>
        <source>Placa Cavalo</source>
        <translation>Tractor Plate</translation>
    </message>
    <message>
        <source>Motorista</source>
        <translation>Driver</translation>
    </message>
    <message>
        <source>Data Entrada</source>
        <translation>Entry Date</translation>
    </message>
    <message>
        <source>Km Chegada</source>
        <translation>Arrival Km</translation>
    </message>
    <message>
        <source>Data Saída</source>
        <translation>Exit Date</translation>
    </message>
    <message>
        <source>Km Saída</source>
        <translation>Exit Km</translation>
    </message>
    <message>
        <source>Previsão Retorno</source>
        <translation>Expected Return</translation>
    </message>
    <message>
        <source>Enter grava · Esc sai sem gravar · F5 data e hora atuais</source>
        <translation>Enter saves · Esc leaves without saving · F5 current date and time</translation>
    </message>
    <message>
        <source>Gravar</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Sair</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Este movimento não existe mais: foi excluído em outra estação. Nada foi gravado.</source>
        <translation>This movement no longer exists: it was deleted at another station. Nothing was saved.</translation>
    </message>
    <message>
        <source>A saída da placa %1 já foi registrada em %2, em outra estação. Nada foi gravado.</source>
        <translation>The exit of plate %1 was already recorded on %2, at another station. Nothing was saved.</translation>
    </message>
    <message>
        <source>É Necessário Informar a Data de Saída</source>
        <translation>The exit date is required</translation>
    </message>
    <message>
        <source>O movimento mudou em outra estação. Nada foi gravado.</source>
        <translation>The movement changed at another station. Nothing was saved.</translation>
    </message>
    <message>
        <source>Saída registrada: %1 %2</source>
        <translation>Exit recorded: %1 %2</translation>
    </message>
    <message>
        <source>Você não tem permissão para alterar movimentos: a saída não pode ser registrada.</source>
        <translation>You may not alter movements: the exit cannot be recorded.</translation>
    </message>
</context>
<context>
    <name>TF_Turno</name>
    <message>
        <source>Relatório de Turno</source>
        <translation>Shift Report</translation>
    </message>
    <message>
        <source>&amp;Visualiza</source>
        <translation>&amp;Preview</translation>
    </message>
    <message>
        <source>Visualizar o relatório do turno (Enter)</source>
        <translation>Preview the shift report (Enter)</translation>
    </message>
    <message>
        <source>&amp;PDF</source>
        <translation>&amp;PDF</translation>
    </message>
    <message>
        <source>Salvar o relatório do turno em PDF (Alt+P)</source>
        <translation>Save the shift report as PDF (Alt+P)</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Fechar sem emitir (Esc)</source>
        <translation>Close without printing (Esc)</translation>
    </message>
    <message>
        <source>Dia:</source>
        <translation>Day:</translation>
    </message>
    <message>
        <source>Turno:</source>
        <translation>Shift:</translation>
    </message>
    <message>
        <source>Início:</source>
        <translation>Start:</translation>
    </message>
    <message>
        <source>Fim:</source>
        <translation>End:</translation>
    </message>
    <message>
        <source>Empresas:</source>
        <translation>Companies:</translation>
    </message>
    <message>
        <source>Empresa atual: %1</source>
        <translation>Current company: %1</translation>
    </message>
    <message>
        <source>Todas as empresas permitidas</source>
        <translation>All permitted companies</translation>
    </message>
    <message>
        <source>Período livre</source>
        <translation>Free period</translation>
    </message>
    <message>
        <source>A configuração TURNOS não pôde ser lida: %1. Valem os turnos %2.</source>
        <translation>The TURNOS setting could not be read: %1. The shifts %2 apply.</translation>
    </message>
    <message>
        <source>Informe o dia do turno.</source>
        <translation>Enter the day of the shift.</translation>
    </message>
    <message>
        <source>Informe o início e o fim do período.</source>
        <translation>Enter the start and the end of the period.</translation>
    </message>
    <message>
        <source>O fim do período deve ser depois do início.</source>
        <translation>The end of the period must be after its start.</translation>
    </message>
    <message>
        <source>Salvar como PDF</source>
        <translation>Save as PDF</translation>
    </message>
    <message>
        <source>Arquivos PDF (*.pdf)</source>
        <translation>PDF files (*.pdf)</translation>
    </message>
    <message>
        <source>o turno &quot;%1&quot; não está na forma HH:MM-HH:MM</source>
        <translation>the shift &quot;%1&quot; is not in the form HH:MM-HH:MM</translation>
    </message>
    <message>
        <source>o turno &quot;%1&quot; tem uma hora que não existe</source>
        <translation>the shift &quot;%1&quot; has a time that does not exist</translation>
    </message>
    <message>
        <source>nenhum turno foi informado</source>
        <translation>no shift was given</translation>
    </message>
    <message>
        <source>%1 às %2</source>
        <translation>%1 to %2</translation>
    </message>
</context>
<context>
    <name>TMovementReport</name>
    <message>
        <source>Relatório de Veículos</source>
        <translation>Vehicle Report</translation>
    </message>
    <message>
        <source>Empresa:</source>
        <translation>Company:</translation>
    </message>
    <message>
        <source>Pendentes</source>
        <translation>Pending</translation>
    </message>
    <message>
        <source>Todos</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Placa Veículo:</source>
        <translation>Vehicle Plate:</translation>
    </message>
    <message>
        <source>Placa Carreta</source>
        <translation>Trailer Plate</translation>
    </message>
    <message>
        <source>Placa Cavalo</source>
        <translation>Tractor Plate</translation>
    </message>
    <message>
        <source>Tipo Veículo</source>
        <translation>Vehicle Type</translation>
    </message>
    <message>
        <source>Data Chegada</source>
        <translation>Arrival Date</translation>
    </message>
    <message>
        <source>Km Chegada</source>
        <translation>Arrival Km</translation>
    </message>
    <message>
        <source>Data Entrada</source>
        <translation>Entry Date</translation>
    </message>
    <message>
        <source>Data Saída</source>
        <translation>Exit Date</translation>
    </message>
    <message>
        <source>Km Saída</source>
        <translation>Exit Km</translation>
    </message>
    <message>
        <source>Motorista</source>
        <translation>Driver</translation>
    </message>
    <message>
        <source>Destino</source>
        <translation>Destination</translation>
    </message>
    <message>
        <source>Motivo</source>
        <translation>Reason</translation>
    </message>
    <message>
        <source>Pesagem</source>
        <translation>Weighing</translation>
    </message>
    <message>
        <source>QUILLMAR Software</source>
        <translation>QUILLMAR Software</translation>
    </message>
    <message>
        <source>Emissão:</source>
        <translation>Printed:</translation>
    </message>
    <message>
        <source>Pag.:</source>
        <translation>Page:</translation>
    </message>
    <message>
        <source>Período por Entrada:</source>
        <translation>Period by Entry:</translation>
    </message>
    <message>
        <source>Período por Chegada:</source>
        <translation>Period by Arrival:</translation>
    </message>
    <message>
        <source>Período por Saída:</source>
        <translation>Period by Exit:</translation>
    </message>
    <message>
        <source>&lt;Todos&gt;</source>
        <translation>&lt;All&gt;</translation>
    </message>
    <message>
        <source> à </source>
        <translation> to </translation>
    </message>
</context>
<context>
    <name>TShiftReport</name>
    <message><source>Seção</source><translation>Section</translation></message>
    <message>
        <source>Veículos no pátio no início do turno (%1)</source>
        <translation>Vehicles in the yard at the start of the shift (%1)</translation>
    </message>
    <message>
        <source>Entradas durante o turno (%1 a %2)</source>
        <translation>Entries during the shift (%1 to %2)</translation>
    </message>
    <message>
        <source>Saídas durante o turno (%1 a %2)</source>
        <translation>Exits during the shift (%1 to %2)</translation>
    </message>
    <message>
        <source>Veículos no pátio no fim do turno (%1)</source>
        <translation>Vehicles in the yard at the end of the shift (%1)</translation>
    </message>
    <message>
        <source>Total de %1:</source>
        <translation>Total of %1:</translation>
    </message>
    <message>
        <source>Placa</source>
        <translation>Plate</translation>
    </message>
</context>
<context>
    <name>TF_Patio</name>
    <message>
        <source>Placa Carreta</source>
        <translation>Trailer Plate</translation>
    </message>
    <message>
        <source>Placa Cavalo</source>
        <translation>Tractor Plate</translation>
    </message>
    <message>
        <source>Veículo</source>
        <translation>Vehicle</translation>
    </message>
    <message>
        <source>Motorista</source>
        <translation>Driver</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Entrada</source>
        <translation>Entry</translation>
    </message>
    <message>
    </message>
    <message>
        <source>Tempo no pátio</source>
        <translation>Time in yard</translation>
    </message>
    <message>
        <source>Saída</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Relatório de Turno</source>
        <translation>Shift Report</translation>
    </message>
    <message>
        <source>Turno:</source>
        <translation>Shift:</translation>
    </message>
    <message>
        <source>Início:</source>
        <translation>Start:</translation>
    </message>
    <message>
        <source>Fim:</source>
        <translation>End:</translation>
    </message>
    <message>
        <source>Empresas:</source>
        <translation>Companies:</translation>
    </message>
    <message>
        <source>Emissão:</source>
        <translation>Printed:</translation>
    </message>
    <message>
        <source>Nenhum veículo.</source>
        <translation>No vehicle.</translation>
    </message>
    <message>
        <source>Total da seção:</source>
        <translation>Section total:</translation>
    </message>
    <message>
        <source>QUILLMAR Software</source>
        <translation>QUILLMAR Software</translation>
    </message>
    <message>
        <source>Pag.:</source>
        <translation>Page:</translation>
    </message>
    <message>
        <source>Período informado</source>
        <translation>Period entered</translation>
    </message>
    <message>
        <source>Todas as permitidas: %1</source>
        <translation>All permitted: %1</translation>
    </message>
    <message>
        <source>Previsão Retorno</source>
        <translation>Expected Return</translation>
    </message>
    <message>
        <source>Atraso</source>
        <translation>Delay</translation>
    </message>
    <message>
        <source>Pátio</source>
        <translation>Yard</translation>
    </message>
    <message>
        <source>Placa</source>
        <translation>Plate</translation>
    </message>
    <message>
        <source>Parte da placa, com ou sem espaços e hífens</source>
        <translation>Part of the plate, with or without blanks and hyphens</translation>
    </message>
    <message>
        <source>Todas</source>
        <translation>All</translation>
    </message>
    <message>
        <source>No pátio</source>
        <translation>In the yard</translation>
    </message>
    <message>
        <source>Retorno atrasado</source>
        <translation>Late return</translation>
    </message>
    <message>
        <source>Registra a saída do veículo selecionado (F8)</source>
        <translation>Records the exit of the selected vehicle (F8)</translation>
    </message>
    <message>
        <source>&amp;Atualiza</source>
        <translation>&amp;Refresh</translation>
    </message>
    <message>
        <source>Lê o pátio novamente</source>
        <translation>Reads the yard again</translation>
    </message>
    <message>
        <source>Normal: menos de %1</source>
        <translation>Normal: under %1</translation>
    </message>
    <message>
        <source>Amarelo: de %1 a %2</source>
        <translation>Amber: %1 to %2</translation>
    </message>
    <message>
        <source>Vermelho: %1 ou mais</source>
        <translation>Red: %1 or more</translation>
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
        <translation>Date/Time</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Estação</source>
        <translation>Workstation</translation>
    </message>
    <message>
        <source>Ação</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>Campo</source>
        <translation>Field</translation>
    </message>
    <message>
        <source>Valor Anterior</source>
        <translation>Old Value</translation>
    </message>
    <message>
        <source>Valor Novo</source>
        <translation>New Value</translation>
    </message>
    <message>
        <source>Histórico do Movimento %1</source>
        <translation>Movement History %1</translation>
    </message>
    <message>
        <source>&amp;Atualiza</source>
        <translation>&amp;Refresh</translation>
    </message>
    <message>
        <source>Lê o histórico novamente</source>
        <translation>Reads the history again</translation>
    </message>
    <message>
        <source>Inclusão</source>
        <translation>Insert</translation>
    </message>
    <message>
        <source>Alteração</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>Exclusão</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Foto gravada</source>
        <translation>Photo stored</translation>
    </message>
    <message>
        <source>Foto removida</source>
        <translation>Photo removed</translation>
    </message>
    <message>
        <source>Nome apagado</source>
        <translation>Name erased</translation>
    </message>
    <message>
        <source>Historico %1</source>
        <translation>History %1</translation>
    </message>
</context>
</TS>
